// Cookie clowns on the level controller's side: the flight of the ready clowns at the end of a
// turn, and the drops into the cells they leave.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "mechanics/cookieclown/ClownFlights.h"
#include "rules/LevelRules.h"

using engine::GameObject;
using engine::Vector3;

bool M_GamePlay::CookieClownFlight() {
    ClownFlights* flights = FindMechanic<ClownFlights>();
    assert(flights);
    // Set before anything is tested, so a check in which no clown can fly also counts for this
    // turn.
    flights->isCookieClownFlyChecked = true;
    auto& FlyClowns = flights->FlyClowns;
    FlyClowns.clear();
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return false;
    // Backwards, so that erasing a dead entry does not shift the ones still to be visited.
    for (int i = static_cast<int>(CookieClowns.size()) - 1; i >= 0; --i) {
        ItemManager* c = CookieClowns[static_cast<std::size_t>(i)].get();
        if (!c) {
            CookieClowns.erase(CookieClowns.begin() + i);
            continue;
        }
        const SquareManager* sq = SquareAt(c->X, c->Y);
        if (c->IsCookieClownReadyFly() && sq && sq->CanMove)
            FlyClowns.push_back(CookieClowns[static_cast<std::size_t>(i)]);
    }
    // Lowest first (stable insertion sort by world y).
    for (std::size_t i = 1; i < FlyClowns.size(); ++i) {
        auto key = FlyClowns[i];
        const float ky = key->transform().position().y;
        std::size_t j = i;
        while (j > 0 && FlyClowns[j - 1]->transform().position().y > ky) {
            FlyClowns[j] = FlyClowns[j - 1];
            --j;
        }
        FlyClowns[j] = key;
    }
    auto flies = [&FlyClowns](const ItemManager* im) {
        for (const auto& f : FlyClowns)
            if (f.get() == im) return true;
        return false;
    };
    engine::PooledVector<engine::Ref<GameObject>> droppers;
    engine::PooledVector<Segment> paths;
    // Highest clown first, for two reasons. A clown that finds no item to drop is erased before
    // the one below asks whether it flies, and an item's path is listed from top to bottom. With
    // clowns at rows 2 and 3 and an item at row 4, the upper clown starts the item's path with row
    // 3; the lower one looks past the flying clown, finds the same item and adds row 2.
    for (int k = static_cast<int>(FlyClowns.size()) - 1; k >= 0; --k) {
        ItemManager* c = FlyClowns[static_cast<std::size_t>(k)].get();
        const int x = c->X, y = c->Y;
        const int top =
            (x >= 0 && x < cells::kSize) ? lm->ColumnTopLine[static_cast<std::size_t>(x)] : -1;
        bool found = false;
        for (int row = y; row < top; ++row) {
            const SquareManager* sq = SquareAt(x, row + 1);
            if (!sq || !sq->CanMove) break;
            ItemManager* above = ItemAt(x, row + 1);
            if (!above) continue;
            if (above->ItemType == M_ItemType::CookieClown) {
                if (flies(above)) continue; // a flying clown above: the walk goes on
                break;
            }
            GameObject* go = &above->gameObject();
            auto it =
                std::find_if(droppers.begin(), droppers.end(),
                             [go](const engine::Ref<GameObject>& r) { return r.get() == go; });
            const Vector3 point{static_cast<float>(x), static_cast<float>(y), 0};
            if (it == droppers.end()) {
                droppers.push_back(go);
                paths.push_back({point});
            } else {
                paths[static_cast<std::size_t>(it - droppers.begin())].push_back(point);
            }
            found = true;
            break;
        }
        if (!found) FlyClowns.erase(FlyClowns.begin() + k);
    }
    // Asked at every turn's end: the line is built only when it is logged.
    if (engine::Debug::enabled())
        engine::Debug::Log("气球=> 掉落元件数：" + std::to_string(droppers.size()) + "/" +
                           std::to_string(paths.size()) + "  气球数：" +
                           std::to_string(FlyClowns.size()));
    if (paths.empty()) return false;
    // Highest first again: the clown at row 3 moves to row 4 and empties row 3, then the one at
    // row 2 takes row 3. In the other order, the upper clown would wipe out the entry the lower
    // one had just written.
    for (int k = static_cast<int>(FlyClowns.size()) - 1; k >= 0; --k) {
        engine::Ref<ItemManager> clown = FlyClowns[static_cast<std::size_t>(k)];
        ItemManager* c = clown.get();
        const int x = c->X, y = c->Y;
        c->CookieClownFly();
        if (cells::InBounds(x, y + 1)) ItemPool[x][y + 1] = &c->gameObject();
        ItemPool[x][y] = {};
        c->Y = y + 1;
        const Vector3 to = Vector3{(x - 4) * UnitScale, (y + 1 - 4) * UnitScale, 0} +
                           Vector3{0, 0, static_cast<float>(y - 8)} + M_Functions::GamePosOffsetV3;
        // ItemPool and Y already hold the new cell; only the visible move is delayed. It ends at
        // most 0.45 + 1.2 = 1.65 s from now, within the 2 s wait set below.
        Common_Expand::delayCall(
            this,
            [clown, to] {
                if (ItemManager* cc = clown.get())
                    engine::Tweens::Move(cc->transform(), to, 1.2f).SetEase(engine::Ease::InQuad);
            },
            engine::Random::Range(0.35f, 0.45f));
    }
    // Drops begin 1.1 to 1.3 s from now, when the clowns are well on their way up. droppers[i] and
    // paths[i] belong together. The lambda is mutable because the span needs a Segment it may
    // change.
    for (std::size_t i = 0; i < droppers.size(); ++i) {
        engine::Ref<GameObject> item = droppers[i];
        // A path of one segment, kept in the call's own room (a fall path list would be a
        // heap block of its own).
        Common_Expand::delayCall(
            this,
            [this, item, seg = std::move(paths[i])]() mutable {
                DropItemDown2(item, std::span<Segment>(&seg, 1), 0);
            },
            engine::Random::Range(1.1f, 1.3f));
    }
    engine::Debug::LogError("waitTime = 2f");
    // Holds the turn while clowns and items move; returning true makes ClownFlights answer Wait.
    waitTime = 2;
    m_gameState(M_GameState::waitToCheck);
    return true;
}
