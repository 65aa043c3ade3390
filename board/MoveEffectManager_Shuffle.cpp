// The shuffle: a board without a move has its movable plain candies dealt anew among their own
// cells, with a built deal when random deals find no move, and a give-up that leaves the board
// as it was.
#include <algorithm>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// With no MarchManager the count is 0, which fails the more-than-2 test in ResetAllItemsPosition,
// so the shuffle runs through its random deals and goes on to the built one.
int MoveCount() {
    MarchManager* mm = MarchManager::Instance.get();
    return mm ? mm->nextMoveCount() : 0;
}

// One flat value goes to all the sprites found, overwriting any order a child had. That is why
// moveForResetItem calls SetSymbolLayer after each use, at 202 in flight and at 100 on landing.
void SetSpriteOrder(engine::GameObject& go, int order) {
    for (auto* sr : go.GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->sortingOrder = order;
}

} // namespace

// Puts each candy back by the x and y of its entry. These still name the cell it was collected
// from, because DealOne passes entries on unchanged. Cells that no entry names keep their content,
// so the list must cover all the cells the deals have written.
void MoveEffectManager::ResetPoses(const std::vector<ResetEntry>& m_pairs) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    for (const auto& e : m_pairs)
        if (cells::InBounds(e.x, e.y)) gp->ItemPool[e.x][e.y] = e.item;
}

namespace {

using ResetEntry = MoveEffectManager::ResetEntry;

// Moves one cell and one entry from the source lists to the target lists, puts the entry's
// candy into that cell and starts its flight for deal number `deal`.
void DealOne(MoveEffectManager& me, std::vector<Vector2>& cellsFrom,
             std::vector<ResetEntry>& entriesFrom, std::vector<Vector2>& cellsTo,
             std::vector<ResetEntry>& entriesTo, size_t cellIndex, size_t entryIndex, int deal) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    const float t = engine::Random::Range(0.9f, 1.1f);
    // Cell and entry are copied out before the erases, which would leave references into the
    // vectors dangling. Both indices must lie inside their lists.
    const Vector2 cell = cellsFrom[cellIndex];
    ResetEntry entry = entriesFrom[entryIndex];
    cellsFrom.erase(cellsFrom.begin() + static_cast<long>(cellIndex));
    entriesFrom.erase(entriesFrom.begin() + static_cast<long>(entryIndex));
    cellsTo.push_back(cell);
    entriesTo.push_back(entry);
    const int cx = static_cast<int>(cell.x), cy = static_cast<int>(cell.y);
    // The candy enters the board here and not when its flight lands, so MoveCount can judge the
    // finished deal in the same frame.
    if (gp && cells::InBounds(cx, cy)) gp->ItemPool[cx][cy] = entry.item;
    // The entry's x and y, the cell the candy came from, shape the first leg of the flight, and
    // the dealt cell is where it ends. The factor t varies the times by up to a tenth, so the
    // candies do not move in step.
    if (entry.item)
        me.StartCoroutine(me.moveForResetItem(entry.item, entry.x, entry.y, t, me.moveUpTime,
                                              me.holdTime, me.moveDownTime, cell, deal));
}

// Deals the remaining entries into the remaining cells at random.
void DealAtRandom(MoveEffectManager& me, std::vector<Vector2>& cellsFrom,
                  std::vector<ResetEntry>& entriesFrom, std::vector<Vector2>& cellsTo,
                  std::vector<ResetEntry>& entriesTo, int deal) {
    while (!entriesFrom.empty() && !cellsFrom.empty()) {
        // Both indices are drawn below the shorter length, so they fit either list. Each pass
        // removes one cell and one entry, which ends the loop.
        const int n = static_cast<int>(std::min(entriesFrom.size(), cellsFrom.size()));
        const int ci = M_Functions::RandomInt(n);
        const int ei = M_Functions::RandomInt(n);
        me.unRestItems = n;
        DealOne(me, cellsFrom, entriesFrom, cellsTo, entriesTo, static_cast<size_t>(ci),
                static_cast<size_t>(ei), deal);
    }
    me.unRestItems = 0;
}

} // namespace

// Looks for three cells which, filled with one colour, leave a line one swap away. It gathers a
// run of four cells, or a line of three with a neighbour at a bend or crossing, and drops the cell
// that the swap has to fill. That dropped cell also comes from boardSet. On false, result is left
// untouched.
bool MoveEffectManager::FindBuiltDealCells(const std::vector<Vector2>& boardSet,
                                           std::vector<Vector2>& result) {
    std::array<bool, 81> in{};
    for (const auto& c : boardSet) {
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        if (cells::InBounds(x, y)) in[static_cast<size_t>(x * 9 + y)] = true;
    }
    // The bounds test comes before the lookup, so the run loops below need no limit of their own:
    // they stop at the board's edge as they do at a cell outside the set.
    auto has = [&in](int x, int y) {
        return cells::InBounds(x, y) && in[static_cast<size_t>(x * 9 + y)];
    };
    std::vector<Vector2> L;
    L.reserve(12);
    auto cell = [](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(y)); };
    // Columns are visited in rising x, and cells in rising y within a column. The run checks below
    // rely on this: a run of four is met first at its lowest cell.
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            if (!has(x, y)) continue;
            L.clear();
            L.push_back(cell(x, y));
            for (int k = x + 1; has(k, y); ++k) {
                L.push_back(cell(k, y));
                if (L.size() == 4) {
                    L.erase(L.begin() + 1 + M_Functions::RandomInt(2));
                    result = L;
                    return true;
                }
            }
            // No test for four is needed here. A horizontal run that long would already have
            // returned at its leftmost cell, so h is at most 3.
            for (int k = x - 1; has(k, y); --k)
                L.push_back(cell(k, y));
            const size_t h = L.size();
            for (int k = y + 1; has(x, k); ++k) {
                L.push_back(cell(x, k));
                if (L.size() == 4) {
                    // With a horizontal neighbour, the first entry is the corner, and it is the
                    // gap to fill. For (0,0), (1,0), (0,1), (0,2) the corner goes, and moving
                    // (1,0) to (0,0) completes the column. With h at 1 this is a straight column
                    // of four, so an inner cell is dropped as in a row.
                    if (h >= 2)
                        L.erase(L.begin());
                    else
                        L.erase(L.begin() + 1 + M_Functions::RandomInt(2));
                    result = L;
                    return true;
                }
            }
            for (int k = y - 1; has(x, k); --k) {
                L.push_back(cell(x, k));
                // A straight column of four has returned earlier from its lowest cell, so reaching
                // four here means h is at least 2 and the first entry is the corner or crossing to
                // leave open.
                if (L.size() == 4) {
                    L.erase(L.begin());
                    result = L;
                    return true;
                }
            }
        }
    if (L.size() == 3) {
        result = L;
        return true;
    }
    return false;
}

// Collects the movable plain candies, deals them within one frame until a deal passes, and then
// waits while the flights play. If the random deals fail it builds a deal around three candies of
// one colour, or restores the board and ends early.
engine::Routine MoveEffectManager::ResetAllItemsPosition() {
    engine::Debug::Log("reset!!!");
    M_GamePlay* gp0 = M_GamePlay::Instance.get();
    co_await engine::WaitForSeconds{gp0 && gp0->_havePreItem ? 0.9f : 0.05f};
    // The reference is tested again after each later wait, because the board may be gone by the
    // time the coroutine resumes.
    engine::Ref<M_GamePlay> gpRef = M_GamePlay::Instance;
    if (!gpRef) co_return;
    M_GamePlay* gp = gpRef.get();

    m_unUsedPos.clear();
    m_unResetItemPairs.clear();
    m_usedPos.clear();
    m_resetItemPairs.clear();
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y) {
            engine::GameObject* go = gp->ItemPool[x][y].get();
            ItemManager* im = go ? go->GetComponent<ItemManager>() : nullptr;
            SquareManager* sq = gp->SquareAt(x, y);
            // Skipped cells keep their item in ItemPool and take no part, so special items and
            // candies on squares that cannot move stay in place.
            if (!im || im->ItemType != M_ItemType::Normal || !sq || !sq->CanMove) continue;
            m_unUsedPos.push_back(Vector2(static_cast<float>(x), static_cast<float>(y)));
            // Cell and entry are pushed together, so the two lists have equal length and a deal
            // uses up both. The entry holds the candy while its board cell is emptied.
            m_unResetItemPairs.push_back(ResetEntry{engine::Ref<engine::GameObject>(go), x, y});
            gp->ItemPool[x][y] = {};
        }
    unRestItems = static_cast<int>(m_unResetItemPairs.size());
    moveUpTime = 0.4f;
    holdTime = 0.3f;
    moveDownTime = 0.7f;
    co_await engine::WaitForSeconds{0.3f};
    if (!gpRef) co_return;

    const int n = static_cast<int>(m_unResetItemPairs.size());
    ResetIndex = 0;
    m_lastShuffleGaveUp = false;
    if (n > 0) {
        bool done = false;
        // Deal k takes from one pair of lists and fills the other; the pairs swap each deal.
        for (int k = 0; k <= 10 && !done; ++k) {
            // No wait separates the deals, so flights started by a rejected deal are still at
            // their end-of-frame wait when this number moves on. They then see a different
            // ResetIndex and stop, and just the last deal is seen flying.
            ResetIndex = k;
            auto& cellsFrom = (k % 2 == 0) ? m_unUsedPos : m_usedPos;
            auto& entriesFrom = (k % 2 == 0) ? m_unResetItemPairs : m_resetItemPairs;
            auto& cellsTo = (k % 2 == 0) ? m_usedPos : m_unUsedPos;
            auto& entriesTo = (k % 2 == 0) ? m_resetItemPairs : m_unResetItemPairs;
            unRestItems = n;
            DealAtRandom(*this, cellsFrom, entriesFrom, cellsTo, entriesTo, k);
            unRestItems = 0;
            // A random deal is kept from a count of 3 upwards; a count of 1 or 2 leads to another
            // deal.
            if (MoveCount() > 2) done = true;
        }
        if (!done) {
            // Deal 10 filled the second pair of lists.
            std::vector<Vector2> cells = m_usedPos;
            std::vector<ResetEntry> entries = m_resetItemPairs;
            // Moving on to 11 cancels the flights of deal 10 as well, so giving up below leaves no
            // candy in the air.
            ResetIndex = 11;
            std::array<std::vector<size_t>, 6> groups;
            int chosen = -1;
            for (size_t i = 0; i < entries.size() && chosen < 0; ++i) {
                ItemManager* im =
                    entries[i].item ? entries[i].item->GetComponent<ItemManager>() : nullptr;
                const int c = im ? static_cast<int>(im->m_Color) : 0;
                if (c < 1 || c > 6) {
                    engine::Debug::LogError("reset: candy of colour " + std::to_string(c) +
                                            " left out of the colour groups");
                    continue;
                }
                groups[static_cast<size_t>(c - 1)].push_back(i);
                // The scan stops at the first colour to reach three, so its group holds exactly
                // three indices. Colours 1 to 6 map to groups 0 to 5.
                if (groups[static_cast<size_t>(c - 1)].size() == 3) chosen = c - 1;
            }
            std::vector<Vector2> result;
            const bool cellsFound = chosen >= 0 && FindBuiltDealCells(cells, result);
            std::vector<size_t> pick;
            if (cellsFound) {
                pick = groups[static_cast<size_t>(chosen)];
            } else if (chosen < 0 && FindBuiltDealCells(cells, result)) {
                // No colour has three movable candies, yet the cells can hold a line: the
                // commonest colour among them (the lowest on a tie) is completed with the
                // first other candies in the deal's order, recoloured. At most two candies
                // change, to a colour the board already deals; nothing else is touched.
                size_t best = 0;
                // The strict comparison keeps the lower colour on a tie: with group sizes 2, 1, 2,
                // 0, 0, 0 best stays 0, which is colour 1.
                for (size_t c = 1; c < groups.size(); ++c)
                    if (groups[c].size() > groups[best].size()) best = c;
                if (!groups[best].empty()) {
                    pick = groups[best];
                    for (size_t i = 0; i < entries.size() && pick.size() < 3; ++i) {
                        ItemManager* im = entries[i].item
                                              ? entries[i].item->GetComponent<ItemManager>()
                                              : nullptr;
                        if (!im || std::find(pick.begin(), pick.end(), i) != pick.end()) continue;
                        engine::Debug::LogWarning("reset: the candy from (" +
                                                  std::to_string(entries[i].x) + ", " +
                                                  std::to_string(entries[i].y) + ") turns colour " +
                                                  std::to_string(best + 1) + " to make a move");
                        ItemTemplates::RecolourCandy(*im, static_cast<M_ItemColor>(best + 1));
                        pick.push_back(i);
                    }
                    if (pick.size() < 3) pick.clear();
                }
            }
            if (pick.empty()) {
                // Give up: every candy back in its own cell; nothing moved on screen. No
                // placement of the movable candies can make a line here.
                engine::Debug::LogError(
                    "reset: no line of plain candies can be dealt on this board");
                // The entries still carry their starting cells, and they cover all the cells that
                // were emptied, so this overwrites the whole of deal 10.
                ResetPoses(entries);
                m_lastShuffleGaveUp = true;
                if (auto* lm = LevelRules::Instance.get()) lm->toolUseGuide();
                gp->m_gameState(M_GameState::waitToCreateNew);
                co_return;
            }
            std::vector<Vector2> restCells = cells;
            std::vector<ResetEntry> restEntries = entries;
            std::vector<Vector2> placedCells;
            std::vector<ResetEntry> placedEntries;
            std::vector<engine::Ref<engine::GameObject>> chosenItems;
            // The candies are remembered by reference, not by index, because each DealOne erases
            // an entry and shifts those behind it.
            for (size_t i : pick)
                chosenItems.push_back(entries[i].item);
            for (size_t i = 0; i < 3; ++i) {
                const auto ci = std::find(restCells.begin(), restCells.end(), result[i]);
                const auto ei =
                    std::find_if(restEntries.begin(), restEntries.end(),
                                 [&](const ResetEntry& e) { return e.item == chosenItems[i]; });
                if (ci == restCells.end() || ei == restEntries.end()) continue;
                DealOne(*this, restCells, restEntries, placedCells, placedEntries,
                        static_cast<size_t>(ci - restCells.begin()),
                        static_cast<size_t>(ei - restEntries.begin()), 11);
            }
            // The other candies fill the cells left over, including the gap in the built line.
            // Since cells and entries match in number, nothing from deal 10 remains in ItemPool.
            DealAtRandom(*this, restCells, restEntries, placedCells, placedEntries, 11);
        }
    }
    ++shuffleCount;
    if (auto* snd = LevelSounds::Instance()) snd->PlayAudio(M_Functions::M_AudioName::ResetMap);
    // With the times set above this is (0.7 + 0.4 + 0.45) * 1.1 - 0.8 = 0.905 seconds. The slowest
    // candy starts its landing, and takes its new X and Y, after about 0.3 + 0.47 * 1.1 = 0.817
    // seconds, so the board resumes after that but before the last flights have settled.
    co_await engine::WaitForSeconds{(moveDownTime + moveUpTime + 1.5f * holdTime) * 1.1f - 0.8f};
    if (!gpRef) co_return;
    gp->m_gameState(M_GameState::waitToCreateNew);
    gp->waitTime = 0;
}

// Flies one dealt candy: a rise towards the middle, a twist, then the landing in its new cell. The
// item is taken by value so the coroutine keeps its own reference across waits, and it is tested
// after each one because the candy may be destroyed meanwhile.
engine::Routine MoveEffectManager::moveForResetItem(engine::Ref<engine::GameObject> m_item, int x,
                                                    int y, float temp, float upTime, float hold,
                                                    float downTime, Vector2 finalPosition,
                                                    int m_index) {
    co_await engine::EndOfFrame{};
    if (m_index != ResetIndex || !m_item) co_return;
    const float U = UnitScale;
    const float temp2 = engine::Random::Range(0.6f, 1.4f);
    co_await engine::WaitForSeconds{engine::Random::Range(0.f, 0.3f)};
    if (!m_item) co_return;
    SetSpriteOrder(*m_item, 202);
    if (auto* im = m_item->GetComponent<ItemManager>()) im->SetSymbolLayer();
    engine::Transform& tr = m_item->transform();
    // Offsets count from the centre cell (4,4). The factors pull the candy to between 0.3 and 0.7
    // of its old distance: at x = 8 with temp2 = 1 it rises to 2 cells from the centre.
    engine::Tweens::LocalMove(
        tr, Vector3(temp2 * U * (x - 4) * 0.5f, temp2 * U * (y - 4) * 0.5f, -50), upTime * temp)
        .SetEase(engine::Ease::InQuad);
    engine::Tweens::Scale(tr, Vector3(1.5f, 1.5f, 1.5f), upTime * temp)
        .SetEase(engine::Ease::InOutBack);
    co_await engine::WaitForSeconds{upTime * 0.8f * temp};
    if (!m_item) co_return;
    engine::Tweens::PunchRotation(m_item->transform(),
                                  Vector3(0, 0, engine::Random::Range(-1.f, 1.f) * 180.f),
                                  hold * 1.5f * temp, 10, 1);
    // The landing starts 0.32 + 0.15 = 0.47 seconds after the rise, times temp, while the rise
    // lasts 0.4 times temp. The first move and scale tweens have thus ended before new ones start
    // on the same transform.
    co_await engine::WaitForSeconds{hold * 0.5f * temp};
    if (!m_item) co_return;
    const int fx = static_cast<int>(finalPosition.x), fy = static_cast<int>(finalPosition.y);
    if (M_GamePlay* gp = M_GamePlay::Instance.get(); gp && cells::InBounds(fx, fy))
        gp->ItemPool[fx][fy] = m_item;
    if (auto* im = m_item->GetComponent<ItemManager>()) {
        im->X = fx;
        im->Y = fy;
    }
    engine::Tweens::LocalMove(m_item->transform(),
                              Vector3((fx - 4) * U, (fy - 4) * U, static_cast<float>(fy - 9)),
                              upTime * temp)
        .SetEase(engine::Ease::InOutQuint);
    engine::Tweens::Scale(m_item->transform(), Vector3(1, 1, 1), upTime * temp)
        .SetEase(engine::Ease::InOutQuint);
    // The landing tweens run for upTime, 0.4, and this wait uses downTime, 0.7, so the candy has
    // settled before its drawing order drops back to 100.
    co_await engine::WaitForSeconds{downTime * temp};
    if (!m_item) co_return;
    SetSpriteOrder(*m_item, 100);
    if (auto* im = m_item->GetComponent<ItemManager>()) im->SetSymbolLayer();
    auto wobble = [] {
        return M_Functions::RandomInt(2) == 0 ? 0.f : -10.f * engine::Random::Range(1.6f, 2.4f);
    };
    const float a = wobble();
    const float b = wobble();
    engine::Tweens::PunchRotation(m_item->transform(),
                                  Vector3(a, b, m_item->transform().localEulerAngles.z),
                                  hold * 0.5f * temp, 10, 1);
}
