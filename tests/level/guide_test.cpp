// The level's tutorial: its steps in the guide overlay, the active zone they leave for
// touches, and a guided shipped level played through its guide.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/tuning/M_Functions.h"
#include "level/GuideCanvasManager.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "support/BoardFixture.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "board/SquareManager.h"
#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/IceBearManager.h"
#include "mechanics/MacaroonManager.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

constexpr float kStep = 1.0f / 60.0f;

M_GuideInfo Step(LevelPoint window, LevelPoint size, int endMod = 0) {
    M_GuideInfo g;
    g.WindowPos = window;
    g.WindowScale = size;
    g.EndMod = endMod;
    return g;
}

class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(1);
        GuideCanvasManager::RegisterTemplate();
        lm = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
        lm->SetEnabled(false); // no level file is read
        lm->m_GuideCanvas = engine::Resources::FindTemplate(GuideCanvasManager::kTemplate);
        lm->MapCount = 12;
        Frames(1);
    }
    void TearDown() override {
        engine::Screen::Configure(1080, 1920);
        engine::Engine::Reset();
    }
    void Open() {
        lm->StartGuide();
        Frames(static_cast<int>(0.35f / kStep));
    }

    LevelManager* lm = nullptr;
};

// A window of file size 2 x 2 (3 x 3 in the step) on the board's middle cell leaves the zone
// -160..160 on both axes; a candy at (160, 0) lies inside it, one at (320, 0) outside.
TEST_F(Guide, FirstStepZoneAroundTheMiddleCell) {
    lm->m_GuideInfos = {Step({4, 4}, {3, 3})};
    Open();
    ASSERT_TRUE(lm->isGuiding);
    ASSERT_NE(lm->m_guideCanvasManager.get(), nullptr);
    EXPECT_EQ(lm->ActivePosMin_Guide, (engine::Vector2{-160, -160}));
    EXPECT_EQ(lm->ActivePosMax_Guide, (engine::Vector2{160, 160}));
    EXPECT_TRUE(lm->CheckGuidePos({160, 0}, true));
    EXPECT_FALSE(lm->CheckGuidePos({320, 0}, true));
}

// On a taller screen the first step's zone keeps its size; its centre's distance from the
// board's centre in y grows by 0.5625 / (width / height). A later step's zone ignores the
// screen's shape.
TEST_F(Guide, TallerScreenMovesOnlyTheFirstStepsZone) {
    engine::Screen::Configure(1080, 2400);
    lm->m_GuideInfos = {Step({4, 6}, {3, 3}), Step({4, 6}, {3, 3})};
    Open();
    const float centreY = (lm->ActivePosMin_Guide.y + lm->ActivePosMax_Guide.y) / 2;
    EXPECT_NEAR(centreY, 2 * 160 * 0.5625f / (1080.0f / 2400.0f), 0.01f);
    EXPECT_NEAR(lm->ActivePosMax_Guide.y - lm->ActivePosMin_Guide.y, 320, 0.01f);
    lm->GuideOver();
    EXPECT_NEAR((lm->ActivePosMin_Guide.y + lm->ActivePosMax_Guide.y) / 2, 320, 0.01f);
}

// A window above the board (y beyond 10) is placed from the overlay's top edge, so the
// default window (7.5, 11.5) lands on the top bar's right side of the 1920-high screen; a
// window on the board sits at its cell.
TEST_F(Guide, WindowAboveTheBoardIsPlacedFromTheScreensTop) {
    lm->m_GuideInfos = {Step({7.5f, 11.5f}, {3, 3.6f}), Step({4, 6}, {3, 3})};
    Open();
    GuideCanvasManager* g = lm->m_guideCanvasManager.get();
    ASSERT_NE(g, nullptr);
    const engine::Vector2 off = M_Functions::GamePosOffset;
    EXPECT_FLOAT_EQ(g->RT_Active->localPosition.x, 560 + off.x);
    EXPECT_FLOAT_EQ(g->RT_Active->localPosition.y, 960 - (1400 - (1200 + off.y)));
    lm->GuideOver();
    EXPECT_FLOAT_EQ(g->RT_Active->localPosition.y, 320 + off.y);
}

TEST_F(Guide, StepsEndAsTheirEndModeSaysAndTheLastSavesTheGuide) {
    lm->m_GuideInfos = {Step({4, 4}, {3, 3}, 1), Step({4, 4}, {3, 3}, 2), Step({4, 4}, {3, 3}, 0)};
    Open();
    GuideCanvasManager* g = lm->m_guideCanvasManager.get();
    ASSERT_NE(g, nullptr);
    // End mode 1: only the tap button counts.
    g->OnButtonClick(&g->RT_Active->gameObject());
    EXPECT_FALSE(g->isThisGuideOver);
    g->OnButtonClick(&g->RT_Button->gameObject());
    // End mode 2: no tap ends it, the next matching swap does, and so on for later steps.
    EXPECT_EQ(g->m_guideInfo.EndMod, 2);
    EXPECT_FALSE(g->isThisGuideOver);
    g->OnButtonClick(&g->RT_Button->gameObject());
    EXPECT_FALSE(g->isThisGuideOver);
    EXPECT_TRUE(lm->isSwapToStopGuide);
    lm->GuideOver(); // what the board does at a matching swap
    EXPECT_TRUE(lm->isSwapToStopGuide);
    EXPECT_TRUE(lm->isGuiding);
    // End mode 0: any tap; the last step ends the guide and saves it as seen.
    g->OnButtonClick(&g->RT_Active->gameObject());
    EXPECT_FALSE(lm->isGuiding);
    EXPECT_TRUE(lm->isGuidingOver);
    EXPECT_EQ(engine::Prefs::GetInt("guide_12", 0), 1);
    engine::Ref<GuideCanvasManager> ref(g);
    Frames(static_cast<int>(0.55f / kStep));
    EXPECT_TRUE(ref);
    Frames(static_cast<int>(0.1f / kStep));
    EXPECT_FALSE(ref);
}

TEST(GuidedLevel, PlaysThroughItsGuideOnceAndNotAgain) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("fizzlepop-guide-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dir);
    for (int run = 0; run < 2; ++run) {
        LevelSession::Options o;
        o.level = 27;
        o.seed = 1;
        o.playGuide = true;
        o.dataDir = dir;
        LevelSession s(o);
        bool guided = false;
        while (s.Step())
            if (LevelManager* lm = LevelManager::Instance.get(); lm && lm->isGuiding) guided = true;
        const LevelOutcome& r = s.Outcome();
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << "run " << run;
        EXPECT_EQ(guided, run == 0) << "run " << run;
        for (const std::string& name : r.standIns) // the guide's own are built
            EXPECT_TRUE(name != "LevelManager.StartGuide" && name != "LevelManager.GuideOver")
                << name;
    }
    std::filesystem::remove_all(dir);
}

// Level 901's tutorial: its first step lets the pudding machines in the window shine, every
// later step the puddings only.
TEST(GuideHighlight, Level901ShowsTheMachinesFirstAndThenThePuddings) {
    fixture::Board b;
    engine::Prefs::OpenInMemory();
    GuideCanvasManager::RegisterTemplate();
    LevelManager& lm = b.level();
    lm.SetEnabled(false);
    lm.MapCount = 901;
    lm.m_GuideCanvas = engine::Resources::FindTemplate(GuideCanvasManager::kTemplate);
    lm.m_GuideInfos = {Step({4, 4}, {3, 3}), Step({4, 4}, {3, 3})};
    M_GamePlay& gp = b.gp();
    engine::Transform& root = *gp.m_transform;
    // A pudding in the window's middle cell, one outside it.
    for (int x : {4, 8}) {
        engine::GameObject& go = engine::GameObject::Create("Pudding", &root);
        go.AddComponent<ItemManager>().ItemType = M_ItemType::Pudding;
        fixture::PlaceItem(gp, go, x, 4);
    }
    // A pudding machine on the square below the middle, inside the window.
    SquareManager* sq = gp.FloorPool[4][3].get();
    ASSERT_NE(sq, nullptr);
    engine::GameObject& machine = engine::GameObject::Create("Machine", &sq->transform());
    gp.tmpPuddingMechines.emplace_back(&machine.AddComponent<PuddingMechineManager>());
    lm.StartGuide();
    for (int i = 0; i < 25; ++i)
        engine::Engine::Tick(1.0f / 60);
    GuideCanvasManager* g = lm.m_guideCanvasManager.get();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->m_kShineObjList.size(), 1u);
    EXPECT_EQ(g->m_kShineObjList[0].get(), &machine);
    lm.GuideOver();
    ASSERT_EQ(g->m_kShineObjList.size(), 1u);
    EXPECT_EQ(g->m_kShineObjList[0].get(), gp.ItemPool[4][4].get());
}

// The tutorials of macaroon plates, colour-wheel bombs and ice bears let the element in the
// window shine with its parts (the plate with its cakes, the bomb's picture with its slices,
// a bear's ice tiles); the same element outside the window stays dark.
class GuideHighlightOnBoard : public LevelSceneTest {};

bool nearOf(const engine::Ref<engine::GameObject>& go, bool near) {
    return go && (go->transform().localPosition.x < 0) == near;
}

TEST_F(GuideHighlightOnBoard, ElementsInTheWindowShineWithTheirParts) {
    using engine::GameObject;
    // The parts of the element left of the board's middle (near) or right of it.
    struct Case {
        int level;
        const char* code;
        std::vector<GameObject*> (*parts)(M_GamePlay&, bool near);
    };
    const Case cases[] = {
        {61, "38",
         [](M_GamePlay& board, bool near) {
             std::vector<GameObject*> v;
             for (const auto& plate : board.GetMacaroonItemList())
                 if (nearOf(plate->Macaroon_Go, near)) {
                     v.push_back(plate->Macaroon_Go.get());
                     plate->m_Manager->AddCakesGameObjs(&v);
                 }
             return v;
         }},
        {101, "34",
         [](M_GamePlay& board, bool near) {
             std::vector<GameObject*> v;
             for (const auto& bomb : board.GetColorBombItemList())
                 if (nearOf(bomb->Bomb_Go, near))
                     bomb->Bomb_Go->GetComponent<ColorBombManager>()->AddColorBombGameObjs(&v);
             return v;
         }},
        {201, "73",
         [](M_GamePlay& board, bool near) {
             std::vector<GameObject*> v;
             for (const auto& bear : board.GetIceBearItemList())
                 if (nearOf(bear->IceBear_Go, near))
                     for (const auto& t : bear->m_Manager->GetIceBearBlocks())
                         v.push_back(t.get());
             return v;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // One element at the bottom left (cell 1, 1), one at the right (cell 6, 5).
        std::string rows;
        for (int y = 8; y >= 0; --y)
            for (int x = 0; x < 9; ++x)
                rows += std::string((x == 1 && y == 1) || (x == 6 && y == 5) ? c.code : "1") +
                        (x < 8 ? " " : "\n");
        OpenText("GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/30/0\n"
                 "ITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n" +
                 rows);
        ASSERT_TRUE(RunToPlaying(5));
        lm->MapCount = c.level;
        lm->m_GuideCanvas = engine::Resources::FindTemplate(GuideCanvasManager::kTemplate);
        // A window of 3 x 4 cells over the bottom-left element only.
        lm->m_GuideInfos = {Step({1.5f, 2}, {3, 4})};
        lm->StartGuide();
        Frames(25);
        GuideCanvasManager* g = lm->m_guideCanvasManager.get();
        ASSERT_NE(g, nullptr);
        std::vector<GameObject*> shone;
        for (const auto& r : g->m_kShineObjList)
            shone.push_back(r.get());
        std::vector<GameObject*> expected = c.parts(*gp, true);
        ASSERT_GT(expected.size(), 1u);
        EXPECT_EQ(shone, expected);
        for (GameObject* far : c.parts(*gp, false))
            EXPECT_EQ(std::count(shone.begin(), shone.end(), far), 0);
    }
}

} // namespace
