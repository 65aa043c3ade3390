/*
 * Checks which entry of the score colour table is picked for a colour code or a board object. The
 * fixture swaps in a table whose red channel encodes the index, so a returned colour tells which
 * entry it came from.
 */
#include <gtest/gtest.h>

#include "board/ItemManager.h"
#include "engine/Engine.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/Vals.h"

namespace {

class ScoreColours : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // The table belongs to the shared Vals instance, so TearDown must put it back or later
        // tests would read the fake colours.
        saved_ = Vals::Inst()._floatScoreColors;
        // Entry i carries i / 10 in red.
        std::vector<engine::Color> table;
        for (int i = 0; i < 7; ++i)
            table.push_back({i / 10.0f, 0.0f, 0.0f, 1.0f});
        Vals::Inst()._floatScoreColors = table;
    }
    void TearDown() override { Vals::Inst()._floatScoreColors = saved_; }
    // Undoes the encoding: red 0.4 gives entry 4, up to float rounding, hence the tolerance in the
    // checks.
    static float Entry(const engine::Color& c) { return c.r * 10.0f; }
    std::vector<engine::Color> saved_;
};

} // namespace

TEST_F(ScoreColours, ByCandyColourCode) {
    const struct {
        int code;
        int entry;
    } cases[] = {{1, 1}, {6, 6}, {7, 4}, {12, 0}, {0, 0}, {101, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Entry(Common_Expand::getScoreColor(c.code)), c.entry, 1e-4f) << c.code;
    // Only entries 0 to 2 remain: code 5 now falls back to entry 0, while code 2 still finds its
    // own.
    Vals::Inst()._floatScoreColors.resize(3);
    EXPECT_NEAR(Entry(Common_Expand::getScoreColor(5)), 0.0f, 1e-4f);
    EXPECT_NEAR(Entry(Common_Expand::getScoreColor(2)), 2.0f, 1e-4f);
}
TEST_F(ScoreColours, ByBoardItem) {
    engine::GameObject& candy = engine::GameObject::Create("Candy");
    candy.AddComponent<ItemManager>().m_Color = M_ItemColor::Color_Bless;
    EXPECT_NEAR(Entry(Common_Expand::getScoreColor(&candy)), 4.0f, 1e-4f);
    engine::GameObject& plain = engine::GameObject::Create("NotAnItem");
    EXPECT_NEAR(Entry(Common_Expand::getScoreColor(&plain)), 0.0f, 1e-4f);
    EXPECT_NEAR(Entry(Common_Expand::getScoreColor(nullptr)), 0.0f, 1e-4f);
}
