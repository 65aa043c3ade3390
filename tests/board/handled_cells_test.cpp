// The handled list of a clear: a cell is in it exactly when a point equal to it was noted,
// whether the board's marks or the list answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "board/Cells.h"

namespace {

using cells::Cell;

TEST(HandledCells, AnswersAsTheListOfNotedPointsWould) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cells::HandledCells h;
    const Cell noted[] = {{0, 0}, {8, 8}, {3, 5}, {-1, 4}, {9, 2}, {2.5f, 1}, {4, nan}};
    for (const Cell& c : noted)
        h.push_back(c);
    EXPECT_EQ(h.size(), 7u);
    struct Case {
        Cell cell;
        bool in;
    } cases[] = {
        {{0, 0}, true},        {{-0.0f, 0}, true}, {{8, 8}, true},  {{3, 5}, true},
        {{5, 3}, false},       {{3, 4}, false},    {{-1, 4}, true}, {{9, 2}, true},
        {{2.5f, 1}, true},     {{2, 1}, false},    {{3, 1}, false}, {{4, nan}, false},
        {{8.0001f, 8}, false}, {{0, 9}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.contains(c.cell), c.in) << c.cell.x << "," << c.cell.y;
    h.clear();
    EXPECT_TRUE(h.empty());
    for (const Cell& c : noted)
        EXPECT_FALSE(h.contains(c)) << c.x << "," << c.y;
}

} // namespace
