// The level menu: booster buttons by the unlock count, the shared interstitial counter of the
// menu button and the back key, the booster guide's choice, the back key over the quit pop-up
// and the music switch.
#include <gtest/gtest.h>

#include <string>

#include "support/PlatformSeen.h"
#include "board/M_GamePlay.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/enums/M_Tool_Type.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "level/GuideCanvasManager.h"
#include "level/LevelManager.h"
#include "level/ToolManager.h"
#include "level/UIHandler_Level.h"
#include "ui/Anim_Victory.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/Frames.h"
#include "ui/ExitLevelManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/MeunManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;

namespace {

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        Vals::_menuClickTimes = 0;
        engine::Random::InitState(8);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        for (int level = 1; level <= 30; ++level)
            engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
        PlatformSeen::Clear();
        TitleScene::Register();
        LevelSceneUi::Register();
    }
    void TearDown() override {
        Vals::_menuClickTimes = 0;
        engine::Engine::Reset();
    }
    static MeunManager* InLevel(int level) {
        engine::Prefs::SetInt("MapLevel", level);
        engine::SceneManager::LoadScene(LevelScene::kName);
        Frames(40);
        return engine::GameObject::FindObjectOfType<MeunManager>();
    }
    static int Inter(const std::string& id) { return PlatformSeen::Asked("showAdInter", {id}); }
    static void Back() {
        engine::Input::FeedKeyDown(engine::KeyCode::Escape);
        Frames(1);
        engine::Input::FeedKeyUp(engine::KeyCode::Escape);
        Frames(1);
    }
};

TEST_F(Menu, BoosterButtonsFollowTheUnlockCount) {
    struct Case {
        int unlock;
        bool hammer, broom, cap;
    };
    for (const Case c : {Case{0, false, false, false}, Case{2, true, false, false},
                         Case{3, true, true, false}, Case{5, true, true, true}}) {
        SCOPED_TRACE(c.unlock);
        SetUp();
        M_GameData::setToolUnlockNum(c.unlock);
        MeunManager* m = InLevel(3);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->Tools[0]);
        EXPECT_EQ(m->Tools[0]->gameObject().activeSelf(), c.hammer);
        EXPECT_EQ(m->Tools[1]->gameObject().activeSelf(), c.broom);
        EXPECT_EQ(m->Tools[2]->gameObject().activeSelf(), c.cap);
        EXPECT_FALSE(m->Tools[3]->gameObject().activeSelf());
        EXPECT_FALSE(m->Tools[4]->gameObject().activeSelf());
        TearDown();
    }
}

TEST_F(Menu, TheMenuAndTheBackKeyShareTheInterstitialCounter) {
    MeunManager* m = InLevel(3);
    ASSERT_TRUE(m->mainMenu);
    m->OnButtonClick(m->mainMenu.get()); // opens: one
    EXPECT_EQ(Vals::_menuClickTimes, 1);
    Frames(20);
    m->OnButtonClick(m->mainMenu.get()); // closes: not counted
    EXPECT_EQ(Vals::_menuClickTimes, 1);
    Back(); // two: the interstitial
    EXPECT_EQ(Inter("Ads:Inter:ShowType:LevelESC"), 1);
    EXPECT_EQ(Vals::_menuClickTimes, 0);
    ASSERT_TRUE(ExitLevelManager::inst);
    Back(); // the quit pop-up closes instead of another opening
    Frames(30);
    EXPECT_FALSE(ExitLevelManager::inst);
    EXPECT_EQ(Inter("Ads:Inter:ShowType:LevelESC"), 1);
}

TEST_F(Menu, TheBoosterGuidesChoice) {
    M_GameData::setToolUnlockNum(5);
    MeunManager* m = InLevel(3);
    for (M_Tool_Type t : {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom, M_Tool_Type::MagicCap})
        M_GameData::ResetTool(t, 0);
    // Nothing owned, no free use: the button by the draw gets the video offer.
    for (int r : {0, 1, 2, 119})
        EXPECT_EQ(m->ToolGuideChoice(true, [r] { return r; }), (std::pair<int, char>{r % 3, 'a'}));
    // Only fly brooms owned, two kinds unlocked, a draw of 0: the fly broom.
    M_GameData::setToolUnlockNum(3);
    M_GameData::ResetTool(M_Tool_Type::FlyBroom, 2);
    EXPECT_EQ(m->ToolGuideChoice(false, [] { return 0; }), (std::pair<int, char>{1, 'g'}));
    EXPECT_EQ(m->ToolGuideChoice(true, [] { return 0; }).second, 0) << "owned: no video offer";
}

// The level tells its menu when the menu has to act: five turns without a goal guide the player
// to a booster, a booster tutorial points at its button (which the bottom bar's slide then
// leaves where it is), and a won level closes the double-sweet offer.
TEST_F(Menu, TheLevelTellsItsMenu) {
    M_GameData::setToolUnlockNum(1);
    M_GameData::ResetTool(M_Tool_Type::Hammer, 2);
    MeunManager* m = InLevel(3);
    ASSERT_NE(m, nullptr);
    LevelManager* lm = LevelManager::Instance.get();
    ASSERT_NE(lm, nullptr);
    ToolManager* hammer = m->Tools[0].get();
    ASSERT_NE(hammer, nullptr);
    EXPECT_FALSE(hammer->isGuiding);
    lm->NoCollectionSteps = 5;
    lm->CheckGuildUseToolForNoColletion();
    EXPECT_TRUE(hammer->isGuiding) << "the hammer, the one booster owned, is guided";

    // Level 10's tutorial points at the second button, below the board.
    M_GameData::setToolUnlockNum(5);
    m->CheckTools();
    lm->MapCount = 10;
    auto* guide =
        engine::Instantiate(*engine::Resources::FindTemplate(GuideCanvasManager::kTemplate))
            .GetComponent<GuideCanvasManager>();
    ASSERT_NE(guide, nullptr);
    Frames(1);
    M_GuideInfo below;
    below.WindowPos = {0, -20};
    guide->InitGuideCanvas(below, 0);
    EXPECT_EQ(m->GuideToolName, "Tool2");
    EXPECT_NE(lm->m_toolGuidePos, (engine::Vector2{0, 0}));
    Frames(60);
    auto* ui = engine::GameObject::FindObjectOfType<UIHandler_Level>();
    ASSERT_NE(ui, nullptr);
    std::vector<float> before;
    for (const auto& t : ui->_ui_Bottoms)
        before.push_back(t->localPosition.y);
    ui->_UIMoveIn_Bottom();
    Frames(120);
    for (std::size_t i = 0; i < ui->_ui_Bottoms.size(); ++i) {
        const engine::Transform& t = *ui->_ui_Bottoms[i];
        EXPECT_NEAR(t.localPosition.y, before[i] + (t.gameObject().name == "Tool2" ? 0 : 600), 0.5f)
            << t.gameObject().name;
    }

    engine::GameObject& offer = engine::GameObject::Create("DoubleSweet");
    m->m_DoubleSweetGo = &offer;
    lm->EndLevel("", true);
    EXPECT_FALSE(offer.activeSelf());
}

TEST_F(Menu, MusicSwitch) {
    MeunManager* m = InLevel(3);
    ASSERT_TRUE(m->MusicButton);
    m->OnButtonClick(m->MusicButton.get());
    EXPECT_FALSE(M_GameData::getIsMusicOpen());
    EXPECT_FALSE(M_GameData::isMusicOpen());
    EXPECT_FLOAT_EQ(m->MusicOff->color.a, 1.0f) << "the off mark shows";
    m->OnButtonClick(m->MusicButton.get());
    EXPECT_TRUE(M_GameData::getIsMusicOpen());
    EXPECT_FLOAT_EQ(m->MusicOff->color.a, 0.0f);
}

} // namespace

namespace {

// The level scene hands its interface movement the top items (the bar's backing, the level's
// number and the top bar), the skip button and the hero's victory scene: a win slides the
// top off and shows the skip button half a second later.
TEST_F(Menu, TheLevelSceneWiresItsInterfaceMovement) {
    InLevel(3);
    auto* ui = engine::GameObject::FindObjectOfType<UIHandler_Level>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->_ui_Tops.size(), 3u);
    for (const auto& t : ui->_ui_Tops)
        EXPECT_TRUE(t);
    ASSERT_TRUE(ui->skipCanvas);
    EXPECT_FALSE(ui->skipCanvas->activeSelf());
    EXPECT_TRUE(ui->_anim_Victory);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<Anim_Victory>(), nullptr)
        << "the victory scene stands in play";
    const float barY = ui->_ui_Tops.back()->localPosition.y;
    ui->UIMoveOut(true);
    Frames(36);
    EXPECT_TRUE(ui->skipCanvas->activeSelf());
    auto* victory = dynamic_cast<Anim_Victory*>(ui->_anim_victory.get());
    ASSERT_NE(victory, nullptr) << "no victory scene at the win";
    EXPECT_TRUE(victory->_anim_hero->valid());
    EXPECT_EQ(victory->transform().position(), (engine::Vector3{0, 0, 0}));
    Frames(30);
    EXPECT_NEAR(ui->_ui_Tops.back()->localPosition.y, barY + 500, 0.5f);
}

} // namespace
