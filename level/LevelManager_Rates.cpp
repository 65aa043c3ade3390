// Colour rates, the easing of a struggling level and the board's random items.
//
// Sections: saved fail counts · weighted draws · colours for the board · goal colours ·
// bonus-phase and restored rates · the easing.
#include "engine/Debug.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <span>
#include <vector>

namespace {

// Float to int, to the nearest whole number with halves to the even neighbour.
int RoundHalfEven(float v) {
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back for other code. 2.5 gives 2 and 3.5 gives 4.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const int r = static_cast<int>(std::nearbyint(v));
    std::fesetround(old);
    return r;
}

bool IsColourGoal(Collections c) {
    // Goal codes 1 to 7 are colours, and code minus one is the colour's index in the rates.
    const int code = static_cast<int>(c);
    return code >= 1 && code <= 7;
}

bool Contains(std::span<const int> list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Saved fail counts

float LevelManager::GetLevelCollectionRate(int level) {
    return M_GameData::GetLevelCollectionRate(level);
}

// ---------------------------------------------------------------------------------------
// Weighted draws

int LevelManager::RandomItemIndex(bool) {
    // Walks the running sum of the rates until it passes a draw from 0 to 99. With rates 30, 20,
    // 50 and a draw of 35, the sum goes 30, then 50, and index 1 is returned. The rates must add
    // up to 100 for true percentages: a shortfall goes to index 0, and entries beyond 100 cannot
    // be reached. An entry with rate 0 is never picked.
    const int r = M_Functions::RandomInt(100);
    int sum = 0;
    for (std::size_t i = 0; i < ItemRates.size(); ++i) {
        sum += ItemRates[i];
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

const engine::Template* LevelManager::RandomItem(bool isCheckIndex) {
    return CertainItem(RandomItemIndex(isCheckIndex));
}

// Draws among the first six rates alone, against their own sum, so they need not add up to 100.
// With 20, 0, 20, 0, 0, 0 the draw is out of 40, and 25 gives index 2. The result is an index from
// 0, one below the matching M_ItemColor. If all six are zero it returns 0.
int LevelManager::RandomItemColor() {
    int s = 0;
    for (std::size_t i = 0; i < 6; ++i)
        s += ItemRates[i];
    if (s <= 0) return 0;
    const int r = M_Functions::RandomInt(s);
    int sum = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        sum += ItemRates[i];
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

// Gives the candy template for an index. A bad index or an empty entry is logged and returns null,
// which RandomItem passes straight on to its caller.
const engine::Template* LevelManager::CertainItem(int n) {
    if (n < 0 || n >= static_cast<int>(m_Items.size()) || !m_Items[static_cast<std::size_t>(n)]) {
        engine::Debug::LogError("no candy template " + std::to_string(n));
        return nullptr;
    }
    return m_Items[static_cast<std::size_t>(n)];
}

int LevelManager::GetDeriveItemID() {
    // An empty table returns 0 silently, while a table whose first row lacks the total weight is
    // logged as a configuration error.
    if (DeriveItemRates.empty() || DeriveItemRates[0].empty()) {
        if (!DeriveItemRates.empty()) engine::Debug::LogError("衍生盒配置错误：没有总权重");
        return 0;
    }
    // Row 0 holds the total weight, and each later row holds an id and its weight. With total 10
    // and rows {5, 3} and {8, 7}, a draw of 4 becomes 1 after the first row and -6 after the
    // second, so 8 is returned. If the weights fall short of the total, the remaining draws return
    // 0.
    const int total = DeriveItemRates[0][0];
    if (total <= 0) return 0;
    int r = M_Functions::RandomInt(total);
    for (std::size_t i = 1; i < DeriveItemRates.size(); ++i) {
        const std::vector<int>& entry = DeriveItemRates[i];
        if (entry.size() < 2) {
            engine::Debug::LogError("衍生盒配置错误：第" + std::to_string(i) + "项");
            return 0;
        }
        r -= entry[1];
        if (r < 0) return entry[0];
    }
    return 0;
}

// A new plain candy carries the month events' symbol while the watering window runs with its
// prize not yet taken, or while the fertilizer window runs. Outside them nothing is drawn from
// the shared random source, so games outside the windows play as before.
bool LevelManager::IsRandomItemSymbol() {
    const bool watering =
        M_GameData::GetWateringTimeLeftInSeconds() > 0 && !M_GameData::GetWateringPrize();
    if (!watering && M_GameData::GetFertilizerTimeLeftInSeconds() <= 0) return false;
    // ItemSymbolRate() works as a percentage: 15 accepts the draws 0 to 14 out of 100.
    return M_Functions::RandomInt(100) < ItemSymbolRate();
}

// ---------------------------------------------------------------------------------------
// Colours for the board

int LevelManager::ChangeItemIndex(std::span<const int> used) {
    // Finds the lowest candy number from 1 to 9 that is not in the used list and has a rate above
    // zero. Numbers start at 1, so the rate sits at k - 1. With 1 and 2 used and candy 3 at rate
    // 0, the next try is 4. A result of 100 means that none is left.
    for (int k = 1; k <= 9; ++k)
        if (std::find(used.begin(), used.end(), k) == used.end() &&
            ItemRates[static_cast<std::size_t>(k - 1)] > 0)
            return k;
    return 100;
}

// Fills six slots with the level's colours, taken from OrigRates so that easing and bonus-phase
// changes do not affect them. Each colour appears once, then a random choice of them is repeated
// to fill the remaining slots.
std::array<M_ItemColor, 6> LevelManager::checkBombColors() {
    std::array<M_ItemColor, 6> colors{};
    colors.fill(M_ItemColor::Color_Null);
    std::vector<M_ItemColor> found;
    for (int k = 0; k < 6; ++k)
        if (OrigRates[static_cast<std::size_t>(k)] > 0)
            found.push_back(static_cast<M_ItemColor>(k + 1));
    std::vector<M_ItemColor> all = found;
    const int n = static_cast<int>(found.size());
    if (n < 6) {
        std::vector<M_ItemColor> subset = found;
        // No colour is repeated more than once. With four colours two are drawn again, making six.
        // With two colours both are repeated, making four, and the last two slots stay Color_Null.
        const int keep = std::min(n, 6 - n);
        while (static_cast<int>(subset.size()) > keep) {
            const int at = M_Functions::RandomInt(static_cast<int>(subset.size()));
            subset.erase(subset.begin() + at);
        }
        all.insert(all.end(), subset.begin(), subset.end());
    }
    for (std::size_t i = 0; i < all.size() && i < 6; ++i)
        colors[i] = all[i];
    if (all.size() <= 4) engine::Debug::Log("配置颜色过少！");
    return colors;
}

// ---------------------------------------------------------------------------------------
// Goal colours

int LevelManager::checkCollectionColor(M_ItemColor m_color) {
    const int c = static_cast<int>(m_color);
    // Colour 0 never counts towards a goal. Without this test it would match a slot whose goal
    // code is 0.
    if (c == 0) return 0;
    for (int slot = 1; slot <= 3; ++slot) {
        // Slots are checked in order and the first match wins. A stone goal accepts codes 61 to 66
        // and a book goal 54 to 59, whatever the colour. The result is the slot number from 1, or
        // 0 for no match.
        const int goal = static_cast<int>(m_Collections[static_cast<std::size_t>(slot - 1)]);
        if (goal == c) return slot;
        if (goal == static_cast<int>(Collections::Stone_G) && c >= 61 && c <= 66) return slot;
        if (goal == static_cast<int>(Collections::Book_G) && c >= 54 && c <= 59) return slot;
    }
    return 0;
}

M_ItemColor LevelManager::CheckLeakColor() {
    UIHeadManager* head = m_UIHeadManager.get();
    if (!head) return M_ItemColor::Color_Null;
    const int slot = head->FindLeakCollection(false);
    if (slot < 1 || slot > 3) return M_ItemColor::Color_Null;
    // The goal's code is cast as it stands, so a goal that is not a colour comes back as its own
    // code and not as Color_Null.
    return static_cast<M_ItemColor>(m_Collections[static_cast<std::size_t>(slot - 1)]);
}

// ---------------------------------------------------------------------------------------
// Bonus-phase and restored rates

void LevelManager::SetHarvestRate() {
    // Both branches bring the first six rates to 100: 20 + 5 * 16 with the fourth colour in use, 5
    // * 20 without it. Entries from index 6 on keep their rates, but RandomItemIndex cannot reach
    // them because the sum is already 100.
    if (ItemRates[3] != 0) {
        ItemRates[3] = 20;
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u})
            ItemRates[i] = 16;
    } else {
        for (std::size_t i : {0u, 1u, 2u, 4u, 5u})
            ItemRates[i] = 20;
    }
    if (UIHeadManager* head = m_UIHeadManager.get()) head->RefreshRate();
}

void LevelManager::ResetRate() {
    // Copies the whole table back, which undoes both the easing and the bonus-phase rates.
    ItemRates = OrigRates;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->RefreshRate();
}

// ---------------------------------------------------------------------------------------
// The easing: raises the colours the unfinished goals need, after a failed try and again
// with five moves left.

void LevelManager::StartEasyMode() {
    UIHeadManager* head = m_UIHeadManager.get();
    const bool lastMoves = StepLeft < 6;
    // With six or more moves left, the easing needs an earlier failure on this level. Below six it
    // runs regardless.
    if (!lastMoves && M_GameData::GetLevelFailTime(MapCount) == 0) return;
    // Without the head every goal counts as finished, so no colour gets picked and the rates stay
    // as they are.
    auto rateOf = [&](int slot) { return head ? head->CollectRate(slot) : 1.0f; };

    // Colour indices, one per goal slot at most: short lists from the engine's block pools.
    engine::PooledVector<int> change;
    // Turns an unfinished goal slot into the rate index to raise: 7 for the dragon, code minus one
    // for a colour, else the college colour. A dragon or colour goal whose own rate is 0 also
    // falls back to the college colour.
    auto mapSlot = [&](int slot) {
        if (rateOf(slot) >= 1.0f) return;
        const Collections goal = m_Collections[static_cast<std::size_t>(slot - 1)];
        const int code = static_cast<int>(goal);
        int index = -1;
        if (goal == Collections::Item_Dragon && ItemRates[7] > 0) {
            index = 7;
        } else if (code >= 1 && code <= 7 && ItemRates[static_cast<std::size_t>(code - 1)] > 0) {
            index = code - 1;
        } else {
            index = static_cast<int>(m_CollegeCollection) - 1;
        }
        // A goal with no colour of its own in a level without a college skill has nothing
        // to raise; the slot is left out.
        if (index < 0 || index > 8) return;
        // Several slots can lead to the same college colour. Listing it twice would count its rate
        // twice in the sums below.
        if (Contains(change, index)) return;
        change.push_back(index);
        engine::Debug::Log("增加" + std::to_string(index));
    };

    float a = GetLevelCollectionRate(MapCount);
    if (lastMoves) {
        a = M_Functions::CollectionRateChange_LastStep * a;
        int least = 0;
        float lowest = 1.0f;
        // In the last moves just the least finished goal is helped. The strict comparison keeps
        // the earlier slot on a tie, and a finished goal at 1.0 is never chosen.
        for (int slot = 1; slot <= 3; ++slot) {
            if (m_Collections[static_cast<std::size_t>(slot - 1)] == Collections::NoCollection)
                continue;
            const float r = rateOf(slot);
            if (r < lowest) {
                lowest = r;
                least = slot;
            }
        }
        if (least != 0) mapSlot(least);
    } else {
        for (int slot = 1; slot <= 3; ++slot)
            mapSlot(slot);
    }
    if (change.empty()) {
        engine::Debug::Log("没有可修改目标");
        return;
    }

    int sum = 0;
    int total = 0;
    // Each scaled rate is cut down to a whole number, so a rate of 15 at factor 1.5 adds 22 to the
    // total.
    for (int i : change) {
        sum += OrigRates[static_cast<std::size_t>(i)];
        total += static_cast<int>(a * static_cast<float>(OrigRates[static_cast<std::size_t>(i)]));
    }
    // The raised colours may take at most 100 minus the rates of other unfinished colour goals.
    // Those are held at their present rates, so helping one goal does not starve another. This
    // matters mainly in the last moves, when just one goal is raised.
    int cap = 100;
    engine::PooledVector<int> held;
    for (int slot = 1; slot <= 3; ++slot) {
        const Collections goal = m_Collections[static_cast<std::size_t>(slot - 1)];
        if (!IsColourGoal(goal) || rateOf(slot) >= 1.0f) continue;
        const int index = static_cast<int>(goal) - 1;
        if (Contains(change, index) || Contains(held, index)) continue;
        cap -= ItemRates[static_cast<std::size_t>(index)];
        held.push_back(index);
    }
    if (engine::Debug::enabled()) engine::Debug::Log("允许最高概率：" + std::to_string(cap));
    // Leaves when there is no room to raise anything. It also keeps cap - sum above zero for the
    // division below.
    if (sum >= cap) return;

    // Raised colours scale by e, and the others shrink by f to make room. Take five colours at 20,
    // one of them raised with a factor of 1.5, and none held: m is 30, e is 1.5 and f is 70 / 80 =
    // 0.875.
    const int m = std::min(total, cap);
    const float e = static_cast<float>(m) / static_cast<float>(sum);
    const float f = static_cast<float>(cap - m) / static_cast<float>(cap - sum);
    int s = 0;
    for (std::size_t i = 0; i < ItemRates.size(); ++i) {
        const int idx = static_cast<int>(i);
        if (Contains(held, idx)) {
            s += OrigRates[i];
        } else {
            const float k = Contains(change, idx) ? e : f;
            // Scaling starts from OrigRates, so a second easing in the same level replaces the
            // first and does not build on it.
            ItemRates[i] = RoundHalfEven(k * static_cast<float>(OrigRates[i]));
            s += ItemRates[i];
        }
        // Rounding can miss 100, and the first raised colour takes the difference. In the example
        // above, 30 and four times 18 make 102, so it ends at 28.
        if (i + 1 == ItemRates.size() && s != 100)
            ItemRates[static_cast<std::size_t>(change[0])] += 100 - s;
    }
    if (head) head->RefreshRate();
}
