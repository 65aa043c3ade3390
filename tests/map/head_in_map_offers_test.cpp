// The top bar on the map after an offer's purchase: the bought pack's or piggy bank's button
// goes half a second later; a watched free-coins video restarts the button's countdown.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "shop/GetGoldenPig.h"
#include "shop/Popup_Novice.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

class TopBarAfterPurchase : public ::testing::Test {
protected:
    HeadInMap* head = nullptr;
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(2);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        Vals::Inst()._goldenPigLevel = 20;
        Vals::Inst().goldenPigTotalAmount = 1000;
        engine::Prefs::SetInt(M_Functions::LastLevel, 40);
        engine::Prefs::SetInt("IsNewPlayerForNovice", 1);
        M_GameData::SetGoldenPigCoinNum(600);
        engine::SceneManager::Register(1, "MapSence", [] {});
        engine::SceneManager::LoadScene("MapSence");
        engine::GameObject& root = engine::GameObject::Create("UIHead");
        HeadInMap::Build(root);
        head = root.GetComponent<HeadInMap>();
        Frames(1);
    }
    void TearDown() override {
        Vals::ClearCache();
        engine::Engine::Reset();
    }
};

TEST_F(TopBarAfterPurchase, TheBoughtOffersButtonsGo) {
    ASSERT_TRUE(head->noviceButton->activeSelf());
    engine::GameObject& slot = head->_goldPig->transform().parent()->gameObject();
    ASSERT_TRUE(slot.activeSelf());
    Popup_Novice::GrantPurchase({});
    GetGoldenPig::GrantPurchase({});
    Frames(24); // 0.4 s
    EXPECT_TRUE(head->noviceButton->activeSelf());
    EXPECT_TRUE(slot.activeSelf());
    Frames(42); // 1.1 s
    EXPECT_FALSE(head->noviceButton->activeSelf());
    EXPECT_FALSE(slot.activeSelf());
    EXPECT_FALSE(head->_goldPig);
}

} // namespace
