// LevelManager at the level start: the file read into its fields and the views it makes
// (portal doors, belt segments, gum pieces, the pending sun, key bears), and a refused file.
#include "level/LevelManager.h"
#include "level/LevelSession.h"

#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "foundation/tuning/M_Functions.h"
#include "level/UIHeadManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/GoldKeyManager.h"
#include "mechanics/belts/PassDoor.h"
#include "mechanics/belts/PassLine.h"
#include "mechanics/PendItemManager.h"
#include "mechanics/gum/TataGum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "level_text_fixture.h"

namespace {

// One row of nine empty cells, the filler for the portal, belt and gum sections.
const std::string kZeros = "0 0 0 0 0 0 0 0 0";

// The animation a door's skeleton plays on track 0, or empty.
std::string Track0(engine::SkeletonAnimation* sk) {
    // A missing skeleton and an idle track both give the empty string, so a wrong door shows up as
    // a failed comparison and not as a crash.
    const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
    return e ? e->animationName() : std::string{};
}

// A 9-row section with one row replaced: file row `row` gets `line`.
std::string Grid(int row, const std::string& line) {
    // File rows run from the top of the board down, so row r is the board's y = 8 - r: row 0 is y
    // 8 and row 4 is y 4.
    std::string s;
    for (int r = 0; r < 9; ++r)
        s += (r == row ? line : kZeros) + "\n";
    return s;
}

// A bottom layer with frozen cells exactly at the given cells.
std::string Frozen(const std::vector<engine::Vector2Int>& cells) {
    std::string s = "MATRIX_DOWN\n";
    // Written from y 8 down to 0 to match the file's order, which lets the tests name their cells
    // in board coordinates. Code 5 is a frozen cell and 1 a plain one.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            bool ice = false;
            for (auto c : cells)
                ice = ice || (c.x == x && c.y == y);
            s += ice ? "5" : "1";
            s += x < 8 ? " " : "\n";
        }
    }
    return s;
}

class LevelManagerTest : public ::testing::Test {
protected:
    // Some tests call this again inside a loop to start each round from a fresh engine. Every call
    // replaces lm and head, so pointers taken from an earlier round must not be used after it.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        engine::Random::InitState(7);
        engine::GameObject& go = engine::GameObject::Create("LevelManager");
        lm = &go.AddComponent<LevelManager>();
        head = &engine::GameObject::Create("UIHead").AddComponent<UIHeadManager>();
        lm->m_UIHeadManager = head;
    }
    void TearDown() override {
        // The offset is static and SunStandsOnTheFrozenBlock changes it, so it is put back for the
        // next test.
        M_Functions::GamePosOffset = {0, 0};
        engine::Engine::Reset();
    }

    bool Load(const std::string& text) { return lm->InitMapFromText(text, "test"); }

    // Both components belong to the engine's objects and die with the next Engine::Reset.
    LevelManager* lm = nullptr;
    UIHeadManager* head = nullptr;
};

} // namespace

TEST_F(LevelManagerTest, PortalPairsAndDropPoints) {
    engine::Debug::Capture log;
    // The thousands digit tells the kind of cell and the rest the pair: 1005 is the entrance of
    // pair 5 and 2005 its exit. The pieces add up to nine rows, 1 + 1 + 1 + 5 + 1.
    std::string doors = "0 0 1005 0 0 0 0 0 0\n" + Rows(1, kZeros) + "0 0 1001 0 0 0 0 0 0\n" +
                        Rows(5, kZeros) + "0 3007 0 0 0 0 2005 4007 0\n";
    ASSERT_TRUE(
        Load(Rows() + "PASSDOOR\n" + doors + "DOOROUT\n" + Grid(4, "2001 0 0 0 0 0 0 0 0")));
    EXPECT_TRUE(lm->isMod_PassDoor);
    ASSERT_EQ(lm->Dic_PassDoorPair.count(5), 1u);
    const PassDoorPair& five = *lm->Dic_PassDoorPair.at(5);
    EXPECT_EQ(five.Pos_DoorIn, engine::Vector2(2, 8));
    EXPECT_EQ(five.Pos_DoorOut, engine::Vector2(6, 0));
    ASSERT_TRUE(five.Src_DoorIn);
    EXPECT_EQ(five.Src_DoorIn->_wayID, PassDoorID::In);
    EXPECT_EQ(Track0(five.Src_DoorIn->_aniIn.get()), "lan-XH");
    // Cells are 160 apart with (4, 4) at the centre, so (2, 8) stands at (2 - 4) x 160 = -320 and
    // (8 - 4) x 160 = 640.
    EXPECT_EQ(five.Src_DoorIn->transform().localPosition, engine::Vector3(-320, 640, 0));
    // The third row's 1001 is the entrance of pair 1 at (2, 6); its exit is in the second grid.
    const PassDoorPair& one = *lm->Dic_PassDoorPair.at(1);
    EXPECT_EQ(one.Pos_DoorIn, engine::Vector2(2, 6));
    EXPECT_EQ(one.Pos_DoorOut, engine::Vector2(0, 4));
    // 3007 is only a drop point; 4007 is the exit of pair 7 and a drop point.
    EXPECT_TRUE(lm->isMod_CustomDrop);
    EXPECT_EQ(lm->Level_DropPoints,
              (std::vector<engine::Vector2>{engine::Vector2(1, 0), engine::Vector2(7, 0)}));
    // Five doors count: both ends of pairs 5 and 1, and the exit of pair 7. The drop point 3007 is
    // not among them.
    EXPECT_EQ(lm->Level_PassDoorPosList.size(), 5u);
    const PassDoorPair& seven = *lm->Dic_PassDoorPair.at(7);
    EXPECT_TRUE(seven.Src_DoorOut);
    EXPECT_FALSE(seven.Src_DoorIn);
    // The message says that the portal pair's information is incomplete. Pair 7 stays in the table
    // with only its exit, so users of a pair can't assume that both doors exist.
    EXPECT_TRUE(log.ContainsError("传送门配对信息不完整，ID：7"));
    EXPECT_FALSE(log.ContainsError("传送门配对信息不完整，ID：5"));
    EXPECT_FALSE(log.ContainsError("传送门配对信息不完整，ID：1"));
}

TEST_F(LevelManagerTest, BeltRowLinksItsEnds) {
    engine::Debug::Capture log;
    // In these codes the thousands digit is the line, the hundreds digit 1 an entry end, 2 an exit
    // end and 0 a middle piece. The last two digits give the path: 34 runs from left to right, 31
    // from the left up.
    ASSERT_TRUE(Load(Rows() + "PASSLINE\n" + Grid(4, "0 1134 1034 1234 0 1031 0 2234 0")));
    // Segments are listed from left to right along the row, so indexes 0 to 4 are the cells x 1,
    // 2, 3, 5 and 7.
    ASSERT_EQ(lm->Level_PassLineMoves.size(), 5u);
    const auto& in = lm->Level_PassLineMoves[0];
    EXPECT_EQ(in.nextGridPos, engine::Vector2(2, 4));
    EXPECT_EQ(in.nextMovePos, (std::vector<engine::Vector2>{engine::Vector2(-320, 0)}));
    EXPECT_EQ(lm->Level_PassLineMoves[1].nextGridPos, engine::Vector2(3, 4));
    const auto& out = lm->Level_PassLineMoves[2];
    // The exit end leads back to the entry of its line, so candies on a belt go round. The path
    // leaves over the right edge of cell 3 (-160 + 80 = -80), appears at the left edge of cell 1
    // (-480 - 80 = -560) and ends at that cell's centre, -480.
    EXPECT_EQ(out.nextGridPos, engine::Vector2(1, 4));
    EXPECT_EQ(out.nextMovePos,
              (std::vector<engine::Vector2>{engine::Vector2(-80, 0), engine::Vector2(-560, 0),
                                            engine::Vector2(-480, 0)}));
    // A corner from the left going up leads to the cell above.
    EXPECT_EQ(lm->Level_PassLineMoves[3].nextGridPos, engine::Vector2(5, 5));
    PassLine* corner = lm->Level_PassLines[3].get();
    // A segment holds both a straight and a corner picture, and just one of them may be active.
    EXPECT_TRUE(corner->_pivotGo->activeSelf());
    EXPECT_FALSE(corner->_normalGo->activeSelf());
    EXPECT_EQ(corner->holderStartRotation, engine::Vector3(0, 180, -90));
    PassLine* first = lm->Level_PassLines[0].get();
    EXPECT_EQ(first->_passLineType, PassLineType::In);
    EXPECT_EQ(first->_enterParGo->transform().localPosition, engine::Vector3(-90, 0, 0));
    EXPECT_EQ(lm->Dic_PassLineIn.at(1).get(), first);
    // Line 2 has an exit end and no entry end.
    EXPECT_TRUE(log.ContainsError("传送带配对信息不完整，ID：2"));
    // With no entry to return to, the lone exit end gets an empty path, so code that follows
    // nextMovePos must cope with an empty list.
    EXPECT_TRUE(lm->Level_PassLineMoves[4].nextMovePos.empty());
}

TEST_F(LevelManagerTest, GumChainPieces) {
    // TATAGUM names the head cell (2, 4). The 14 there points right to the next piece, and the 5
    // beside it ends the chain.
    ASSERT_TRUE(Load(Rows() + "TATAGUM 2/4\n" + Grid(4, "0 0 14 5 0 0 0 0 0")));
    // Only the head is in the list. The other pieces are reached through NextGum, with LastGum
    // leading one piece back and HeadGum straight to the head.
    ASSERT_EQ(lm->Level_TataGums.size(), 1u);
    TataGum* first = lm->Level_TataGums[0].get();
    EXPECT_EQ(first->m_pos, engine::Vector2Int(2, 4));
    EXPECT_EQ(first->dir, TataGumDir::Right);
    ASSERT_TRUE(first->NextGum);
    EXPECT_EQ(first->NextGum->m_pos, engine::Vector2Int(3, 4));
    EXPECT_EQ(first->NextGum->dir, TataGumDir::Null);
    EXPECT_EQ(first->NextGum->LastGum.get(), first);
    EXPECT_EQ(first->NextGum->HeadGum.get(), first);
    EXPECT_FALSE(first->NextGum->NextGum);
    EXPECT_EQ(lm->mapTataGum[LayerMap::Index(2, 4)], 1);
}

TEST_F(LevelManagerTest, SunStandsOnTheFrozenBlock) {
    // The place is drawn at random, so several seeds are tried. The four frozen cells leave room
    // for a single 2 x 2 block, and every seed must end there.
    for (int seed = 0; seed < 8; ++seed) {
        SetUp();
        engine::Random::InitState(seed);
        // An offset other than zero proves that the sun's position includes it. It is set before
        // the load because the sun is placed during the read.
        M_Functions::GamePosOffset = {10, 20};
        ASSERT_TRUE(Load("PEND 1/0/0/1/7\n" + Rows() + Frozen({{2, 2}, {3, 2}, {2, 3}, {3, 3}})));
        PendItemManager* sun = lm->PendingItemInLevel->GetComponent<PendItemManager>();
        ASSERT_NE(sun, nullptr);
        // The block's centre is cell (2.5, 2.5), which gives -1.5 x 160 = -240 on both axes. The
        // offset (10, 20) turns that into (-230, -220).
        EXPECT_EQ(sun->m_checkPositions.front(), engine::Vector2(2, 2));
        // The sun stands at the centre of its block, on the board's offset.
        EXPECT_EQ(lm->PendingItemInLevel->transform().position(), engine::Vector3(-230, -220, 0));
        // For the sun this holds the block's lower left cell, whereas the key bears below store
        // the centre of the cells they cover.
        EXPECT_EQ(lm->m_KeyPoses, (std::vector<engine::Vector2>{engine::Vector2(2, 2)}));
        EXPECT_TRUE(lm->m_IcePoses.empty()); // emptied at the end of the read
        ASSERT_EQ(lm->m_CloudObjs.size(), 1u);
        EXPECT_NE(lm->m_CloudObjs[0]->GetComponent<PendItemManager>(), nullptr);
    }
}

TEST_F(LevelManagerTest, SmallKeyBearLiesAcrossBothCells) {
    for (int seed = 0; seed < 8; ++seed) {
        SetUp();
        engine::Random::InitState(seed);
        ASSERT_TRUE(Load("GM 4\nCIN1 9/0/1\n" + Rows() + Frozen({{3, 3}, {4, 3}})));
        // The bear covers the cells x 3 and 4, so its stored place is the middle between them,
        // 3.5.
        EXPECT_EQ(lm->m_KeyPoses, (std::vector<engine::Vector2>{engine::Vector2(3.5f, 3)}));
        EXPECT_EQ(lm->Key_S2, 0);
        auto keys = engine::GameObject::Find("LevelManager/GoldKey");
        ASSERT_NE(keys, nullptr);
        const float rz = keys->transform().localEulerAngles.z;
        // Two cells side by side force the bear to lie. Which way its head points is random, hence
        // either sign.
        EXPECT_TRUE(rz == 90.0f || rz == -90.0f) << rz;
        GoldKeyManager* key = keys->GetComponent<GoldKeyManager>();
        EXPECT_EQ(key->m_checkPositions.size(), 2u);
    }
}

TEST_F(LevelManagerTest, BigKeyBearStandsWhenOnlyStandingFits) {
    // Cells x 3..4, y 3..5: a lying draw never fits and is drawn again.
    for (int seed = 0; seed < 8; ++seed) {
        SetUp();
        engine::Random::InitState(seed);
        ASSERT_TRUE(Load("GM 4\nCIN1 8/0/1\n" + Rows() +
                         Frozen({{3, 3}, {4, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}})));
        ASSERT_EQ(lm->m_KeyPoses.size(), 1u);
        // Standing, the bear covers all six cells. Their centre is x (3 + 4) / 2 = 3.5 and y 4.
        EXPECT_EQ(lm->m_KeyPoses[0], engine::Vector2(3.5f, 4));
        const float rz =
            engine::GameObject::Find("LevelManager/GoldKey")->transform().localEulerAngles.z;
        // An upright bear may stand on its feet or on its head, depending on the seed.
        EXPECT_TRUE(rz == 0.0f || rz == 180.0f) << rz;
    }
}

TEST_F(LevelManagerTest, SecondBigBearFindsNoRoom) {
    engine::Debug::Capture log;
    // Two bears are asked for, but the six frozen cells hold just one. The search has to give up
    // on the second and still let the load succeed.
    ASSERT_TRUE(Load("GM 4\nCIN1 8/0/2\n" + Rows() +
                     Frozen({{3, 3}, {4, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}})));
    EXPECT_EQ(lm->m_KeyPoses.size(), 1u);
    // The message says that no place was found where an ice bear could be made.
    EXPECT_TRUE(log.ContainsError("没有找到能生成冰熊的位置！"));
    EXPECT_EQ(lm->Key_B2, 0);

    // Frozen cells that hold no bear at all: the search stops at once.
    SetUp();
    // A second capture is needed because log already holds this same message from the first load.
    engine::Debug::Capture none;
    // No two of these frozen cells touch, so not even a first bear fits. The empty list and the
    // message must come without an endless redraw.
    ASSERT_TRUE(Load("GM 4\nCIN1 8/0/1\n" + Rows() + Frozen({{0, 0}, {4, 4}, {8, 8}})));
    EXPECT_TRUE(lm->m_KeyPoses.empty());
    EXPECT_TRUE(none.ContainsError("没有找到能生成冰熊的位置！"));
}

TEST_F(LevelManagerTest, ReadWritesTheTopBarAndSavedChances) {
    // The two saved chances are used up differently. The first gives one move and drops by one,
    // the second gives its whole amount and drops to 0, so the level starts with 25 + 1 + 3 = 29
    // moves.
    engine::Prefs::SetInt("AddOneMoveChance", 2);
    engine::Prefs::SetInt("AddRewardMoveChance", 3);
    ASSERT_TRUE(Load("LMT 0/25\nSSC 1000/3000/6000\nCIN1 7/30/0\nCIN2 0/0/0\n" + Rows()));
    EXPECT_EQ(lm->StepLeft, 29);
    EXPECT_EQ(engine::Prefs::GetInt("AddOneMoveChance", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("AddRewardMoveChance", -1), 0);
    // The third star's score is the full length of the bar, and the other stars sit at their share
    // of it: 1000 / 6000 and 3000 / 6000.
    EXPECT_EQ(head->m_maxScore, 6000);
    EXPECT_FLOAT_EQ(head->starPos[0], 1000.0f / 6000.0f);
    EXPECT_FLOAT_EQ(head->starPos[1], 0.5f);
    EXPECT_EQ(head->conditionIcons[0], 5);
    EXPECT_EQ(head->needCount1, 30);
    EXPECT_EQ(head->m_Collections[0], Collections::Item_R);
    // CIN2 has kind 0 and is no goal, so only CIN1 counts.
    EXPECT_EQ(head->ConditionCount, 1);
    EXPECT_EQ(lm->m_levelGoals, "Collect candies");
}

TEST_F(LevelManagerTest, GuideStepsTakeTheirTextsFromTheTextTable) {
    // A guide written in full asks the text table for each step; level 1 has three steps.
    const std::string step = "/4/0/4.5/3.5/2/1.5/2/3/3.5/5/3.5/1";
    // The texts are looked up by level during the load, so the level number has to be set first.
    lm->MapCount = 1;
    ASSERT_TRUE(Load("GUIDE 1" + step + step + step + "\n" + Rows()));
    ASSERT_EQ(lm->m_GuideInfos.size(), 3u);
    EXPECT_EQ(lm->m_GuideInfos[0].GuideText, "Swap two candies to line up three of a kind!");
    EXPECT_EQ(lm->m_GuideInfos[2].GuideText, "Collect every goal before the moves run out!");
}

TEST_F(LevelManagerTest, ShippedShortGuideKeepsTheTextItsFileWrites) {
    // Level 27 writes its one guide step in the short form: hero slot and text, as written
    // (there is no text key for level 27).
    const auto file = engine::Resources::LoadText("LevelRes/Maps/27");
    ASSERT_TRUE(file.has_value());
    lm->MapCount = 27;
    ASSERT_TRUE(Load(file->text));
    ASSERT_EQ(lm->m_GuideInfos.size(), 1u);
    // Level 1's table text has the same words but ends in an exclamation mark. Its absence here
    // shows that the text came from the file.
    EXPECT_EQ(lm->m_GuideInfos[0].GuideText, "Swap two candies to line up three of a kind");
}

TEST_F(LevelManagerTest, CrossWallRowsGoToTheCornerMap) {
    std::string walls;
    // Walls lie on the corners between cells, so this section has ten rows of ten. Row r is y = 9
    // - r, which puts row 1 at y 8.
    for (int r = 0; r < 10; ++r)
        walls += r == 1 ? "0 0 0 0 3 0 0 0 0 2\n" : "0 0 0 0 0 0 0 0 0 0\n";
    ASSERT_TRUE(Load(Rows() + "MATRIX_CROSSWALL\n" + walls));
    EXPECT_EQ(CrossWallBlockManager::Instance().GetCode(4, 8), 3);
    EXPECT_EQ(CrossWallBlockManager::Instance().GetCode(9, 8), 2);
    EXPECT_EQ(CrossWallBlockManager::Instance().mapLine, 10);
}

TEST_F(LevelManagerTest, RefusedFileChangesNothingAndIsLogged) {
    engine::Debug::Capture log;
    // The first load must succeed, as its 20 moves and one door are what the refused file may not
    // change.
    ASSERT_TRUE(Load("LMT 0/20\n" + Rows() + "PASSDOOR\n" + Grid(0, "1001 0 0 0 0 0 0 0 0")));
    const int doors = static_cast<int>(lm->Level_PassDoorPosList.size());
    EXPECT_FALSE(Load("LMT 0/12\nPASSDOOR\n" + Grid(0, "1002 0 0 0 0 0 0 0 0") + Rows() +
                      "1 1 1 1 1 1 1 1 1 1\n"));
    // The loaded flag drops although the earlier level's values remain, so those values alone
    // don't tell whether the last load worked.
    EXPECT_FALSE(lm->isLevelLoaded);
    EXPECT_EQ(lm->StepLeft, 20);
    EXPECT_EQ(static_cast<int>(lm->Level_PassDoorPosList.size()), doors);
    EXPECT_NE(lm->levelLoadError.find("test line 12: "), std::string::npos) << lm->levelLoadError;
    EXPECT_TRUE(log.ContainsError("test line 12: "));
}

TEST_F(LevelManagerTest, FlowerGroupIds) {
    // The header holds pairs of coordinates: 4/4 starts group 1 and 0/0 group 2. The four rows on
    // top are y 8 to 5, so the cell 45_1 is (4, 4).
    ASSERT_TRUE(Load("FLOWERSTRING 4/4/0/0\n" + Rows(4) + "1 1 1 1 45_1 1 1 1 1\n" +
                     "1 1 1 1 45 1 1 1 1\n" + Rows(3)));
    EXPECT_EQ(lm->GetFlowerStringGroupID(4, 4), 1);
    // The group also covers the cell above its start, while a cell outside every group, such as
    // (3, 3), answers 0.
    EXPECT_EQ(lm->GetFlowerStringGroupID(4, 5), 1);
    EXPECT_EQ(lm->GetFlowerStringGroupID(0, 0), 2);
    EXPECT_EQ(lm->GetFlowerStringGroupID(3, 3), 0);
}

TEST_F(LevelManagerTest, EveryShippedLevelStartsWithoutErrors) {
    const std::vector<int> levels = LevelSession::ShippedLevels();
    // Without this check an empty list would let the test pass with no level started.
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        SCOPED_TRACE(level);
        SetUp();
        engine::Prefs::SetInt("MapLevel", level);
        // The capture begins after SetUp, so it counts only what this level's own start logs.
        engine::Debug::Capture log;
        engine::Engine::Tick(1.0f / 60); // the level start runs on the first frame
        EXPECT_EQ(lm->MapCount, level);
        EXPECT_TRUE(lm->isLevelLoaded) << lm->levelLoadError;
        EXPECT_EQ(log.Count(engine::Debug::Level::Error), 0);
        EXPECT_TRUE(log.Contains("---level---" + std::to_string(level), engine::Debug::Level::Log));
        // The top bar must show the moves after any additions, not the number written in the file.
        EXPECT_EQ(head->shownStep, lm->StepLeft);
    }
    // Level 14's portals pair up; level 11 places its three key bears.
    SetUp();
    engine::Prefs::SetInt("MapLevel", 14);
    engine::Engine::Tick(1.0f / 60);
    EXPECT_EQ(lm->Level_PassDoorPair.size(), 3u);
    SetUp();
    engine::Prefs::SetInt("MapLevel", 11);
    engine::Engine::Tick(1.0f / 60);
    EXPECT_EQ(lm->m_KeyPoses.size(), 3u);
}

TEST_F(LevelManagerTest, ActivityLevelReadsFromItsActivityFolder) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs at the same time out of each other's folder.
    const fs::path root =
        fs::temp_directory_path() / ("fizzlepop_levels_activity_" + std::to_string(::getpid()));
    fs::create_directories(root / "Maps" / "IceFolder");
    {
        // Both folders get a file with the same number but different moves, 17 and 40, so the
        // moves read below tell which one was opened. Each stream closes at the end of its
        // statement, which finishes the file before the level start reads it.
        std::ofstream(root / "Maps" / "IceFolder" / "10005.txt") << "LMT 0/17\nCIN1 2/9/0\n"
                                                                 << Rows();
        std::ofstream(root / "Maps" / "10005.txt") << "LMT 0/40\nCIN1 2/9/0\n" << Rows();
    }
    engine::Resources::SetRoot(root);
    ActivityGroup solo;
    solo.groupType = ActivityGroupType::Solo;
    // The current activity index is 1, so the group needs two entries and the folder name goes
    // into the second.
    solo.activityInfos.resize(2);
    solo.activityInfos[1].activityInfo.mapFloderName = "IceFolder";
    Activity_Config::Inst().SetGroups({solo});
    engine::Prefs::SetInt("IsInActivity", 1);
    engine::Prefs::SetInt("CurrentActivityIndex", 1);
    engine::Prefs::SetInt("ActivityMap1", 0);
    engine::Prefs::SetInt("ActivityLevel", 5);
    engine::Engine::Tick(1.0f / 60);
    EXPECT_EQ(lm->MapCount, 210005); // file number 210005 mod 100000 = 10005
    EXPECT_TRUE(lm->isLevelLoaded) << lm->levelLoadError;
    EXPECT_EQ(lm->LevelStep, 17); // no move offset for activity levels
    // The groups and the resource root are shared by all tests, so both are put back before the
    // folder is deleted.
    Activity_Config::Inst().SetGroups({});
    engine::Resources::SetRoot({});
    fs::remove_all(root);
}

TEST_F(LevelManagerTest, BeltMoveAnimation) {
    ASSERT_TRUE(Load(Rows() + "PASSLINE\n" + Grid(4, "0 1134 1034 1234 0 1031 0 0 0")));
    PassLine* in = lm->Level_PassLines[0].get();
    PassLine* corner = lm->Level_PassLines[3].get();
    // Both moves start on the same frame and take 0.5 s, so one clock serves the checks on the
    // arrow and on the corner.
    in->MoveLineAni(0.5f);
    corner->MoveLineAni(0.5f);
    // Advances by the given time, not up to it, so the calls add up: 15, 6 and 18 frames make 0.65
    // s. The added 0.5 rounds, so a product just under a whole number doesn't lose a frame.
    auto tickTo = [](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine::Engine::Tick(1.0f / 60);
    };
    tickTo(0.25f);
    // Halfway: the arrow slides right, the corner's holder has turned part of its −90°.
    EXPECT_GT(in->_normal_dirRect->localPosition.x, -45.0f);
    // The corner starts at -90 and turns towards -180, so halfway it has to be strictly between
    // the two.
    EXPECT_LT(corner->_pivot_dirParRect->localEulerAngles.z, -90.0f + 0.0f);
    EXPECT_GT(corner->_pivot_dirParRect->localEulerAngles.z, -180.0f);
    EXPECT_FALSE(in->_effectDoor->activeSelf());
    tickTo(0.1f); // 0.35 s: the entry end flashes from 0.3 s to 0.55 s
    EXPECT_TRUE(in->_effectDoor->activeSelf());
    tickTo(0.3f); // 0.65 s: the move is over
    EXPECT_FALSE(in->_effectDoor->activeSelf());
    // After the move both pictures jump back to their start, ready for the next move to begin from
    // the same place.
    EXPECT_EQ(in->_normal_dirRect->localPosition, in->arrowStartPos);
    EXPECT_EQ(corner->_pivot_dirParRect->localEulerAngles, corner->holderStartRotation);
}

TEST_F(LevelManagerTest, DoorActivation) {
    ASSERT_TRUE(Load(Rows() + "PASSDOOR\n" + Grid(0, "1001 0 0 0 0 0 0 0 2001")));
    PassDoor* in = lm->Dic_PassDoorPair.at(1)->Src_DoorIn.get();
    PassDoor* out = lm->Dic_PassDoorPair.at(1)->Src_DoorOut.get();
    EXPECT_TRUE(in->_goIn->activeSelf());
    EXPECT_FALSE(in->_goOut->activeSelf());
    EXPECT_EQ(Track0(out->_aniOut.get()), "hong-XH");
    // Activation plays "lan" once and queues the idle "lan-XH" behind it, so the door returns to
    // idling without another call.
    in->DoActiveIn();
    EXPECT_EQ(Track0(in->_aniIn.get()), "lan");
    ASSERT_NE(in->_aniIn->state().GetCurrent(0)->next(), nullptr);
    EXPECT_EQ(in->_aniIn->state().GetCurrent(0)->next()->animationName(), "lan-XH");
    EXPECT_TRUE(in->_particalIn_start->activeSelf());
    // The start effect is still on after 30 frames (0.5 s) and must be off after 62 (about 1.03
    // s), so it lasts somewhere between the two.
    for (int i = 0; i < 30; ++i)
        engine::Engine::Tick(1.0f / 60);
    EXPECT_TRUE(in->_particalIn_start->activeSelf());
    for (int i = 0; i < 32; ++i)
        engine::Engine::Tick(1.0f / 60);
    EXPECT_FALSE(in->_particalIn_start->activeSelf());
    EXPECT_EQ(in->_goIn->transform().localScale, engine::Vector3::one()); // the punch ends at 1
}
