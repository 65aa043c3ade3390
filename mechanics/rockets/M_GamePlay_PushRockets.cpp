// Push rockets on the level controller's side: building a rocket at the level start, its path
// to the board edge, and the query that tells the blockers a pushing rocket is on a cell. The
// push itself is the rockets' mechanic (mechanics/rockets/ChargedRockets.h).
#include <algorithm>
#include <string>
#include <vector>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Transform.h"
#include "foundation/tuning/M_Functions.h"
#include "rules/LevelRules.h"
#include "rules/PushRocketInfo.h"
#include "mechanics/rockets/PushRocketManager.h"
#include "mechanics/rockets/ChargedRockets.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Worked out on the first call and kept in _vec_Forward, where zero means not known yet. An
// unknown direction is logged and leaves zero, so callers have to test for it as SetPushRocketPath
// does.
engine::Vector2Int PushRocketInfo::Vec_Forward() {
    if (_vec_Forward != engine::Vector2Int::zero()) return _vec_Forward;
    if (const auto step = cells::DirectionStep(forward))
        _vec_Forward = *step;
    else
        engine::Debug::LogError("未知的火箭方向！");
    return _vec_Forward;
}

namespace {

// The level's record itself, shared without ownership (the level data outlives the board's
// lists, and its records never move).
std::shared_ptr<PushRocketInfo> Share(PushRocketInfo& rec) {
    // Aliasing an empty shared_ptr gives a pointer with no control block: dropping the last copy
    // deletes nothing, and no copy keeps the record alive after it leaves PushRocketInfoDic.
    return std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &rec);
}

} // namespace

// ---- set-up -------------------------------------------------------------------------------------

void M_GamePlay::CreatePushRocket(M_ItemType kind, int x, int y) {
    LevelRules* lm = LevelRules::Instance.get();
    const int code = static_cast<int>(kind);
    if (!lm || code < 201 || code > 206 || !cells::InBounds(x, y)) return;
    PushRocketInfo* info = nullptr;
    for (PushRocketInfo& rec : lm->PushRocketInfoDic)
        if (rec.posX == x && rec.posY == y) {
            info = &rec;
            break;
        }
    // A rocket is built only where the level data has a record for this very cell; nothing has
    // been created yet at this return.
    if (!info) return;
    // Codes 201 to 206 take template slots 23 to 28; 203, for instance, gives 23 + 203 - 201 = 25.
    // If there is no template, a bare object is created instead and gets its components below.
    const std::size_t slot = static_cast<std::size_t>(23 + code - 201);
    const engine::Template* t = slot < m_Blocks.size() ? m_Blocks[slot] : nullptr;
    engine::Transform* board = m_transform ? m_transform : &transform();
    GameObject& go = t ? engine::Instantiate(*t, board) : GameObject::Create("PushRocket", board);
    go.transform().localPosition = Vector3((x - 4) * UnitScale, (y - 4) * UnitScale, 0);
    ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = &go;
    ItemManager* im = go.GetComponent<ItemManager>();
    if (!im) im = &go.AddComponent<ItemManager>();
    im->ItemType = kind;
    im->X = x;
    im->Y = y;
    M_Functions::SetItemLayer(&go, y);
    StoneManager* stone = go.GetComponent<StoneManager>();
    if (!stone) stone = &go.AddComponent<StoneManager>();
    stone->m_gamePlay = this;
    stone->SetStone(code, false);
    PushRocketManager* view = go.GetComponent<PushRocketManager>();
    if (!view) view = &go.AddComponent<PushRocketManager>();
    info->pushObj = &go;
    info->m_Manager = view;
    view->SetRocket(info->forward);
    view->SetNumText(info->needNum);
    // Relies on the rocket kinds and the colours being numbered in the same order: 203 gives
    // colour value 3.
    info->needColor = static_cast<M_ItemColor>(code - 200);
    SetPushRocketPath(x, y, *info);
}

// Walks from the rocket's own cell to the edge and skips Empty squares without stopping at them.
// Cells are appended, so a path that is set again needs ClearPushRocketPath first, or it lists
// them twice.
void M_GamePlay::SetPushRocketPath(int x, int y, PushRocketInfo& info) {
    const engine::Vector2Int step = info.Vec_Forward();
    // A zero step would keep the loop below on the same cell for ever.
    if (step == engine::Vector2Int::zero()) return; // no direction, no path
    for (int cx = x, cy = y; cells::InBounds(cx, cy); cx += step.x, cy += step.y) {
        const SquareManager* sq = SquareAt(cx, cy);
        if (sq && sq->SquareState != M_SquareState::Empty) info.occupyPos.push_back({cx, cy});
    }
}

void M_GamePlay::ClearPushRocketPath(PushRocketInfo& info) {
    info.occupyPos.clear();
}

// Answers with the first active rocket whose path holds the cell, even if the rocket has already
// passed it or not reached it yet, and runs action once before returning. Null means that no such
// rocket was found and action was not run.
std::shared_ptr<PushRocketInfo> M_GamePlay::PushRocketAction(int x, int y,
                                                             const engine::Callback& action) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !lm->isMod_PushRocket || lm->PushRocketInfoDic.empty()) return nullptr;
    const LevelCell cell{x, y};
    for (PushRocketInfo& rec : lm->PushRocketInfoDic) {
        if (!rec.pushObj || !rec.isActive) continue;
        if (std::find(rec.occupyPos.begin(), rec.occupyPos.end(), cell) == rec.occupyPos.end())
            continue;
        if (action) action();
        return Share(rec);
    }
    return nullptr;
}

// ---- the push (the mechanic's) -----------------------------------------------------------------

engine::Routine M_GamePlay::PushRocketPushing() {
    return FindMechanic<ChargedRockets>()->PushRocketPushing(*this);
}
