// Two specials swapped together: the swap code each pair gives and what it prepares.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/BoardFixture.h"

namespace {

using fixture::V;

// Swaps `touched` onto `target` as a player would and prepares the combination.
void Combine(fixture::Board& b, engine::Vector2 touched, engine::Vector2 target) {
    M_GamePlay& gp = b.gp();
    // Both items are looked up by cell before the swap: currentItem is the piece the player moves,
    // targetItem the one it displaces.
    gp.currentItem = gp.ItemPool[static_cast<int>(touched.x)][static_cast<int>(touched.y)];
    gp.targetItem = gp.ItemPool[static_cast<int>(target.x)][static_cast<int>(target.y)];
    b.Swap(touched, target);
    ASSERT_TRUE(b.march().checkMatch(true));
    ASSERT_TRUE(gp.isExchangeMarch);
    // Emptied so that an entry found afterwards can only come from checkExchangeExplosion, which
    // takes the displaced item first.
    gp.m_MultyExplosionList.clear();
    b.march().checkExchangeExplosion(gp.targetItem.get(), gp.currentItem.get());
}

// The last string of rows is y = 0, so "2X" in the first case stands at (0, 0). For a five beside
// "3X" under "3 2 3", colour 3 stands at (0, 1), (2, 1) and (1, 0), hence 3 targets; two fives
// list the whole 2x2 board, hence 4.
TEST(Combination, SwapCodesPrepareTheirEffect) {
    const struct {
        const char* name;
        std::vector<std::string_view> rows;
        engine::Vector2 touched, target;
        int code;        // blast code of the entry, 0 for none
        int fiveTargets; // cells listed for the five-match sequence
    } cases[] = {
        {"cross onto a line", {"1 2 1", "2X 3R 4"}, V(0, 0), V(1, 0), 1012, 0},
        {"line onto a cross", {"1 2 1", "2X 3R 4"}, V(1, 0), V(0, 0), 1012, 0},
        {"two crosses", {"1 2 1", "2X 3X 4"}, V(0, 0), V(1, 0), 1011, 0},
        {"row and column", {"1 2 1", "2R 3C 4"}, V(0, 0), V(1, 0), 1022, 0},
        {"five onto a cross", {"3 2 3", "F 3X 2"}, V(0, 0), V(1, 0), 1001, 3},
        {"cross onto a five", {"3 2 3", "F 3X 2"}, V(1, 0), V(0, 0), 1001, 3},
        {"five onto a line", {"3 2 3", "F 3C 2"}, V(0, 0), V(1, 0), 1002, 3},
        {"five onto a square", {"3 2 3", "F 3Q 2"}, V(0, 0), V(1, 0), 1003, 3},
        {"five onto a candy", {"3 2 3", "F 3 2"}, V(0, 0), V(1, 0), 1050, 3},
        {"candy onto a five", {"3 2 3", "F 3 2"}, V(1, 0), V(0, 0), 1050, 3},
        {"two fives", {"1 2", "F F"}, V(0, 0), V(1, 0), 1000, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::Board b;
        b.Set(c.rows);
        Combine(b, c.touched, c.target);
        M_GamePlay& gp = b.gp();
        ASSERT_EQ(gp.m_MultyExplosionList.size(), 1u);
        const auto& entry = gp.m_MultyExplosionList[0];
        // Element 0 of an entry is the cell; element 1 carries the code in its float x, so it is
        // rounded before the comparison.
        EXPECT_EQ(std::lround(entry[1].x), c.code);
        EXPECT_EQ(static_cast<int>(gp.m_FiveMarchMultyExploList.size()), c.fiveTargets);
        // The entry starts on the moved special's cell, or on the five's when a candy moved.
        const bool candyMoved = std::string(c.name) == "candy onto a five";
        // When the candy goes from (1, 0) to (0, 0), the five ends up on (1, 0), the touched cell,
        // and the entry must begin there.
        const engine::Vector2 at = candyMoved ? c.touched : c.target;
        EXPECT_EQ(entry[0].x, at.x);
        EXPECT_EQ(entry[0].y, at.y);
        EXPECT_EQ(gp.m_typeCur, M_ItemType::Normal);
        EXPECT_EQ(gp.explosionCount(), 0);
    }
}

TEST(Combination, CrossAndLineClaimThreeRowsAndThreeColumns) {
    fixture::Board b;
    std::vector<std::string_view> rows(9, "1 2 1 2 1 2 1 2 1");
    rows[4] = "1 2 1 2X 3R 2 1 2 1";
    b.Set(rows);
    Combine(b, V(3, 4), V(4, 4));
    // The first 2 elements are the cell and the code. The 3x3 crossing lies in both bands and is
    // subtracted once: 2 + 27 + 27 - 9 = 47.
    const auto& entry = b.gp().m_MultyExplosionList.at(0);
    // Columns 3..5 and rows 3..5 of a full board, each cell once.
    EXPECT_EQ(entry.size(), 2u + 3 * 9 + 3 * 9 - 9);
}

// Combine has already asserted that checkMatch returns true, so the swap counts although neither
// list gets an entry.
TEST(Combination, TwoSquaresSpendTheMoveAndStay) {
    fixture::Board b;
    b.Set({"1 2 1", "2Q 3Q 4"});
    Combine(b, V(0, 0), V(1, 0));
    EXPECT_TRUE(b.gp().m_MultyExplosionList.empty());
    EXPECT_TRUE(b.gp().m_FiveMarchMultyExploList.empty());
    EXPECT_EQ(b.item(0, 0)->ItemType, M_ItemType::SquareMarch);
    EXPECT_EQ(b.item(1, 0)->ItemType, M_ItemType::SquareMarch);
}

// The two specials are the whole board, which leaves the square no cell to fly to.
TEST(Combination, SquareWithoutATargetVanishesWithItsPartner) {
    fixture::Board b;
    b.Set({"2Q 3X"});
    Combine(b, V(0, 0), V(1, 0));
    EXPECT_FALSE(b.gp().ItemPool[0][0]);
    EXPECT_FALSE(b.gp().ItemPool[1][0]);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    ASSERT_NE(LevelManager::Instance.get(), nullptr);
    EXPECT_TRUE(LevelManager::Instance->NoMoreTarget);
}

TEST(Combination, SquareWithACrossFliesToItsTargetAndBlastsThere) {
    fixture::Board b;
    b.Set({"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2Q 3X 2 1 2"});
    // Taken before the swap because the pool cell is emptied while the object is still flying; the
    // Ref turns false once the object itself is destroyed.
    const engine::Ref<engine::GameObject> square = b.gp().ItemPool[0][0];
    Combine(b, V(0, 0), V(1, 0));
    EXPECT_FALSE(b.gp().ItemPool[0][0]);
    EXPECT_FALSE(b.gp().ItemPool[1][0]);
    ASSERT_EQ(b.gp().flyItems.size(), 1u); // in the air
    // 200 ticks of 1/60 s give about 3.3 s for the flight, the landing and the blast.
    for (int i = 0; i < 200; ++i)
        engine::Engine::Tick(1.0f / 60);
    EXPECT_FALSE(square); // landed and gone
    // The landing set off a 3x3 blast: some cells of the board were cleared.
    int empty = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y)
            if (!b.gp().ItemPool[x][y]) ++empty;
    // Even a 3x3 blast centred on a corner cell covers 2x2 = 4 cells.
    EXPECT_GE(empty, 4);
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

} // namespace
