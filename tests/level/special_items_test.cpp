// Special goal items queued for the first fill: how many, in which columns, of which kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/level_scene_fixture.h"
#include "rules/Collections.h"

// Small nine-by-nine levels are written as text and opened, and the tests then inspect what the
// set-up queued for the first fill. OpenGoals seeds the random generator and applies a test's
// changes to the LevelManager before two frames let the queueing run. Queued then filters the
// manager's preload list down to goal items, whose entries hold item type, goal id, column and row
// in that order. SpecialNeeds falls by one for each item queued, so needs and queue can be checked
// against each other.
class SpecialItems : public LevelSceneTest {
protected:
    void OpenGoals(const std::string& goals, const std::string& topRow = "1 1 1 1 1 1 1 1 1",
                   const std::function<void(LevelManager&)>& edit = {}, unsigned seed = 1) {
        std::string rows = topRow + "\n";
        // Starts at 1 because topRow already supplied the first of the nine rows.
        for (int r = 1; r < 9; ++r)
            rows += "1 1 1 1 1 1 1 1 1\n";
        OpenText("GM 2\nLMT 0/25\nSSC 1000/2500/4000\n" + goals +
                     "ITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n" + rows,
                 [&](LevelManager& l) {
                     // Seeded inside the callback so that the queueing draws start from a known
                     // state, ahead of the test's own edit.
                     engine::Random::InitState(static_cast<int>(seed));
                     if (edit) edit(l);
                 });
        Frames(2); // the set-up queues them before the first fill
    }
    // Returns copies, and leaves out preload entries of other types that may share the list.
    std::vector<PreLoadItem> Queued() const {
        std::vector<PreLoadItem> items;
        for (const PreLoadItem& e : lm->m_PreLoadItems)
            if (e[0] == static_cast<int>(M_ItemType::Specail) ||
                e[0] == static_cast<int>(M_ItemType::CookieClown))
                items.push_back(e);
        return items;
    }
};

TEST_F(SpecialItems, TwoGoalsOfFiveQueueTwoItemsInColumnsApart) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        OpenGoals("CIN1 10/5/0\nCIN2 39/5/0\n", "1 1 1 1 1 1 1 1 1", {}, seed);
        const auto items = Queued();
        ASSERT_EQ(items.size(), 2u);
        // Columns 3 and 5 pass, neighbours such as 3 and 4 do not.
        EXPECT_GE(std::abs(items[0][2] - items[1][2]), 2);
        EXPECT_EQ(lm->m_specailItemInGame, 2);
        // 5 + 5 less the two queued items is 8. The sum is checked because the draw may serve
        // either goal.
        EXPECT_EQ(lm->SpecialNeeds[0] + lm->SpecialNeeds[1], 8);
        for (const auto& e : items) {
            EXPECT_EQ(e[0], e[1] == 39 ? static_cast<int>(M_ItemType::CookieClown)
                                       : static_cast<int>(M_ItemType::Specail));
            EXPECT_EQ(e[3], 8); // the column's top
        }
    }
}

TEST_F(SpecialItems, TakenTopsQueueNothingAndAClownGoalQueuesClowns) {
    OpenGoals("CIN1 10/5/0\n", "1 1 1 1 1 1 1 1 1", [](LevelManager& l) {
        // Reserving row 8 in all nine columns leaves no free top, so nothing is queued and the
        // need stays at 5.
        for (int x = 0; x < 9; ++x)
            l.PreLoadUserdPoses.push_back({x, 8}); // reserved already
    });
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(lm->SpecialNeeds[0], 5);

    OpenGoals("CIN1 39/3/0\n");
    const auto items = Queued();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(items.empty());
    for (const auto& e : items)
        EXPECT_EQ(e[0], static_cast<int>(M_ItemType::CookieClown));
}

// Slot 1 needs no more while slots 2 and 3 still do: whatever the draw, no slot is given more
// than it needs.
TEST_F(SpecialItems, NoSlotIsGivenMoreThanItNeeds) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        OpenGoals(
            "CIN1 10/1/0\nCIN2 10/2/0\nCIN3 39/2/0\n", "1 1 1 1 1 1 1 1 1",
            [](LevelManager& l) {
                // Overrides the need of 1 read from the goal text, so slot 1 starts with nothing
                // left to give.
                l.SpecialNeeds = {0, 2, 2};
            },
            seed);
        // A draw that still chose slot 1 would take it from 0 to -1.
        EXPECT_GE(lm->SpecialNeeds[0], 0);
        EXPECT_GE(lm->SpecialNeeds[1], 0);
        EXPECT_GE(lm->SpecialNeeds[2], 0);
    }
}
