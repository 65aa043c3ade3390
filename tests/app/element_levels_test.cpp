// Shipped levels built around one element play to their end with that element's own
// behaviour: the element's cells on the board change during play (hit, opened, grown, moved
// on), no wait needs the board's watchdog, and the level ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/enums/M_GameState.h"
#include "level/LevelSession.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/MacaroonManager.h"
#include "tests/app/board_faults.h"

namespace {

constexpr int kLevels[] = {8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26, 42, 43, 44, 45, 56, 57};
// Elements that stay as they stand (portals, belts, cross walls, item machines): their cells do
// not change, so for these only the clean end is checked here; their own tests are the
// mechanics' tests.
constexpr int kStanding[] = {14, 15, 26, 43};

// What the board's elements make of each cell: its three square layers and any item that is
// not a candy or a special candy (kinds 0 to 5).
using Elements = std::array<std::array<int, 4>, 81>;

Elements Read(const M_GamePlay& gp) {
    Elements e{};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            auto& c = e[static_cast<std::size_t>(x * 9 + y)];
            if (const SquareManager* sq = gp.SquareAt(x, y))
                c = {static_cast<int>(sq->SquareState), static_cast<int>(sq->SquareState_Top),
                     static_cast<int>(sq->SquareState_Down), 0};
            const ItemManager* im = gp.ItemAt(x, y);
            if (im && static_cast<int>(im->ItemType) > 5) c[3] = static_cast<int>(im->ItemType);
        }
    return e;
}

// Elements counted off by hits without their cells changing at once: the cakes on the
// macaroon plates, the slices of the colour-wheel bombs.
int CountersLeft(const M_GamePlay& gp) {
    int n = 0;
    for (const auto& plate : gp.m_Macaroons)
        n += plate ? plate->LeftCount : 0;
    for (const auto& bomb : gp.m_ColorBombs)
        n += bomb ? bomb->ColorCount : 0;
    return n;
}

int Changed(const Elements& a, const Elements& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

TEST(ElementLevels, TheirElementsChangeOnTheBoardAndTheLevelEnds) {
    for (int level : kLevels) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            LevelSession::Options o;
            o.level = level;
            o.seed = seed;
            LevelSession session(o);
            Elements first{};
            int counters = 0;
            bool seen = false;
            int changed = 0;
            while (session.Step()) {
                const M_GamePlay* gp = M_GamePlay::Instance.get();
                if (!gp || gp->m_gameState() != M_GameState::playing) continue;
                if (!seen) {
                    first = Read(*gp);
                    counters = CountersLeft(*gp);
                    seen = true;
                } else if (changed == 0) {
                    changed = Changed(first, Read(*gp)) + (CountersLeft(*gp) != counters);
                }
            }
            const LevelOutcome& r = session.Outcome();
            EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
            EXPECT_TRUE(seen);
            const bool standing =
                std::find(std::begin(kStanding), std::end(kStanding), level) != std::end(kStanding);
            if (!standing) {
                EXPECT_GT(changed, 0) << "the element's cells never changed on a settled board";
            }
            EXPECT_EQ(boardfaults::Of(r), "");
        }
    }
}
