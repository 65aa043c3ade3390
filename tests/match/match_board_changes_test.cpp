// The match finder remembers which item and square it found in each cell from one read to the
// next. The board changes between checks in every way the game changes it (swaps, clears,
// falls, kind and colour changes, new items, objects whose item part comes or goes, squares
// that stop letting their item move or go); each case checks, then changes the board, then
// checks again and expects what a finder that never saw the board before finds, and the cells
// the case names.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/BoardFixture.h"

namespace {

using fixture::SortedText;
using fixture::Text;
using fixture::V;

// The item object in a cell, moved to another cell as a fall moves it.
void Move(fixture::Board& b, int fx, int fy, int tx, int ty) {
    auto& gp = b.gp();
    gp.ItemPool[tx][ty] = gp.ItemPool[fx][fy];
    gp.ItemPool[fx][fy] = {};
    if (auto* im = b.item(tx, ty)) {
        im->X = tx;
        im->Y = ty;
    }
}

// A new candy object in the cell.
ItemManager& NewCandy(fixture::Board& b, int x, int y, int colour) {
    auto& go = engine::GameObject::Create("Item");
    auto& im = go.AddComponent<ItemManager>();
    im.m_Color = static_cast<M_ItemColor>(colour);
    return fixture::PlaceItem(b.gp(), go, x, y);
}

// The item objects of two cells trade places (either may be empty).
void Exchange(fixture::Board& b, int x1, int y1, int x2, int y2) {
    auto& gp = b.gp();
    std::swap(gp.ItemPool[x1][y1], gp.ItemPool[x2][y2]);
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
        if (auto* im = b.item(x, y)) {
            im->X = x;
            im->Y = y;
        }
}

engine::GameObject& ObjectAt(fixture::Board& b, int x, int y) {
    return *b.gp().ItemPool[x][y];
}

// The square cases' board: the move search finds the red at (4, 5) that drops into the row.
void SearchFindsTheDrop(fixture::Board& b) {
    engine::Vector2 target;
    EXPECT_EQ(Text(b.march().findAINextMove(target)), "3,4 2,4 4,5");
}

struct ChangeCase {
    const char* name;
    std::vector<std::string_view> rows; // top first, the last row is y = 0
    std::function<void(fixture::Board&)> change;
    const char* before; // cleared cells, sorted
    const char* after;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardChanges : public ::testing::TestWithParam<ChangeCase> {};

// What the finder's own lists and a move search say, for comparing two finders.
std::string Results(MarchManager& m, bool real) {
    const bool found = m.checkMatch(real);
    std::string out = std::to_string(found) + " whole:" + Text(m.wholeMarch()) +
                      " all:" + Text(m.itemPointAll()) + " groups:";
    for (const auto& pairs : m.allOrderExplosionPairs()) {
        out += '[';
        for (const auto& p : pairs)
            out += '(' + Text(p) + ')';
        out += ']';
    }
    engine::Random::InitState(7);
    engine::Vector2 target{};
    out += " move:" + Text(m.findAINextMove(target));
    return out;
}

TEST_P(BoardChanges, TheNextCheckSeesTheBoardAsItIsNow) {
    const ChangeCase& c = GetParam();
    engine::Debug::SetEnabled(false);
    fixture::Board b;
    auto& m = b.march();
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "real checks" : "trial checks");
        b.Set(c.rows);
        m.checkMatch(real);
        EXPECT_EQ(SortedText(m.wholeMarch()), c.before);
        c.change(b);
        const std::string seen = Results(m, real);
        EXPECT_EQ(SortedText(m.wholeMarch()), c.after);

        // A finder that never read this board.
        auto& freshGo = engine::GameObject::Create("FreshFinder");
        auto& fresh = freshGo.AddComponent<MarchManager>();
        MarchManager::Instance = &m;
        EXPECT_EQ(seen, Results(fresh, real));
        engine::DestroyImmediate(&freshGo);
    }
    engine::Debug::SetEnabled(true);
}

const ChangeCase kChangeCases[] = {
    {"SwapMakesARun",
     {"2 4 1 1 3 1"},
     [](fixture::Board& b) { b.Swap(V(5, 0), V(4, 0)); },
     "",
     "2,0 3,0 4,0"},
    {"SwapBreaksARun",
     {"2 1 1 1 3 1"},
     [](fixture::Board& b) { b.Swap(V(3, 0), V(4, 0)); },
     "1,0 2,0 3,0",
     ""},
    {"ClearedCellsAreEmpty",
     {"2 1 1 1 3"},
     [](fixture::Board& b) {
         engine::DestroyImmediate(&ObjectAt(b, 2, 0));
         b.gp().ItemPool[2][0] = {};
     },
     "1,0 2,0 3,0",
     ""},
    // The object is gone but the cell still refers to it: no item there either.
    {"ADestroyedItemLeftInItsCellIsNoItem",
     {"2 1 1 1 3"},
     [](fixture::Board& b) { engine::DestroyImmediate(&ObjectAt(b, 2, 0)); },
     "1,0 2,0 3,0",
     ""},
    {"AFallMakesARun",
     {"1", ".", "1", "1"},
     [](fixture::Board& b) { Move(b, 0, 3, 0, 2); },
     "",
     "0,0 0,1 0,2"},
    {"AFallTakesACandyOutOfARun",
     {". 3", "1 1", "1 2", "1 3"},
     [](fixture::Board& b) {
         engine::DestroyImmediate(&ObjectAt(b, 0, 0));
         b.gp().ItemPool[0][0] = {};
         Move(b, 0, 1, 0, 0);
         Move(b, 0, 2, 0, 1);
     },
     "0,0 0,1 0,2",
     ""},
    {"AKindChangeEndsARun",
     {"2 1 1 1 3"},
     [](fixture::Board& b) { b.item(2, 0)->SetItemType(M_ItemType::Stone); },
     "1,0 2,0 3,0",
     ""},
    {"AColourChangeMakesARun",
     {"2 1 4 1 3"},
     [](fixture::Board& b) { b.item(2, 0)->m_Color = M_ItemColor::Color_G; },
     "",
     "1,0 2,0 3,0"},
    {"ASpecialMadeInPlaceStillRuns",
     {"2 1 1 1 3"},
     [](fixture::Board& b) { b.item(2, 0)->SetItemType(M_ItemType::FourMarch_Row); },
     "1,0 2,0 3,0",
     "1,0 2,0 3,0"},
    {"AnItemPlacedInAnEmptyCell",
     {"2 1 . 1 3"},
     [](fixture::Board& b) { NewCandy(b, 2, 0, 1); },
     "",
     "1,0 2,0 3,0"},
    // The new object takes the old one's place in the identity table (and likely its memory).
    {"AnItemPlacedInTheCellOfADestroyedOne",
     {"2 1 4 1 3"},
     [](fixture::Board& b) {
         engine::DestroyImmediate(&ObjectAt(b, 2, 0));
         NewCandy(b, 2, 0, 1);
     },
     "",
     "1,0 2,0 3,0"},
    {"AnItemReplacedByOneOfAnotherColour",
     {"2 1 1 1 3"},
     [](fixture::Board& b) {
         engine::DestroyImmediate(&ObjectAt(b, 2, 0));
         NewCandy(b, 2, 0, 4);
     },
     "1,0 2,0 3,0",
     ""},
    {"AnObjectWhoseItemPartIsRemoved",
     {"2 1 1 1 3"},
     [](fixture::Board& b) { engine::DestroyImmediate(b.item(2, 0)); },
     "1,0 2,0 3,0",
     ""},
    // The same object in the cell, with a new item part of another colour (the old part's
    // memory still holds its colour until the frame ends).
    {"AnItemPartReplacedOnItsObject",
     {"2 1 1 1 3"},
     [](fixture::Board& b) {
         engine::DestroyImmediate(b.item(2, 0));
         ObjectAt(b, 2, 0).AddComponent<ItemManager>().m_Color = M_ItemColor::Color_R;
     },
     "1,0 2,0 3,0",
     ""},
    // The move search reads the squares: it finds the red at (4, 5) that drops into the row,
    // and then the square under it changes.
    {"ASquareThatStopsMoving",
     {". . . . 4", ". . 4 4 1", ".", ".", ".", "."},
     [](fixture::Board& b) {
         SearchFindsTheDrop(b);
         b.gp().FloorPool[4][5]->CanMove = false;
     },
     "",
     ""},
    {"ADestroyedSquare",
     {". . . . 4", ". . 4 4 1", ".", ".", ".", "."},
     [](fixture::Board& b) {
         SearchFindsTheDrop(b);
         engine::DestroyImmediate(b.gp().FloorPool[4][5].get());
     },
     "",
     ""},
    {"AnObjectThatGainsAnItemPart",
     {"2 1 . 1 3"},
     [](fixture::Board& b) {
         // Placed bare first and checked so, then given its item part.
         auto& go = engine::GameObject::Create("Element");
         b.gp().ItemPool[2][0] = &go;
         b.march().checkMatch(false);
         go.AddComponent<ItemManager>().m_Color = M_ItemColor::Color_G;
     },
     "",
     "1,0 2,0 3,0"},
};

INSTANTIATE_TEST_SUITE_P(Match, BoardChanges, ::testing::ValuesIn(kChangeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A long run of small changes, each followed by a check of the finder that saw every board
// before and by one that never saw the board. The finder keeps what it found (the items, the
// groups) from one check to the next: what it keeps must never make a check differ from a whole
// one. Areas of one colour three cells wide, so that most groups span several runs and most
// changes leave most groups as they were; changes: neighbours swapped, a cell given a new
// candy, a special or a stone, a cell emptied.
TEST(BoardChangesInTurn, EveryCheckFindsWhatAWholeCheckFinds) {
    engine::Debug::SetEnabled(false);
    std::mt19937 rng(20261220);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::string> rows;
    for (int y = 8; y >= 0; --y) {
        std::string r;
        for (int x = 0; x < 9; ++x)
            r += std::string(x ? " " : "") + std::to_string((x / 3 + y / 3 * 2) % 4 + 1);
        rows.push_back(r);
    }
    fixture::Board b;
    b.Set(std::vector<std::string_view>(rows.begin(), rows.end()));
    auto& m = b.march();
    const char* const kTokens[] = {"1", "2", "3", "4", "1", "2", "3R", "2S", "."};
    int matched = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (int k = 1 + below(2); k > 0; --k) {
            const int x = below(8), y = below(8);
            switch (below(4)) {
            case 0:
                Exchange(b, x, y, x + 1, y);
                break;
            case 1:
                Exchange(b, x, y, x, y + 1);
                break;
            default:
                b.Put(x, y, kTokens[below(9)]);
                break;
            }
        }
        const bool real = below(2) == 0;
        const std::string seen = Results(m, real);
        matched += seen[0] == '1';
        auto& freshGo = engine::GameObject::Create("FreshFinder");
        auto& fresh = freshGo.AddComponent<MarchManager>();
        MarchManager::Instance = &m;
        ASSERT_EQ(seen, Results(fresh, real));
        engine::DestroyImmediate(&freshGo);
    }
    // The run is worth its time only if most checks find groups.
    EXPECT_GT(matched, 400);
    engine::Debug::SetEnabled(true);
}

} // namespace
