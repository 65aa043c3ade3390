// The hero's college skill on a level scene: its bar and poses, the launch rules, each kind's
// launch through the hero's cast to its action on the board, and the balls' flight times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "collect/SkillManManager.h"
#include "map/Skin_Config.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "level/LevelSession.h"
#include "level/UIHeadManager.h"
#include "tests/board/level_scene_fixture.h"

namespace {

class CollegeSkill : public LevelSceneTest {
protected:
    void TearDown() override {
        Skin_Config::ResetForTests();
        LevelSceneTest::TearDown();
    }
    // The skin worn for the role ("pf") made Super.
    static void WearSuper(RoleType role) {
        engine::Resources::RegisterTemplate(
            "LevelRes/SkillTest_Skin_Config",
            [](engine::GameObject& g) { g.AddComponent<Skin_Config>(); });
        Skin_Config::InstFor("SkillTest")
            ->RoleSkinsRarityDic.push_back(
                {M_GameData::GetRoleSkinsKey(role, M_GameData::GetPlayerWearSkinName(role)), 0});
    }
    // A full board of plain candies with a CS line; settled and playing.
    void OpenSkill(const std::string& cs) {
        OpenText(FullBoard(cs.empty() ? "" : cs + "\n"),
                 [](LevelManager& l) { l.SetUpCollegeSkills(); });
        ASSERT_TRUE(RunToPlaying());
        PaintOneMoveAtTheTopLeft();
        head = lm->m_UIHeadManager.get();
        hero = gp->SkillManege.get();
        ASSERT_NE(head, nullptr);
        ASSERT_NE(hero, nullptr);
    }

public:
    int CountType(M_ItemType t) {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (ItemManager* im = gp->ItemAt(x, y); im && im->ItemType == t) ++n;
        return n;
    }
    int CountPowered() {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (ItemManager* im = gp->ItemAt(x, y); im && im->m_Power > 1) ++n;
        return n;
    }

protected:
    UIHeadManager* head = nullptr;
    SkillManManager* hero = nullptr;
};

TEST_F(CollegeSkill, BarCountsThroughTheSkinsReductionAndStopsAtTheNeed) {
    OpenSkill("CS 12/0/10/1");
    WearSuper(RoleType::RoleRed);
    lm->SetUpCollegeSkills(); // the skill shown again, with the skin's bonus
    EXPECT_EQ(hero->m_CollectCountNeed, 8);
    EXPECT_EQ(hero->Text_CollectCount->text, "0/8");
    hero->AddCollegeCollection(6);
    hero->AddCollegeCollection(5);
    EXPECT_EQ(hero->Text_CollectCount->text, "8/8");

    // The charged pose's threshold (0.65): 6 of 9 passes it, 5 of 8 does not.
    for (auto [have, need, charged] : {std::tuple{6, 9, true}, std::tuple{5, 8, false}}) {
        hero->m_CollectCountNeed = need;
        hero->m_CollectCountHave = have;
        hero->RefreshCollections();
        EXPECT_EQ(hero->m_FinalFills > hero->_ChangeFillAmount, charged) << have << "/" << need;
    }
    hero->ManWinRC();
    hero->m_CollectCountHave = 1;
    hero->AddCollegeCollection(3);
    EXPECT_EQ(hero->m_CollectCountHave, 1); // after the win pose nothing counts
    EXPECT_EQ(hero->CurrentAnimation(), "win_RC");

    for (auto [aspect, scale] :
         {std::pair{0.5f, 1.0045f}, std::pair{0.5625f, 1.0f}, std::pair{0.7f, 0.9073f}})
        EXPECT_NEAR(SkillManManager::FitScale(aspect), scale, 0.001f) << aspect;
}

// A shipped skill level started as the game starts it: the level scene holds the game's skin
// catalogue, so the hero's worn skin lowers the need and nothing is missing.
TEST_F(CollegeSkill, AShippedSkillLevelTakesTheWornSkinsReduction) {
    int level = 0;
    for (int l : LevelSession::ShippedLevels()) {
        std::ifstream in(engine::Resources::root() / "Maps" / (std::to_string(l) + ".txt"));
        for (std::string line; level == 0 && std::getline(in, line);)
            if (line.rfind("CS ", 0) == 0) level = l;
        if (level != 0) break;
    }
    ASSERT_NE(level, 0) << "no shipped level has a CS line";

    // Every role wearing its catalogue skin: the plain one takes nothing off, the rare one one
    // point. The hero's skeletons hold only the plain skins, so only wearing those is silent.
    for (bool rare : {false, true}) {
        SCOPED_TRACE(rare ? "rare skins" : "plain skins");
        Skin_Config::ResetForTests();
        Open(level);
        for (int r = 0; r < 6; ++r)
            M_GameData::SetPlayerWearSkinName(static_cast<RoleType>(r),
                                              rare ? "gold" + std::to_string(r) : "pf");
        engine::Debug::Capture log;
        Frame();
        ASSERT_TRUE(RunToPlaying());
        ASSERT_NE(gp->SkillManege.get(), nullptr);
        EXPECT_EQ(gp->SkillManege->m_CollectCountNeed,
                  std::max(1, lm->m_CollegeSkills[0].NeedCount - (rare ? 1 : 0)))
            << "level " << level;
        EXPECT_FALSE(log.ContainsError("no Skin_Config pfb"));
        if (!rare) {
            for (const auto& line : log.lines()) {
                EXPECT_NE(line.level, engine::Debug::Level::Error)
                    << "level " << level << ": " << line.text;
            }
        }
    }
}

TEST_F(CollegeSkill, ANeedBelowOneAfterTheReductionIsOne) {
    OpenSkill("CS 13/0/1/1");
    WearSuper(RoleType::RoleBlue);
    lm->SetUpCollegeSkills();
    EXPECT_EQ(hero->m_CollectCountNeed, 1);
    EXPECT_EQ(hero->Text_CollectCount->text, "0/1");
}

TEST_F(CollegeSkill, LaunchRules) {
    struct Case {
        const char* name;
        std::string cs;
        int skills;
        int need;
        bool launches;
    };
    const Case cases[] = {
        {"no skill", "", 0, 12, false},
        {"a kind that never launches", "CS 5/0/10/1", 1, 10, false},
        {"cross specials", "CS 12/0/15/1", 1, 15, true},
        {"two skills, the first current", "CS 3/0/9/1/1/0/12/1", 2, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSkill(c.cs);
        EXPECT_EQ(lm->m_skillCount, c.skills);
        EXPECT_EQ(head->m_skillCollectionNeeds, c.need);
        if (c.skills == 0) {
            EXPECT_EQ(lm->m_CollegeCollection, Collections::NoCollection);
        }
        if (c.cs == "CS 5/0/10/1") {
            EXPECT_EQ(lm->m_CollegeCollection, Collections::Item_Bless);
        }
        head->SetCollegeCollectionFull();
        Frame();
        EXPECT_EQ(lm->isCollegeSkillLaunching, c.launches && c.skills > 0);
        EXPECT_EQ(gp->m_gameState() == M_GameState::justWait, c.launches && c.skills > 0);
    }
    // A full charge with no moves left does not launch from the playing state.
    OpenSkill("CS 12/0/15/1");
    lm->StepLeft = 0;
    head->SetCollegeCollectionFull();
    Frame();
    EXPECT_FALSE(lm->isCollegeSkillLaunching);

    // Targets by kind with the DoubleSweet bonus of stage 3 (4).
    EXPECT_EQ(LevelManager::CollegeSkillTargets(M_CollegeSkillIndex::Skill_0_BlessItem, 4), 3);
    EXPECT_EQ(LevelManager::CollegeSkillTargets(M_CollegeSkillIndex::Skill_1_PositiveCreate, 4), 8);
    EXPECT_EQ(LevelManager::CollegeSkillTargets(M_CollegeSkillIndex::Skill_12_CreateCrossMarch, 4),
              5);
    EXPECT_EQ(LevelManager::CollegeSkillTargets(M_CollegeSkillIndex::Skill_15_CleanThreeBlock, 4),
              7);
}

// Each kind that launches, from a full charge: the hero casts, the balls land, the board is
// handed back and settles, and the kind's change stands on the board.
TEST_F(CollegeSkill, EachKindLaunchesAndTheBoardSettles) {
    struct Case {
        const char* cs;
        std::function<bool(CollegeSkill&)> changed;
    };
    const Case cases[] = {
        {"CS 0/0/6/1", [](CollegeSkill& t) { return t.CountPowered() > 0; }},
        {"CS 1/0/6/1", [](CollegeSkill&) { return true; }},
        {"CS 3/0/6/1", [](CollegeSkill& t) { return t.CountType(M_ItemType::FourMarch_Row) == 1; }},
        {"CS 12/0/6/1", [](CollegeSkill& t) { return t.CountType(M_ItemType::CrossMarch) == 1; }},
        {"CS 13/0/6/1",
         [](CollegeSkill& t) { return t.CountType(M_ItemType::FourMarch_Column) == 1; }},
        {"CS 14/0/6/1", [](CollegeSkill& t) { return t.CountType(M_ItemType::FiveMarch) == 1; }},
        {"CS 15/0/6/1", [](CollegeSkill&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cs);
        OpenSkill(c.cs);
        Frames(100); // the hero's entrance
        head->SetCollegeCollectionFull();
        ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::justWait; }, 2));
        ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::justWait; }, 6))
            << hero->CurrentAnimation();
        EXPECT_FALSE(lm->isCollegeSkillLaunching);
        EXPECT_EQ(head->m_skillCollectionHave, 0);
        ASSERT_TRUE(RunToPlaying(10)) << EnumName(gp->m_gameState());
        Frames(120); // late balls land while the player plays
        EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
        EXPECT_TRUE(c.changed(*this));
        EXPECT_FALSE(lm->isSkillStart);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                EXPECT_NE(gp->ItemAt(x, y), nullptr) << "hole at " << x << ", " << y;
    }
}

TEST_F(CollegeSkill, BallFlightTimesAndTheGreenBallsHops) {
    OpenSkill("CS 1/0/6/1");
    EXPECT_NEAR(lm->SkillFlightTime(6 * 160), 0.5f, 1e-5f);
    EXPECT_NEAR(lm->SkillFlightTime(6 * 160) * 0.6f, 0.3f, 1e-5f);
    // Hops of 1, 4 and 8 cells take 0.2, 0.2 and a third of a second.
    const engine::Vector3 from = lm->SkillTargetPosition({0, 0});
    const engine::PooledVector<engine::Vector2> hops = {{1, 0}, {5, 0}, {5, 8}};
    const engine::PooledVector<float> t = lm->HopTimes(from, hops);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0], 0.2f, 1e-5f);
    EXPECT_NEAR(t[1], 0.2f, 1e-5f);
    EXPECT_NEAR(t[2], 1.0f / 3.0f, 1e-4f);
    // Farthest first, then farthest from where the ball is.
    const engine::PooledVector<engine::Vector2> order =
        lm->OrderHops(from, {{1, 0}, {8, 8}, {0, 8}, {8, 0}});
    const engine::PooledVector<engine::Vector2> expected = {{8, 8}, {1, 0}, {0, 8}, {8, 0}};
    EXPECT_EQ(order, expected);
}

TEST_F(CollegeSkill, BlessAddsTwoToFourAndChangeItemPutsTheNewCandyAtItsDepth) {
    OpenSkill("CS 0/0/6/1");
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    ItemManager* a = gp->ItemAt(2, 2);
    mem->Bless({2, 2});
    EXPECT_GE(a->m_Power, 3);
    EXPECT_LE(a->m_Power, 5);
    ItemManager* b = gp->ItemAt(3, 3);
    b->m_Power = 3;
    mem->Bless({3, 3});
    EXPECT_GE(b->m_Power, 5);
    EXPECT_LE(b->m_Power, 7);
    for (int y : {0, 8}) {
        mem->ChangeItem({6, static_cast<float>(y)}, M_ItemColor::Color_G);
        ItemManager* n = gp->ItemAt(6, y);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->m_Color, M_ItemColor::Color_G);
        EXPECT_FLOAT_EQ(n->transform().localPosition.z, static_cast<float>(y - 9));
    }
}

} // namespace
