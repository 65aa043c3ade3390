// Gopher holes on the level controller's side: building the holes' views, the collection
// hook of the blocker damage, and the appear-and-run cycle that the end of a turn advances.
#include <algorithm>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "mechanics/gophers/GopherCandyManager.h"
#include "mechanics/gophers/GopherHoles.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Vector3;

// A negative count means the cycle is off and stays untouched; building a hole sets it to 0. The
// wrap waits a frame so that the full value can still be read: with RefreshCount 3, a count going
// from 2 to 3 stays 3 for the rest of this frame. Wrapping at once would hide the refresh from
// ChangeGopherStateAnimation.
engine::Routine GopherModeInfo::UpdateApearCount() {
    if (ApearCount >= 0) ++ApearCount;
    co_await engine::NextFrame{};
    if (ApearCount >= RefreshCount) ApearCount = 0;
}

namespace {

// The hole's view at (x, y): the template m_Blocks[29] on the board, in the item grid.
GopherCandyManager* BuildHole(M_GamePlay& gp, M_ItemType type, int x, int y) {
    // With no template in slot 29 a bare object is made instead, and the components it lacks are
    // added below, so callers get a working hole either way.
    const engine::Template* t = gp.m_Blocks.size() > 29 ? gp.m_Blocks[29] : nullptr;
    engine::Transform* board = gp.m_transform ? gp.m_transform : &gp.transform();
    GameObject& go = t ? engine::Instantiate(*t, board) : GameObject::Create("GopherHole", board);
    // Cell 4 lies at the parent's origin: with a UnitScale of 160, x = 2 lands at -320.
    go.transform().localPosition = Vector3((x - 4) * gp.UnitScale, (y - 4) * gp.UnitScale, 0);
    // The indexes are not checked here; each caller has tested cells::InBounds before.
    gp.ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = &go;
    ItemManager* im = go.GetComponent<ItemManager>();
    if (!im) im = &go.AddComponent<ItemManager>();
    im->ItemType = type;
    im->X = x;
    im->Y = y;
    M_Functions::SetItemLayer(&go, y);
    StoneManager* stone = go.GetComponent<StoneManager>();
    if (!stone) stone = &go.AddComponent<StoneManager>();
    stone->m_gamePlay = &gp;
    stone->SetStone(static_cast<int>(type), false);
    GopherCandyManager* hole = go.GetComponent<GopherCandyManager>();
    if (!hole) hole = &go.AddComponent<GopherCandyManager>();
    hole->m_gamePlay = &gp;
    hole->Color = M_ItemColor::Color_Null;
    return hole;
}

} // namespace

// Builds a view only where the level has a record for the cell; for any other cell nothing is
// made. CreateGopherToAdd is the way to add a hole without a record.
void M_GamePlay::CreateGopher(M_ItemType kind, int x, int y) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !cells::InBounds(x, y)) return;
    GopherModeInfo& mode = lm->GopherCandyModeInfo;
    for (GopherCandyInfo& info : mode.GopherCandy) {
        if (info.ItemPos.x != x || info.ItemPos.y != y) continue;
        GopherCandyManager* hole = BuildHole(*this, kind, x, y);
        info.CurrentColor = M_ItemColor::Color_Null;
        info.GopherCandy = &hole->gameObject();
        info.m_Manager = hole;
        // Switches the cycle on, as UpdateApearCount ignores a negative count. A count already
        // running is kept.
        if (mode.ApearCount < 0) mode.ApearCount = 0;
        hole->SetApearGopher(info.IsDefual);
    }
}

void GopherHoles::PutBackHole(M_GamePlay& gp, int x, int y) {
    LevelRules* lm = LevelRules::Instance.get();
    // An occupied cell is left alone, because BuildHole would overwrite its pool entry with the
    // new hole.
    if (!lm || !cells::InBounds(x, y) || gp.ItemPool[x][y]) return;
    for (GopherCandyInfo& info : lm->GopherCandyModeInfo.GopherCandy) {
        if (info.ItemPos.x != x || info.ItemPos.y != y) continue;
        GopherCandyManager* hole = BuildHole(gp, M_ItemType::GopherBaseHole, x, y);
        info.CurrentColor = M_ItemColor::Color_Null;
        info.GopherCandy = &hole->gameObject();
        info.m_Manager = hole;
        hole->SetApearGopher(false);
        return;
    }
}

void M_GamePlay::CreateGopherToAdd(M_ItemType kind, int x, int y) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !cells::InBounds(x, y)) return;
    GopherModeInfo& mode = lm->GopherCandyModeInfo;
    // Keeps one record to a cell: a second call for the same cell builds nothing.
    if (std::any_of(mode.GopherCandy.begin(), mode.GopherCandy.end(),
                    [&](const GopherCandyInfo& i) { return i.ItemPos.x == x && i.ItemPos.y == y; }))
        return;
    GopherCandyManager* hole = BuildHole(*this, kind, x, y);
    if (mode.ApearCount < 0) mode.ApearCount = 0;
    GopherCandyInfo info;
    info.ItemPos = {x, y};
    info.GopherCandy = &hole->gameObject();
    info.m_Manager = hole;
    // Adding a record can move the others in memory, so do not call this while a loop over
    // GopherCandy holds a reference to one.
    mode.GopherCandy.push_back(info);
    hole->SetApearGopher(false);
}

// Tells whether a refresh may pick this hole: the index is valid, the view exists and nothing
// covers it. A bad index gives false.
bool M_GamePlay::IsRefreshGopher(int index) {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm || index < 0 || index >= static_cast<int>(lm->GopherCandyModeInfo.GopherCandy.size()))
        return false;
    const GopherCandyInfo& info =
        lm->GopherCandyModeInfo.GopherCandy[static_cast<std::size_t>(index)];
    GopherCandyManager* hole = info.GopherCandy ? info.m_Manager.get() : nullptr;
    return hole && hole->IsCanChangeState();
}

void M_GamePlay::GopherCheck(engine::Vector2 pos) {
    if (GopherHoles* holes = FindMechanic<GopherHoles>()) {
        BoardContext ctx = MechanicsContext();
        holes->GopherCheck(ctx, pos);
    }
}

void M_GamePlay::GopherUpdateApearCount() {
    if (LevelRules* lm = LevelRules::Instance.get())
        StartCoroutine(lm->GopherCandyModeInfo.UpdateApearCount());
}

// Steps each hole by the shared count and gathers the numbers a refresh needs. A gopher is counted
// before its hole is stepped, since the step may sink it: two gophers up, one of them covered,
// give appear 2 and notChange 1.
void M_GamePlay::GopherCandyAnimationRefresh() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    GopherModeInfo& mode = lm->GopherCandyModeInfo;
    int appear = 0, notChange = 0, active = 0;
    bool refresh = false;
    for (GopherCandyInfo& info : mode.GopherCandy) {
        GopherCandyManager* hole = info.GopherCandy ? info.m_Manager.get() : nullptr;
        if (hole) {
            if (hole->GopherState != GopherCandyManager::m_GopherState::GopherState_NoGopher) {
                ++appear;
                if (!hole->IsCanChangeState()) ++notChange;
            }
            // The |= calls the method for each hole even when refresh is already true. Writing
            // refresh || call would stop at the first true and leave the later holes unstepped.
            refresh |= hole->ChangeGopherStateAnimation(mode.ApearCount, mode.ChangeStateCount,
                                                        mode.RefreshCount);
            ++active;
        } else if (info.IsDefual) {
            // A default hole without a view is counted as a gopher that is up and cannot change,
            // so it takes one place from the number to pick.
            ++appear;
            ++notChange;
        }
    }
    if (refresh) {
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::Item_Worm_Show);
        GopherCandyRefresh(appear, notChange, active);
    }
}

// Chooses which free holes show a gopher for the next cycle. ApearGopher is the number up,
// NotChangeGopher those among them that must stay, and activeHole the number of holes with a view.
void M_GamePlay::GopherCandyRefresh(int ApearGopher, int NotChangeGopher, int activeHole) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    GopherModeInfo& mode = lm->GopherCandyModeInfo;
    auto& holes = mode.GopherCandy;
    if (holes.empty()) return;
    // Restarts the cycle on either path here, so a refresh after the last collect also gets a full
    // cycle.
    mode.ApearCount = 0;
    auto viewOf = [&](std::size_t i) -> GopherCandyManager* {
        return holes[i].GopherCandy ? holes[i].m_Manager.get() : nullptr;
    };
    bool anyView = false;
    for (std::size_t i = 0; i < holes.size() && !anyView; ++i)
        anyView = viewOf(i) != nullptr;
    if (!anyView) {
        engine::Debug::LogError("地鼠糖果没有初始化");
        return;
    }
    // Gophers that cannot change keep their places, so only the rest is picked: with no task need,
    // a maximum of 3, 2 up and 1 of them covered, need is 3 - 1 = 2.
    int need = GopherCandyManager::GetNeedGopherQantity(mode.NeedGopherQantity, ApearGopher,
                                                        mode.MaximumGopherQuantity) -
               NotChangeGopher;
    const int n = static_cast<int>(holes.size());
    // The holes picked, by index (block pools' room).
    engine::PooledVector<unsigned char> picked(holes.size(), 0);
    auto isPicked = [&](int i) { return picked[static_cast<std::size_t>(i)] != 0; };
    auto pick = [&](int i) { picked[static_cast<std::size_t>(i)] = 1; };
    // More are wanted than there are holes, so no draw is needed: each free hole is picked.
    // activeHole counts down the views still to come and ends the loop after the last one.
    if (need > activeHole) {
        for (int i = 0; i < n; ++i) {
            if (viewOf(static_cast<std::size_t>(i))) {
                if (!isPicked(i) && IsRefreshGopher(i)) pick(i);
                --activeHole;
            }
            if (activeHole < 1) break;
        }
    } else if (need >= 1) {
        // The cap is needed because covered holes are refused: with need 3, three holes and one
        // covered, a third pick never comes and the loop would not end. Repeated and refused draws
        // use up tries too, so fewer holes than wanted may be picked.
        for (int draws = 0; draws < 300 && need > 0; ++draws) {
            const int i = engine::Random::Range(0, n);
            if (isPicked(i) || !IsRefreshGopher(i)) continue;
            pick(i);
            --need;
        }
    }
    // Free holes that were not picked lose their gopher, and with need below 1 that is all of
    // them. Covered holes are passed over and keep what they have, which is why they were
    // subtracted from need.
    for (int i = 0; i < n; ++i) {
        GopherCandyManager* hole = viewOf(static_cast<std::size_t>(i));
        if (hole && hole->IsCanChangeState()) hole->SetApearGopher(isPicked(i));
    }
}
