// The level file reader: header keys, sections, cell hooks and the steps after the last
// line, on small texts.
#include "level/LevelFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level_text_fixture.h"

namespace {

// A failed read is reported through EXPECT_TRUE, which does not stop the test, so the result still
// comes back and later checks may report their own failures next to the reader's error text.
LevelReadResult Read(const std::string& text, LevelReadContext ctx = {}) {
    auto r = ReadLevelText(text, ctx);
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// The message must equal the given text in full; a message that merely contains it does not count.
bool HasMessage(const LevelReadResult& r, const std::string& text) {
    return std::any_of(r.messages.begin(), r.messages.end(),
                       [&](const LevelReadMessage& m) { return m.text == text; });
}

LevelCell C(int x, int y) {
    return {x, y};
}

} // namespace

// Each case joins a small header to a plain board. Pairs of cases with the same keys in swapped
// order pin down that a later key can override or block an earlier one.
TEST(LevelReader, OrderSensitiveHeaderKeys) {
    struct Case {
        std::string header;
        // The checks sit in lambdas, so a failed ASSERT leaves just that lambda and the loop goes
        // on to the next case.
        std::function<void(const LevelData&)> check;
    };
    const std::vector<Case> cases = {
        {"GM1\n", [](const LevelData& d) { EXPECT_EQ(d.GameMod, 0); }},
        {"GM 1\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.GameMod, 1);
             EXPECT_TRUE(d.isMod_Collect);
         }},
        {"GM 4\n",
         [](const LevelData& d) {
             EXPECT_TRUE(d.isMod_Collect);
             EXPECT_TRUE(d.isModKey);
         }},
        {"BOSS 0/300/50/3\nGM 3\n",
         [](const LevelData& d) {
             // GM 3 comes after BOSS here, and the blood of 300 and interval of 3 do not survive
             // it. The next case has the same two lines the other way round and keeps both, so
             // BOSS must follow GM 3.
             EXPECT_TRUE(d.isModBoss);
             EXPECT_EQ(d.BossBloods, 0);
             EXPECT_EQ(d.BossSkillInterval, 0);
         }},
        {"GM 3\nBOSS 0/300/50/3\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.BossBloods, 300);
             EXPECT_EQ(d.BossSkillBlood, 50);
             EXPECT_EQ(d.BossSkillInterval, 3);
             EXPECT_EQ(d.BossSkillInterval_Current, 0);
         }},
        {"GM 3\nHARD 1\n", [](const LevelData& d) { EXPECT_FALSE(d.isMod_Hard); }},
        {"HARD 1\n", [](const LevelData& d) { EXPECT_TRUE(d.isMod_Hard); }},
        {"PC 0/7\n",
         [](const LevelData& d) {
             // A leading 0 leaves the bottle mode off, yet the second field is still stored.
             EXPECT_FALSE(d.isMod_MagicBottle);
             EXPECT_EQ(d.m_MagicBottleAddSteps, 7);
         }},
        {"PC 3/4/12\n",
         [](const LevelData& d) {
             EXPECT_TRUE(d.isMod_MagicBottle);
             EXPECT_EQ(d.maxMagicBottles, 3);
             EXPECT_EQ(d.m_MagicBottleAddSteps, 4);
             EXPECT_EQ(d.m_TotleMagicBottle, 12);
         }},
        {"GOPHERCANDY 3\n",
         [](const LevelData& d) {
             EXPECT_TRUE(d.isMod_GopherCandy);
             EXPECT_EQ(d.GopherCandyModeInfo.MaximumGopherQuantity, 3);
             // With one field, the refresh count is 2 and the change count 1. The next two cases
             // give a change count that is not below the refresh count, and the result is half the
             // refresh count rounded down: 4/4 gives 2, and 5/9 also gives 2.
             EXPECT_EQ(d.GopherCandyModeInfo.RefreshCount, 2);
             EXPECT_EQ(d.GopherCandyModeInfo.ChangeStateCount, 1);
         }},
        {"GOPHERCANDY 3/4/4\n",
         [](const LevelData& d) { EXPECT_EQ(d.GopherCandyModeInfo.ChangeStateCount, 2); }},
        {"GOPHERCANDY 3/5/9\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.GopherCandyModeInfo.RefreshCount, 5);
             EXPECT_EQ(d.GopherCandyModeInfo.ChangeStateCount, 2);
         }},
        {"DERIVE 0.0005/1001/3\n",
         [](const LevelData& d) {
             // A rate as small as 0.0005 ends up as 0, but the weights are still read: the list
             // starts with {3} and then holds the item with its weight, {1001, 3}.
             EXPECT_EQ(d.DropRate_DeriveBox, 0.0f);
             ASSERT_EQ(d.DeriveItemRates.size(), 2u);
             EXPECT_EQ(d.DeriveItemRates[0], std::vector<int>{3});
             EXPECT_EQ(d.DeriveItemRates[1], (std::vector<int>{1001, 3}));
         }},
        {"ITR 20/20/20/10/10/10/10/0/0\n",
         [](const LevelData& d) {
             // Rates are not a plain copy of the fields by position: the fourth field is 10 while
             // ItemRates[3] is 20, and the seventh is 10 while ItemRates[6] is 0.
             EXPECT_EQ(d.ItemRates[3], 20);
             EXPECT_EQ(d.ItemRates[6], 0);
             EXPECT_FALSE(d.isMod_Dragon);
             EXPECT_EQ(d.OrigRates, d.ItemRates);
         }},
        {"ITR 20/20/20/10/10/10/0/5/0\n", [](const LevelData& d) { EXPECT_TRUE(d.isMod_Dragon); }},
        {"ITR 30/30\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.ItemRates[0], 30);
             EXPECT_EQ(d.ItemRates[2], 17); // entries without a field keep their values
         }},
        {"PUSH 1/2/5/1/3/8\n",
         [](const LevelData& d) {
             // The line holds two groups of three, 1/2/5 and 1/3/8, which start with the same id.
             // One entry remains and it carries the first group's values, so a repeated id does
             // not overwrite.
             ASSERT_EQ(d.PushRocketInfoDic.size(), 1u);
             EXPECT_EQ(d.PushRocketInfoDic.front().forward, 2);
             EXPECT_EQ(d.PushRocketInfoDic.front().needNum, 5);
         }},
        {"COCOFIELD 5/3/2\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.yellowFlowerVals, (std::vector<int>{5, 3, 2}));
             // The weights are running totals of the values: 5, then 5+3=8, then 8+2=10.
             EXPECT_EQ(d.yellowFlowerWeight, (std::vector<int>{5, 8, 10}));
         }},
        {"BOMB 1/8/3\nCHEMICAL 54\nEGG 0.25\n",
         [](const LevelData& d) {
             EXPECT_TRUE(d.isMod_BombBox);
             EXPECT_EQ(d.BombStepInLevel, 8);
             EXPECT_EQ(d.MaxBombs, 3);
             EXPECT_EQ(d.DropID_BOOK, 54);
             EXPECT_FLOAT_EQ(d.DropRate_BirdEgg, 0.25f);
         }},
        {"BOMB 2/8/3\n", [](const LevelData& d) { EXPECT_FALSE(d.isMod_BombBox); }},
        {"CS 3/0/12/2\n",
         [](const LevelData& d) {
             EXPECT_EQ(d.m_skillCount, 1);
             EXPECT_EQ(d.m_CollegeSkills[0].Collections, Collections::Item_Y);
             EXPECT_EQ(d.m_CollegeSkills[0].NeedCount, 12);
             EXPECT_EQ(d.m_CollegeSkills[0].PrivateParameter, 2);
         }},
    };
    for (const auto& c : cases) {
        // The lambdas are shared by one loop, so the trace is what ties a failure to its header.
        SCOPED_TRACE(c.header);
        auto r = Read(c.header + Rows());
        c.check(r.data);
    }
}

// Both reads end with a drop rate of 0, for different reasons. A weight of 0 leaves nothing to
// draw from and is logged, while a tiny rate with a real weight turns the feature off without that
// message.
TEST(LevelReader, DeriveWithoutWeightsLogsAndTurnsOff) {
    auto r = Read("DERIVE 0.5/1001/0\n" + Rows());
    EXPECT_EQ(r.data.DropRate_DeriveBox, 0.0f);
    EXPECT_TRUE(HasMessage(r, "没有读取到元件概率"));
    auto quiet = Read("DERIVE 0.0005/1001/3\n" + Rows());
    EXPECT_FALSE(HasMessage(quiet, "没有读取到元件概率"));
}

// The first text has no MATRIX line, so one array serves all three layers. The second names each
// layer and must get separate arrays for upper and bottom.
TEST(LevelReader, RowsBeforeAnyHeaderServeAllThreeLayers) {
    std::string rows = Rows(8) + "5 6 7 18 1 1 1 1 1\n";
    auto r = Read(rows);
    EXPECT_TRUE(r.data.map_Top.SharesArrayWith(r.data.map_Upper));
    EXPECT_TRUE(r.data.map_Bottom.SharesArrayWith(r.data.map_Upper));
    // The special row is the last of nine, which is board row 0, so codes 5, 6, 7 and 18 in its
    // first four columns give ice at x 0 to 3.
    EXPECT_EQ(r.data.m_IcePoses, (std::vector<LevelCell>{C(0, 0), C(1, 0), C(2, 0), C(3, 0)}));
    EXPECT_EQ(r.data.ColumnTopLine[0], 8);

    auto layered = Read("MATRIX_UP\n" + Rows() + "MATRIX_DOWN\n" + Rows(8) +
                        "1 5 1 1 1 1 1 1 1\nMATRIX_TOP\n" + Rows(1, "8 1 1 1 1 1 1 1 1") + Rows(8));
    EXPECT_FALSE(layered.data.map_Bottom.SharesArrayWith(layered.data.map_Upper));
    // The 8 stands in the first row of the top section, and file rows run downwards from board row
    // 8, hence y is 8. The 5 in the last row of the down section lands at y 0.
    EXPECT_EQ(layered.data.map_Top[LayerMap::Index(0, 8)], 8);
    EXPECT_EQ(layered.data.map_Bottom[LayerMap::Index(1, 0)], 5);
    EXPECT_EQ(layered.data.m_IcePoses, (std::vector<LevelCell>{C(1, 0)}));
}

TEST(LevelReader, GoalSlots) {
    {
        // Goal code 0 on the first line hides the goals, and the valid CIN2 line after it does not
        // fill its place. The panel gets a single hide call.
        auto r = Read("CIN1 0/10/0\nCIN2 1/20/0\nCIN3 2/20/0\n" + Rows());
        EXPECT_TRUE(r.data.isHideCondisions);
        EXPECT_EQ(r.data.m_Collections[0], Collections::NoCollection);
        EXPECT_EQ(r.data.m_Collections[1], Collections::NoCollection);
        ASSERT_EQ(r.panelCalls.size(), 1u);
        EXPECT_EQ(r.panelCalls[0].kind, GoalPanelCall::Kind::HideCondition);
        EXPECT_EQ(r.panelCalls[0].slot, 1);
    }
    {
        // Codes 8 and 9 are both key goals and take one place together, so the CIN3 goal moves up
        // to index 1. Panel slots count from 1 while m_Collections counts from 0, which makes that
        // goal slot 2 and leaves slot 3 to be hidden.
        auto r = Read("CIN1 8/2/1\nCIN2 9/1/1\nCIN3 1/20/0\n" + Rows());
        EXPECT_EQ(r.data.m_Collections[0], Collections::Key_S);
        EXPECT_EQ(r.data.m_Collections[1], Collections::Item_G);
        EXPECT_EQ(r.data.Key_B2, 1);
        EXPECT_EQ(r.data.Key_S2, 1);
        std::vector<GoalPanelCall> resets, hides;
        for (auto& c : r.panelCalls) {
            if (c.kind == GoalPanelCall::Kind::ResetCondition) resets.push_back(c);
            if (c.kind == GoalPanelCall::Kind::HideCondition) hides.push_back(c);
        }
        ASSERT_EQ(resets.size(), 3u);
        EXPECT_EQ(resets[1].slot, 1); // the small keys share slot 1 with the big ones
        EXPECT_EQ(resets[1].icon, 0);
        EXPECT_EQ(resets[1].need, 5);
        EXPECT_EQ(resets[2].slot, 2);
        EXPECT_EQ(resets[2].icon, 3);
        EXPECT_EQ(resets[2].need, 20);
        ASSERT_EQ(hides.size(), 1u);
        EXPECT_EQ(hides[0].slot, 3);
    }
    {
        auto r = Read("CIN1 7/30/0\nCIN2 10/3/2/1\nCIN3 12/4/0\n" + Rows());
        EXPECT_EQ(r.data.m_Collections[0], Collections::Item_R);
        EXPECT_EQ(r.data.m_Collections[1], Collections::Specail_P);
        EXPECT_EQ(r.data.m_Collections[2], Collections::Item_Multy);
        EXPECT_TRUE(r.data.isMod_SpecailCollect);
        // For code 10 the need is the sum of the second and third fields, 3+2=5, and the last
        // field caps how many are in the game at once.
        EXPECT_EQ(r.data.SpecialNeeds[1], 5);
        EXPECT_EQ(r.data.m_maxSpecailItemInGame, 1);
        int resets = 0;
        for (auto& c : r.panelCalls)
            if (c.kind == GoalPanelCall::Kind::ResetCondition) {
                ++resets;
                if (c.slot == 1) {
                    EXPECT_EQ(c.icon, 5);
                    EXPECT_EQ(c.need, 30);
                }
                EXPECT_NE(c.slot, 3); // code 12 leaves the slot view alone
            }
        // Three goals are stored but two resets are issued, because the third has code 12.
        EXPECT_EQ(resets, 2);
    }
}

TEST(LevelReader, GoalsTextAndBookFlags) {
    LevelReadContext ctx;
    // Key 39 supplies the opening word; other keys come back as "k" plus the number, so the
    // expected text shows which keys were asked for.
    ctx.gameText = [](int key) {
        return key == 39 ? std::string("Collect") : "k" + std::to_string(key);
    };
    auto r = Read("GM 1\nCIN1 13/3/0\nCIN2 13/2/0\nCIN3 54/2/0\n" + Rows(), ctx);
    // Three goal lines yield two names: the repeated code 13 is not listed twice.
    EXPECT_EQ(r.data.m_levelGoals, "Collect k45, k52");
    EXPECT_TRUE(r.data.rNeedColletBook());
    EXPECT_TRUE(r.data.rNeedColletBookColor());
    auto other = Read("CIN1 12/3/0\n" + Rows(), ctx);
    // What follows the opening word here is a fixed word from the reader, since a gameText result
    // would have had the form "k" plus a number.
    EXPECT_EQ(other.data.m_levelGoals, "Collect somthing");
    EXPECT_FALSE(other.data.rNeedColletBook());
}

// The second gopher goal is logged and does not change the needed count of 3 or the index of 1,
// but its place in m_Collections is still marked as a gopher goal.
TEST(LevelReader, SecondGopherGoalIsLogged) {
    auto r = Read("CIN1 100/3/0\nCIN2 100/2/0\n" + Rows());
    EXPECT_TRUE(HasMessage(r, "配置多个需要收集的地鼠"));
    EXPECT_EQ(r.data.GopherCandyModeInfo.NeedGopherQantity, 3);
    EXPECT_EQ(r.data.GopherCandyModeInfo.CollectionsIndex, 1);
    EXPECT_EQ(r.data.m_Collections[1], Collections::GopherCandy);
}

TEST(LevelReader, MoveLimitWithOffsetAndSavedChances) {
    LevelReadContext ctx;
    ctx.getLevelOffset = [](int, int) { return -3; };
    ctx.addOneMoveChance = 2;
    ctx.addRewardMoveChance = 3;
    auto r = Read("LMT 0/25\n" + Rows(), ctx);
    EXPECT_EQ(r.data.LimitType, 0);
    // The offset applies to the level's own steps: 25-3=22. The steps left then add one move from
    // the single-move chances and all three reward moves: 22+1+3=26. The returned counters show
    // what was spent, 2 to 1 and 3 to 0.
    EXPECT_EQ(r.data.LevelStep, 22);
    EXPECT_EQ(r.data.StepLeft, 26);
    EXPECT_EQ(r.addOneMoveChance, 1);
    EXPECT_EQ(r.addRewardMoveChance, 0);

    auto timed = Read("LMT 1/90\n" + Rows(), ctx);
    EXPECT_EQ(timed.data.LimitType, 1);
    EXPECT_EQ(timed.data.LevelTime, 90);
    EXPECT_EQ(timed.data.StepLeft, 30);
    // A timed level spends no saved chance, so the counter passes through unchanged.
    EXPECT_EQ(timed.addOneMoveChance, 2);
}

TEST(LevelReader, GuideSteps) {
    // A full guide step is exactly twelve fields. The cases below append one or two of them after
    // the on flag, and the line with eleven fields must yield no step at all.
    const std::string step12 = "/4/0/4.5/3.5/2/1.5/2/3/3.5/5/3.5/1";
    std::string step12b = "/0/0/1/2/3/4/1/1/1/1/1/0";
    LevelReadContext ctx;
    ctx.mapCount = 7;
    // The text of a full step is not in the line; it is fetched by level and step number. With
    // mapCount 7 and steps counted from 1, the two steps ask for L7S1 and L7S2.
    ctx.guideText = [](int level, int s) {
        return "L" + std::to_string(level) + "S" + std::to_string(s);
    };
    struct Case {
        std::string line;
        std::size_t steps;
    };
    for (const Case& c : std::vector<Case>{{"GUIDE 1" + step12, 1},
                                           {"GUIDE 1" + step12 + step12b, 2},
                                           {"GUIDE 1/2/Swap them", 1},
                                           {"GUIDE 1/4/0/4.5/3.5/2/1.5/2/3/3.5/5/3.5", 0},
                                           {"GUIDE 0" + step12, 0}}) {
        SCOPED_TRACE(c.line);
        auto r = Read(c.line + "\n" + Rows(), ctx);
        ASSERT_EQ(r.data.m_GuideInfos.size(), c.steps);
        EXPECT_EQ(r.data.isMod_Guide, c.steps > 0);
    }
    auto r = Read("GUIDE 1" + step12 + step12b + "\n" + Rows(), ctx);
    const M_GuideInfo& g = r.data.m_GuideInfos[0];
    EXPECT_EQ(g.HeroPos, 4);
    EXPECT_EQ(g.WindowPos, (LevelPoint{4.5f, 3.5f}));
    // The scale is stored one larger than written: fields 2 and 1.5 become 3 and 2.5.
    EXPECT_EQ(g.WindowScale, (LevelPoint{3.0f, 2.5f}));
    EXPECT_EQ(g.FingerMod, 2);
    EXPECT_EQ(g.FingerStopPos, (LevelPoint{5.0f, 3.5f}));
    EXPECT_EQ(g.EndMod, 1);
    EXPECT_EQ(g.GuideText, "L7S1");
    EXPECT_EQ(r.data.m_GuideInfos[1].GuideText, "L7S2");
    // The short form carries its own text, which is trimmed at both ends. It has no coordinates,
    // so the window position checked below is a default.
    auto shortForm = Read("GUIDE 1/2/  Swap them  \n" + Rows(), ctx);
    EXPECT_EQ(shortForm.data.m_GuideInfos[0].HeroPos, 2);
    EXPECT_EQ(shortForm.data.m_GuideInfos[0].GuideText, "Swap them");
    EXPECT_EQ(shortForm.data.m_GuideInfos[0].WindowPos, (LevelPoint{7.5f, 11.5f}));
    // Screenshot mode keeps the guide off even for a line that is otherwise accepted.
    ctx.isScreenshotMod = true;
    EXPECT_FALSE(Read("GUIDE 1/2/Swap\n" + Rows(), ctx).data.isMod_Guide);
}

TEST(LevelReader, MultiCellPiecesCoverRightAndAbove) {
    // File row 6 is board row 2.
    std::string text = Rows(6) + "1 1 1 1 73 1 1 1 1\n" + Rows(1) + "34 1 1 1 1 1 1 1 1\n";
    auto r = Read(text);
    ASSERT_EQ(r.data.m_PreLoadItems.size(), 2u);
    // An item records its code and its anchor cell, the lower left one. File order decides list
    // order, so the piece from board row 2 precedes the one from row 0.
    EXPECT_EQ(r.data.m_PreLoadItems[0], (PreLoadItem{73, 0, 4, 2}));
    EXPECT_EQ(r.data.m_PreLoadItems[1], (PreLoadItem{34, 0, 0, 0}));
    const auto& used = r.data.PreLoadUserdPoses;
    // Code 73 occupies two columns and three rows, from x 4 to 5 and y 2 to 4.
    for (int x : {4, 5})
        for (int y : {2, 3, 4})
            EXPECT_NE(std::find(used.begin(), used.end(), C(x, y)), used.end());
    // The exact size also rules out duplicates: six cells for code 73 and four for code 34, with
    // the anchors included.
    EXPECT_EQ(used.size(), 6u + 4u);
    EXPECT_EQ(r.data.m_ColorBombs, (std::vector<LevelCell>{C(0, 0)}));
}

TEST(LevelReader, CellHooks) {
    std::string text = "PUSH 2/1/6\nGOPHERCANDY 2\n" + Rows(4) +
                       "1 201_2 45_5 211 210 99_13 99_10 1 1\n" + Rows(4);
    auto r = Read(text);
    const LevelData& d = r.data;
    ASSERT_EQ(d.PushRocketInfoDic.size(), 1u);
    // The suffix in 201_2 matches the id 2 on the PUSH line, and that entry receives the position
    // of the cell.
    EXPECT_EQ(d.PushRocketInfoDic.front().posX, 1);
    EXPECT_EQ(d.PushRocketInfoDic.front().posY, 4);
    // The key joins column and row as digits: x 2 and y 4 give 24.
    EXPECT_EQ(d.FlowerDirectionDic.at(24), 5);
    EXPECT_EQ(d.FlowerConectionDic.at(24), 1100);
    ASSERT_EQ(d.GopherCandyModeInfo.GopherCandy.size(), 2u);
    // Cells are visited from left to right, so entry 0 is the 211 at x 3 and entry 1 the 210 at x
    // 4. This flag is where the two codes still differ, as both enter the item list as 210.
    EXPECT_TRUE(d.GopherCandyModeInfo.GopherCandy[0].IsDefual);
    EXPECT_FALSE(d.GopherCandyModeInfo.GopherCandy[1].IsDefual);
    EXPECT_FALSE(HasMessage(r, "<color=#ff8400>地鼠糖果配置出错</color>"));
    ASSERT_EQ(d.cocofieldVectorDic.size(), 1u);
    // The first digit after 99_ is the field group and the second the petal count. 99_13 and 99_10
    // therefore share group 1, and the count of 0 gets no petal entry.
    EXPECT_EQ(d.cocofieldVectorDic[0].first, 1);
    EXPECT_EQ(d.cocofieldVectorDic[0].second, (std::vector<LevelCell>{C(5, 4), C(6, 4)}));
    EXPECT_EQ(d.petalVectorDic.at(C(5, 4)), 3);
    EXPECT_EQ(d.petalVectorDic.count(C(6, 4)), 0u);
    // The item list: the rocket, the two gopher holes (both as 210), then the coco fields.
    EXPECT_EQ(d.m_PreLoadItems,
              (std::vector<PreLoadItem>{
                  {201, 0, 1, 4}, {210, 0, 3, 4}, {210, 0, 4, 4}, {99, 0, 5, 4}, {99, 0, 6, 4}}));
    EXPECT_EQ(d.ColumnTopLine[0], 8);

    // A gopher cell without a GOPHERCANDY line is logged, and the maximum quantity becomes 1.
    auto noGopherLine = Read(Rows(8) + "210 1 1 1 1 1 1 1 1\n");
    EXPECT_TRUE(HasMessage(noGopherLine, "<color=#ff8400>地鼠糖果配置出错</color>"));
    EXPECT_EQ(noGopherLine.data.GopherCandyModeInfo.MaximumGopherQuantity, 1);
    auto up = Read("MATRIX_UP\n" + Rows(8) + "99_21 310 1 1 1 1 1 1 1\n");
    EXPECT_TRUE(HasMessage(up, "substring: 2  1"));
    EXPECT_TRUE(up.data.GopherCandyModeInfo.GopherCandy.empty());
}

TEST(LevelReader, ExtendAreasAndPendingClouds) {
    std::string text = "EXTEND 4/4.5/1/10\nPEND 1/0/0/1/7/4/7/5\n" +
                       Rows(1, "101_1 101_1 1 1 1 1 1 1 1") + Rows(8);
    auto r = Read(text);
    EXPECT_TRUE(r.data.isMod_Extend);
    EXPECT_TRUE(r.data.isModPending);
    // The group key is the text after the underscore, kept as a string. The two cells are in the
    // first file row, so y is 8.
    EXPECT_EQ(r.data.extendVectorDic.at("1"), (std::vector<LevelCell>{C(0, 8), C(1, 8)}));
    EXPECT_EQ(r.data.extendBombVector, (std::vector<LevelPoint>{{4.0f, 4.5f}}));
    EXPECT_EQ(r.data.extendNeedColor, (std::vector<M_ItemColor>{M_ItemColor::Color_G}));
    // After the flag, the pair 0/0 produces no cloud, while 1/7 and 4/7 each produce one.
    EXPECT_EQ(r.clouds, (std::vector<LevelPoint>{{1, 7}, {4, 7}})); // a lone last field is ignored
    // The extend cell at the top of column 0 moves that column's top line down from 8 to 7.
    EXPECT_EQ(r.data.ColumnTopLine[0], 7);

    // A PEND line swaps the two key numbers even when its flag is 0: the fields 2/1 end up as 1
    // and 2, whereas GoalSlots reads the same goal without PEND and gets 1 for Key_B2.
    auto swapped = Read("CIN1 8/2/1\nPEND 0\n" + Rows());
    EXPECT_EQ(swapped.data.Key_B1, 1);
    EXPECT_EQ(swapped.data.Key_B2, 2);
    EXPECT_FALSE(swapped.data.isModPending);
}

TEST(LevelReader, GumChainFromItsHead) {
    std::string gum =
        Rows(4, "0 0 0 0 0 0 0 0 0") + "0 0 14 5 0 0 0 0 0\n" + Rows(4, "0 0 0 0 0 0 0 0 0");
    // The gum section follows a complete board, and TATAGUM names the head cell from which the
    // chain is walked.
    auto r = Read(Rows() + "TATAGUM 2/4\n" + gum);
    ASSERT_EQ(r.gumChains.size(), 1u);
    ASSERT_EQ(r.gumChains[0].size(), 2u);
    EXPECT_EQ(r.gumChains[0][0].cell, C(2, 4));
    // Cell code 14 splits into gum value 1 and direction 4, which leads one cell to the right. The
    // 5 there ends the chain.
    EXPECT_EQ(r.gumChains[0][0].dir, 4);
    EXPECT_EQ(r.gumChains[0][1].cell, C(3, 4));
    EXPECT_EQ(r.gumChains[0][1].dir, 5);
    EXPECT_EQ(r.data.mapTataGum[LayerMap::Index(2, 4)], 1);
    EXPECT_EQ(r.data.TataPoses, (std::vector<LevelCell>{C(2, 4), C(3, 4)}));
}

TEST(LevelReader, FlowerStringGroupOrder) {
    // (4,4) up and down, (4,5) up, (4,6) none, (4,3) down, (4,2) none.
    std::string rows = Rows(2) + "1 1 1 1 45 1 1 1 1\n" + "1 1 1 1 45_1 1 1 1 1\n" +
                       "1 1 1 1 45_5 1 1 1 1\n" + "1 1 1 1 45_2 1 1 1 1\n" +
                       "1 1 1 1 45 1 1 1 1\n" + Rows(2);
    auto r = Read("FLOWERSTRING 4/4/0/0\n" + rows);
    // Each pair on the line starts a group, numbered from 1. From a flower open both ways, the
    // upward branch is followed to its end before the downward one, so (4,6) comes before (4,3).
    EXPECT_EQ(r.data.flowerStringVectorDic.at(1),
              (std::vector<LevelCell>{C(4, 4), C(4, 5), C(4, 6), C(4, 3), C(4, 2)}));
    // The second start has no flower, so its group holds just the start cell.
    EXPECT_EQ(r.data.flowerStringVectorDic.at(2), (std::vector<LevelCell>{C(0, 0)}));

    // Two flowers pointing at each other end their walk instead of circling.
    std::string loop = Rows(3) + "1 1 1 1 45_2 1 1 1 1\n" + "1 1 1 1 45_1 1 1 1 1\n" + Rows(4);
    // The flower at (4,5) points back to (4,4), which is already in the group, so the walk stops
    // with two cells.
    auto looped = Read("FLOWERSTRING 4/4\n" + loop);
    EXPECT_EQ(looped.data.flowerStringVectorDic.at(1), (std::vector<LevelCell>{C(4, 4), C(4, 5)}));
}

TEST(LevelReader, PortalAndBeltRowsAreKeptForTheLevelStart) {
    std::string doors =
        Rows(2, "0 0 0 0 0 0 0 0 0") + "0 0 1001 0 0 0 0 0 0\n" + Rows(6, "0 0 0 0 0 0 0 0 0");
    std::string belts = Rows(4, "0 0 0 0 0 0 0 0 0") + "0 1134 1034 1234 0 0 0 0 0\n" +
                        Rows(4, "0 0 0 0 0 0 0 0 0");
    auto r = Read(Rows() + "PASSDOOR\n" + doors + "PASSLINE\n" + belts);
    EXPECT_TRUE(r.data.isMod_PassDoor);
    EXPECT_TRUE(r.data.isMod_PassLine);
    ASSERT_EQ(r.passDoorRows.size(), 9u);
    // Rows are handed back in file order and numbered from the top, not flipped to board rows: the
    // row with 1001 is 2 here, although it would be board row 6. Rows of zeros are kept too, which
    // is why nine are expected.
    EXPECT_EQ(r.passDoorRows[2].row, 2);
    EXPECT_EQ(r.passLineRows.size(), 9u);
}
