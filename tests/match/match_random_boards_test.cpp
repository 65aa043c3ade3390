// The match finder on random boards: every result of the check (real and trial), the move
// searches, the start-grid check and the pudding check, on 2,000 boards of random colours and
// kinds (and of the benchmark's patterns with a few cells changed), against the digest of those
// results as the finder gave them before its speed work. A change that changes what the finder
// finds on any of the boards fails here; only a deliberate change of the game may record a new
// digest. To find the first board that differs, write the per-board digests of both builds and
// compare them:
//   FIZZLEPOP_MATCH_BOARDS=N   how many boards (default 2,000; the digest is checked then only)
//   FIZZLEPOP_MATCH_DUMP=FILE  one digest line per board
//   FIZZLEPOP_MATCH_TEXT=FILE  the full text of every board's results

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "support/BoardFixture.h"

namespace {

struct Rng {
    std::mt19937 g;
    explicit Rng(unsigned seed) : g(seed) {}
    int below(int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// A cell below (xs, 9), its y drawn first (the order the recorded digest has).
engine::Vector2 randomCell(Rng& r, int xs) {
    const int y = r.below(9);
    const int x = r.below(xs);
    return fixture::V(x, y);
}

void PutCell(fixture::Board& b, int x, int y, bool square, bool item, int colour, int type,
             bool canMove, bool replace) {
    auto& gp = b.gp();
    if (!square || !item || replace) {
        fixture::CellSpec c;
        c.square = square;
        c.item = item;
        c.colour = colour;
        c.type = static_cast<M_ItemType>(type);
        c.fixed = !canMove;
        b.Put(x, y, c);
        return;
    }
    if (!gp.FloorPool[x][y]) b.Put(x, y, fixture::CellSpec{});
    SquareManager& sq = *gp.FloorPool[x][y];
    sq.CanMove = canMove;
    ItemManager* im = b.item(x, y);
    if (!im) {
        auto& go = engine::GameObject::Create("Item");
        im = &go.AddComponent<ItemManager>();
        fixture::PlaceItem(gp, go, x, y);
    }
    im->ItemType = static_cast<M_ItemType>(type);
    im->m_Color = static_cast<M_ItemColor>(colour);
}

void Out(std::ostream& o, const char* name, const std::vector<engine::Vector2>& l) {
    o << name << ':' << fixture::Text(l) << '\n';
}

void OutGroups(std::ostream& o, const char* name, const MarchManager::OrderedGroups& g) {
    o << name << ':';
    for (const auto& pairs : g) {
        o << '[';
        for (const auto& p : pairs)
            o << '(' << fixture::Text(p) << ')';
        o << ']';
    }
    o << '\n';
}

void OutRecords(std::ostream& o, const char* name, MarchManager& m, const std::vector<int>& ids) {
    o << name << ':';
    for (int id : ids)
        o << '(' << fixture::Text(m.RunRecord(id)) << ')';
    o << '\n';
}

std::uint64_t Fnv(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 13, 34, 40, 68, 69, 70, 72, 36, 80};
constexpr int kOddColours[] = {0, 7, 41, 42, 43, 80, 8, 50, -1};

constexpr int kBoards = 2000;
constexpr std::uint64_t kDigest = 0xb13f7a0a05b1f2ecull;

TEST(MatchRandomBoards, SameResultsAsRecorded) {
    const char* env = std::getenv("FIZZLEPOP_MATCH_BOARDS");
    const int boards = env ? std::atoi(env) : kBoards;
    std::string lines; // the per-board digest lines
    const char* dumpPath = std::getenv("FIZZLEPOP_MATCH_DUMP");
    const char* textPath = std::getenv("FIZZLEPOP_MATCH_TEXT");
    std::ofstream dump, text;
    if (dumpPath) dump.open(dumpPath);
    if (textPath) text.open(textPath);
    engine::Debug::SetEnabled(false);
    fixture::Board b;
    auto& gp = b.gp();
    auto& m = b.march();
    Rng r(12345);
    for (int n = 0; n < boards; ++n) {
        const int palette = std::array{2, 3, 3, 4, 6}[r.below(5)];
        const int specialPct = std::array{0, 5, 15, 40}[r.below(4)];
        const int holePct = std::array{0, 0, 4, 15}[r.below(4)];
        const int emptyPct = std::array{0, 3, 10}[r.below(3)];
        // 0 random colours, 1 a board without moves, 2 the benchmark's board of runs, 3 many
        // puddings and dragons; the patterns with a few cells changed.
        const int mode = std::array{0, 0, 0, 0, 0, 0, 1, 1, 2, 3}[r.below(10)];
        const int perturbPct = std::array{0, 2, 5, 10}[r.below(4)];
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const bool square = !r.chance(holePct);
                const bool item = square && !r.chance(emptyPct);
                int colour = 1 + r.below(palette);
                if (mode == 1 && !r.chance(perturbPct)) colour = 1 + (x + 2 * y) % 3 + 3 * (y % 2);
                if (mode == 2 && !r.chance(perturbPct))
                    colour = ((x / 3) + (y / 3) * 2 + (x % 3 == 0 && y % 4 == 1 ? 1 : 0)) % 6 + 1;
                if (r.chance(4)) colour = kOddColours[r.below(9)];
                int type = 0;
                if (r.chance(specialPct)) type = kTypes[r.below(19)];
                if (mode == 3 && r.chance(35)) type = r.chance(70) ? 80 : 13;
                // Draws in separate statements: the order of a call's arguments is the
                // compiler's choice. (The recorded digest has them in this order.)
                const bool replace = r.chance(10);
                const bool canMove = !r.chance(8);
                PutCell(b, x, y, square, item, colour, type, canMove, replace);
            }
        gp.m_typeCur = gp.m_typeTar = M_ItemType::Normal;
        gp.m_SortExchange.clear();
        gp.currentPositionByIndex = gp.targetPositionByIndex = {0, 0};
        if (r.chance(50)) {
            const int x = r.below(9), y = r.below(9);
            const int d = r.below(4);
            int tx = x + (d == 0) - (d == 1), ty = y + (d == 2) - (d == 3);
            if (r.chance(90)) {
                tx = std::clamp(tx, 0, 8);
                ty = std::clamp(ty, 0, 8);
            }
            ItemManager* a = b.item(x, y);
            ItemManager* t = cells::InBounds(tx, ty) ? b.item(tx, ty) : nullptr;
            gp.m_typeCur = a ? a->ItemType : M_ItemType::Normal;
            gp.m_typeTar = t ? t->ItemType : M_ItemType::Normal;
            if (r.chance(10)) gp.m_typeCur = static_cast<M_ItemType>(kTypes[r.below(19)]);
            gp.currentPositionByIndex = {x - 4.0f, y - 4.0f};
            gp.targetPositionByIndex = {tx - 4.0f, ty - 4.0f};
            gp.m_SortExchange = {fixture::V(x, y), fixture::V(tx, ty)};
        }
        gp.isHarvest = r.chance(6);
        gp.isExchangeMarch = r.chance(50);
        gp.isToolFiveMarch = false;
        gp.m_tool_Type = static_cast<M_Tool_Type>(r.below(4));
        gp.m_toolDestryItem.clear();
        M_GameState state = M_GameState::checkAndChange;
        const int s = r.below(100);
        if (s < 5) {
            state = M_GameState::waitToolLaunch;
            for (int k = r.below(6); k > 0; --k)
                gp.m_toolDestryItem.push_back(randomCell(r, 10));
        } else if (s < 8) {
            state = M_GameState::waitToColorBomb;
        }
        gp.m_gameState(state);
        b.level().isMod_Dragon = r.chance(30);
        const bool real = r.chance(50);

        std::ostringstream o;
        o << "found:" << m.checkMatch(real) << " exch:" << gp.isExchangeMarch
          << " multy:" << gp.isMultyExchange << " tool5:" << gp.isToolFiveMarch
          << " harvest:" << gp.HarvestOrigCount << '\n';
        Out(o, "whole", m.wholeMarch());
        Out(o, "used", m.usedPoint());
        Out(o, "five", m.itemPointFiveMarch());
        Out(o, "cross", m.itemPointCrossMarch());
        Out(o, "fourRow", m.itemPointFourMarchRow());
        Out(o, "fourCol", m.itemPointFourMarchColumn());
        Out(o, "square", m.itemPointSquareMarch());
        Out(o, "dragon", m.itemPointDragon());
        Out(o, "all", m.itemPointAll());
        OutGroups(o, "groups", m.allOrderExplosionPairs());
        OutRecords(o, "r5", m, m.m_FiveMarch);
        OutRecords(o, "r4", m, m.m_FourMarch);
        OutRecords(o, "r3", m, m.m_ThreeMarch);
        OutRecords(o, "rX", m, m.m_CrossMarch);
        OutRecords(o, "rQ", m, m.m_SquareMarch);
        OutRecords(o, "rOrig", m, m.m_OrigMultyExplosionPairs);
        OutRecords(o, "rGroups", m, m.m_AllExplosionPairList);
        o << "multyList:" << m.m_MultyExplosionList.size() << '\n';
        Out(o, "gpWhole", gp.m_wholeMarch);
        Out(o, "gpAll", gp.m_ItemPoint_All);
        Out(o, "gpFive", gp.m_ItemPoint_FiveMarch);
        Out(o, "gpCross", gp.m_ItemPoint_CrossMarch);
        Out(o, "gpFourRow", gp.m_ItemPoint_FourMarchRow);
        Out(o, "gpFourCol", gp.m_ItemPoint_FourMarchColumn);
        Out(o, "gpSquare", gp.m_ItemPoint_SquareMarch);
        OutGroups(o, "gpGroups", gp.m_AllOrderExplosionPairs);
        o << "gpSort:" << gp.m_SortExchange.size() << " gpMulty:" << gp.m_MultyExplosionList.size()
          << '\n';
        // The searches, now and then (they are slower and read the same board).
        if (n % 3 == 0) {
            gp.m_gameState(M_GameState::checkAndChange);
            engine::Random::InitState(static_cast<std::uint32_t>(n));
            const auto next = m.findNextMove();
            o << "next:";
            for (const auto& ref : next) {
                const auto* im = ref ? ref->GetComponent<ItemManager>() : nullptr;
                o << (im ? im->X : -1) << ',' << (im ? im->Y : -1) << ' ';
            }
            engine::Vector2 t{};
            Out(o, "\nai", m.findAINextMove(t));
            o << "aiT:" << t.x << ',' << t.y << '\n';
            Out(o, "swappable", m.findSwappableAIMove(t));
            o << "swT:" << t.x << ',' << t.y << '\n';
            std::vector<engine::Vector2> multy;
            for (int k = r.below(4); k > 0; --k)
                multy.push_back(randomCell(r, 9));
            std::vector<engine::Vector2> fives;
            for (int k = r.below(3); k > 0; --k)
                fives.push_back(randomCell(r, 9));
            const bool has = m.IfHasMarch(b.ColourIndex(), multy, fives);
            o << "ifHas:" << has << ' ' << multy.size() << '\n';
            o << "pudding:" << m.checkMatchForPudding() << '\n';
            Out(o, "puddingList", MarchManager::m_PuddingMatchList);
        }
        const std::string s2 = o.str();
        std::ostringstream line;
        line << n << ' ' << std::hex << Fnv(s2) << '\n';
        lines += line.str();
        if (dump.is_open()) dump << line.str();
        if (text.is_open()) text << "== " << n << '\n' << s2;
    }
    engine::Debug::SetEnabled(true);
    if (boards == kBoards) {
        EXPECT_EQ(Fnv(lines), kDigest);
    }
}

} // namespace
