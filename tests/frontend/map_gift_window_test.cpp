// The map's gift box as the window draws it: drawn offscreen over the chapter map, the box
// waits for the player's tap, opens into the gift pack, whose Open (tapped) grants its gold and
// brings up the once-more pop-up, whose close ends the box's routine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "offscreen.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

using frontend_test::Frames;
using frontend_test::Offscreen;
using frontend_test::ScreenOf;

namespace {

// A finger's tap on the object's middle.
void Tap(const engine::GameObject& go) {
    const engine::Vector2 at = ScreenOf(go);
    engine::Input::FeedPointerDown(at);
    Frames(2);
    engine::Input::FeedPointerUp(at);
    Frames(2);
}

void Draw(const char* pngSetting, const char* pngDefault) {
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv(pngSetting);
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, pngDefault)));
}

engine::Routine Flagged(engine::Routine inner, bool* done) {
    co_await inner;
    *done = true;
}

TEST(MapGiftWindow, ThePlayerTapsTheBoxAndClaimsThePack) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    M_GameData::ResetRuntimeValues(); // no level played in this run: no daily bonus
    // The tuning set here is this test's alone.
    struct ValsBack {
        ~ValsBack() { Vals::ClearCache(); }
    } valsBack;
    Vals::Inst()._giftStartLevel = 5;
    Vals::Inst()._giftGoldLevel = 9;
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate()); // today's VIP offer was seen
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(30);
    MapsManager* m = MapsManager::_inst.get();
    ASSERT_NE(m, nullptr);
    const int gold = M_GameData::GetPlayerGold();

    // The start gift's box (100 gold) in its second look.
    bool ended = false;
    m->StartCoroutine(Flagged(m->OpenGoldChest(2), &ended));
    Frames(60);
    engine::GameObject& box = m->_giftBoxAnim->gameObject();
    ASSERT_TRUE(box.activeInHierarchy());
    Draw("FIZZLEPOP_FRONTEND_GIFT_BOX_PNG", "frontend_gift_box.png");
    Tap(box);
    Frames(90); // the box opens; its event brings up the pack, which reveals its gold
    ASSERT_FALSE(box.activeSelf()) << "the box hides when it has opened";
    engine::GameObject* packGo = m->m_packGo.get();
    ASSERT_NE(packGo, nullptr);
    auto* pack = packGo->GetComponent<PopupPackInMap>();
    Frames(30);
    ASSERT_TRUE(pack->Button_OpenNormal->activeInHierarchy());
    EXPECT_TRUE(pack->_treasureList[0]->activeSelf()) << "the gold is revealed";
    Draw("FIZZLEPOP_FRONTEND_GIFT_PACK_PNG", "frontend_gift_pack.png");
    Tap(*pack->Button_OpenNormal);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100) << "granted at the tap";
    Frames(90); // 0.8 s on, the once-more pop-up
    engine::GameObject* onceGo = m->m_onceMorePackGo.get();
    ASSERT_NE(onceGo, nullptr);
    Frames(30);
    Draw("FIZZLEPOP_FRONTEND_GIFT_ONCE_MORE_PNG", "frontend_gift_once_more.png");
    EXPECT_FALSE(ended) << "a chest's routine outlasts the once-more pop-up";
    engine::Transform* close = onceGo->transform().Find("Scaler/Scaler/Close");
    ASSERT_NE(close, nullptr);
    Tap(close->gameObject());
    Frames(90);
    EXPECT_TRUE(ended) << "nothing is left waiting";
    EXPECT_FALSE(m->bIsInAdsPackGift);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100);
    engine::Engine::Reset();
}

} // namespace
