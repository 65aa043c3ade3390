// Push rockets: the end-of-turn push of the charged rockets and the hit on each cell of a path.
#include "mechanics/rockets/ChargedRockets.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/GoalFlights.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/PooledVector.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "match/MarchManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "mechanics/rockets/PushRocketManager.h"
#include "rules/LevelRules.h"
#include "rules/PushRocketInfo.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 CellOf(LevelCell c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y)};
}

void StopEmitting(GameObject* go) {
    if (!go) return;
    if (auto* ps = go->GetComponentInChildren<engine::ParticleSystem>(true))
        ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
}

bool IsJamCode(M_SquareState s) {
    const int c = static_cast<int>(s);
    return c >= 350 && c <= 356;
}

} // namespace

// Returning Wait hands the rest of the turn to the coroutine: PushRocketPushing later sets
// justWait and starts the refill itself. With no charged rocket nothing is started and the turn
// goes on.
StepResult ChargedRockets::EndOfTurn(BoardContext& ctx) {
    if (!ctx.rules->isMod_PushRocket) return StepResult::Next;
    const int charged = static_cast<int>(activePushRockets.size());
    engine::Debug::Log("火箭：" + std::to_string(charged));
    if (charged == 0) return StepResult::Next;
    ctx.board.m_gameState(M_GameState::waitToPush);
    ctx.board.StartCoroutine(PushRocketPushing(ctx.board));
    return StepResult::Wait;
}

// ---- the push ---------------------------------------------------------------------------------

void ChargedRockets::PushRocketHit(M_GamePlay& gp, LevelCell c, engine::Ref<GameObject> item,
                                   std::shared_ptr<PushRocketInfo> rec, float totalDelay,
                                   bool isLast) {
    const int x = c.x, y = c.y;
    const Vector2 cell = CellOf(c);
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    MarchManager* mm = MarchManager::Instance.get();
    SquareManager* sq = gp.SquareAt(x, y);
    if (!mem || !sq) return;
    // Reads the floor when called, not once at the top, so that it sees the state left by the
    // calls before it.
    auto doubleFloor = [sq] {
        return sq->SquareState_Down == M_SquareState::Cookie2 ||
               sq->SquareState_Down == M_SquareState::BoneCookie2;
    };
    GameObject* go = item.get();
    ItemManager* im = go ? go->GetComponent<ItemManager>() : nullptr;
    if (go && im) {
        const M_ItemType type = im->ItemType;
        const M_ItemColor colour = im->m_Color;
        const M_SquareState lock = sq->SquareState_Top;
        if (lock == M_SquareState::Lock1) {
            mem->removeItem(go, cell, 1, false, false, false);
            mem->checkSquare(cell);
        }
        // Cookie2 and BoneCookie2 get this checkSquare in addition to the one near the end of the
        // method, two calls in one hit.
        if (doubleFloor()) mem->checkSquare(cell);
        switch (type) {
        case M_ItemType::FiveMarch:
        case M_ItemType::CrossMarch:
        case M_ItemType::FourMarch_Row:
        case M_ItemType::FourMarch_Column:
            if (mm) {
                MarchManager::BlastPair r = mm->checkMultyExplosion(go, cell);
                // The pair is found now but goes off 0.3 s later; r is copied into the callback
                // because this call has long returned by then.
                if (!r.empty())
                    Common_Expand::delayCall(
                        &gp, [&gp, r] { gp.doMultyExplosion(r, ExplosionHold(gp)); }, 0.3f);
            }
            break;
        case M_ItemType::CocoField:
            gp.CheckCocoFieldClean(x, y);
            break;
        case M_ItemType::Normal: {
            const Vector2 at = gp.IndexToPixel(cell) + M_Functions::GamePosOffset;
            Common_Expand::delayCall(
                &gp,
                [at] {
                    goalflight::DespawnLater(
                        PoolMaster::GetInstance().SpawnItem(PoolType::PushRocket_Bomb,
                                                            Vector3(at.x, at.y, 0), Vector3{}),
                        1.5f);
                },
                0.17f);
            mem->removeItem(go, cell, 1, false, false, false);
            // A candy under a rope of two or three knots only loses a knot and stays.
            if (lock != M_SquareState::Lock2 && lock != M_SquareState::Lock3)
                gp.ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = {};
            break;
        }
        default:
            mem->TryCleanOneBlock(cell, colour, std::make_shared<cells::HandledCells>(), cell,
                                  false);
            break;
        }
    } else {
        if (doubleFloor()) mem->checkSquare(cell);
        if (sq->SquareState == M_SquareState::TataGum) {
            mem->TryCleanOneBlock(cell, M_ItemColor::Color_Null,
                                  std::make_shared<cells::HandledCells>(), cell, false);
        } else if (sq->SquareState == M_SquareState::Macaroon) {
            mem->checkCleanBlock({{cell, static_cast<int>(M_SquareState::Macaroon), 0}}, cell,
                                 false, false);
        }
    }
    mem->checkSquare(cell);
    if (GameObject* view = rec->pushObj.get()) {
        // Each hit starts a move to its own cell that lasts totalDelay, not 0.1 s. With 8 hits
        // that is 0.8 s, so the move begun by the last hit at 0.8 s ends at 1.6 s.
        engine::Tweens::LocalMove(view->transform(),
                                  Vector3((x - 4) * gp.UnitScale, (y - 4) * gp.UnitScale,
                                          view->transform().localPosition.z),
                                  totalDelay);
        if (isLast) {
            engine::Ref<PushRocketManager> manager = rec->m_Manager;
            Common_Expand::delayCall(
                &gp,
                [manager] {
                    if (!manager) return;
                    manager->AlphaGone(0.2f);
                    StopEmitting(manager->effectRun.get());
                },
                totalDelay);
        }
    }
    // From the first hit on, M_GamePlay::PushRocketAction can find this rocket by any cell of its
    // path, until PushRocketPushing clears the flag again.
    rec->isActive = true;
}

// Runs as a coroutine over many frames: each rocket is taken off the list, wound up for 0.5 s and
// its hits scheduled, then the next one starts a frame later while those hits are still landing.
// Clean-up and refill come once, after all of them. Since gp and this are used throughout, both
// have to outlive the routine.
engine::Routine ChargedRockets::PushRocketPushing(M_GamePlay& gp) {
    gp.isCheckedPlaying = true;
    struct Pushed {
        std::shared_ptr<PushRocketInfo> rec;
        engine::Ref<GameObject> view;
    };
    engine::PooledVector<Pushed> pushed;
    float totalDelay = 0.0f;
    while (!activePushRockets.empty()) {
        std::shared_ptr<PushRocketInfo> rec = activePushRockets.front();
        // Taken off before the first wait; the loop tests the list again after each rocket, so one
        // added while the routine sleeps is still pushed.
        activePushRockets.erase(activePushRockets.begin());
        if (!rec) continue;
        const int rx = rec->posX, ry = rec->posY;
        SquareManager* own = gp.SquareAt(rx, ry);
        // The rocket leaves its cell here, while its view lives on through rec->pushObj and is
        // destroyed at the end.
        if (cells::InBounds(rx, ry))
            gp.ItemPool[static_cast<std::size_t>(rx)][static_cast<std::size_t>(ry)] = {};
        // Kept before the waits: the jam test and ChangeJamSquare below work with this floor,
        // whatever happens to the square meanwhile.
        const M_SquareState floor = own ? own->SquareState_Down : M_SquareState::Normal;
        if (own) {
            own->setState_Upper(M_SquareState::Normal);
            own->setState_Top(M_SquareState::Normal);
        }
        if (PushRocketManager* view = rec->m_Manager.get()) {
            view->SetAnim("cf0", false);
            view->AnimActive();
        }
        co_await engine::WaitForSeconds{0.5f};
        // Fetched again, because the view may have been destroyed during the 0.5 s wait.
        if (PushRocketManager* view = rec->m_Manager.get()) {
            view->SetAnim("cf1", false);
            StopEmitting(view->effectStart.get());
            engine::Ref<GameObject> run = view->effectRun;
            Common_Expand::delayCall(
                &gp,
                [run] {
                    if (run) run->SetActive(true);
                },
                0.02f);
        }
        if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("ToolItem");

        // The cells it hits: up to a cross wall between two filled cells.
        // The push's working lists, from the block pools.
        const engine::PooledVector<LevelCell> path(rec->occupyPos.begin(), rec->occupyPos.end());
        const bool onJam = IsJamCode(floor);
        bool jamOpen = onJam;
        std::vector<Vector2> jamList;
        engine::PooledVector<LevelCell> hits;
        const auto& walls = CrossWallBlockManager::Instance();
        // Starts at 1, as SetPushRocketPath begins the path at the rocket's own cell and a rocket
        // does not hit itself.
        for (std::size_t i = 1; i < path.size(); ++i) {
            const LevelCell cell = path[i], prev = path[i - 1];
            // The path leaves out Empty squares, so list neighbours can be apart: from (2,4) to
            // (4,4) the x distance is 2, near is false, the jam run ends there and no wall is
            // tested.
            const bool near = std::abs(cell.x - prev.x) <= 1 && std::abs(cell.y - prev.y) <= 1;
            if (jamOpen) {
                if (near && gp.IsChangeJamSquare(CellOf(cell), floor))
                    jamList.push_back(CellOf(cell));
                else
                    jamOpen = false;
            }
            if (cells::InBounds(cell.x, cell.y) && cells::InBounds(prev.x, prev.y) &&
                gp.ItemPool[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] &&
                gp.ItemPool[static_cast<std::size_t>(prev.x)][static_cast<std::size_t>(prev.y)] &&
                near && !walls.CheckTwoItemsCanSwap(CellOf(cell), CellOf(prev)))
                break;
            hits.push_back(cell);
        }
        // One tenth of a second per hit, matching the schedule below: 5 hits land at 0.1 to 0.5 s
        // and delay is 0.5.
        const float delay = 0.1f * static_cast<float>(hits.size());
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const LevelCell cell = hits[k];
            // Compared with the end of the full path: when a wall cut the hits short, no hit
            // counts as the last one, and the running effect is stopped by the clean-up after the
            // loop instead.
            const bool isLast = !path.empty() && cell == path.back();
            // The item is fixed at launch, so the hit goes to what stood on the cell then, not to
            // something that arrives before the delay is over.
            engine::Ref<GameObject> item =
                gp.ItemPool[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
            Common_Expand::delayCall(
                &gp,
                [this, &gp, cell, item, rec, delay, isLast] {
                    PushRocketHit(gp, cell, item, rec, delay, isLast);
                },
                0.1f * static_cast<float>(k + 1));
        }
        if (!jamList.empty()) gp.ChangeJamSquare(jamList, CellOf({rx, ry}), floor, -1, false);
        pushed.push_back({rec, rec->pushObj});
        totalDelay = delay;
        co_await engine::NextFrame{};
    }
    // Has to outlast the last rocket's final hit, with 5 hits 1.0 s against 0.5 s, because the
    // delayed hits still use the records removed below.
    co_await engine::WaitForSeconds{totalDelay + 0.5f};

    LevelRules* lm = LevelRules::Instance.get();
    for (Pushed& p : pushed) {
        if (!p.view) continue;
        if (PushRocketManager* view = p.rec->m_Manager.get()) {
            StopEmitting(view->effectRun.get());
            if (view->effectStart) view->effectStart->SetActive(false);
        }
        p.rec->isActive = false;
    }
    // The records go last: the list keeps the others where they are.
    if (lm)
        for (Pushed& p : pushed) {
            PushRocketInfo* gone = p.rec.get();
            // Matched by address, not by value, so just the pushed record goes and equal-looking
            // ones stay.
            lm->PushRocketInfoDic.remove_if([gone](const PushRocketInfo& r) { return &r == gone; });
            // The pointer need not own its record (see Share in M_GamePlay_PushRockets.cpp), so it
            // is dropped as soon as the record has left the list.
            p.rec.reset();
        }
    co_await engine::WaitForSeconds{0.5f};
    for (Pushed& p : pushed)
        if (GameObject* view = p.view.get()) engine::Destroy(*view);
    // Ends the waitToPush state that EndOfTurn set, before the refill begins.
    gp.m_gameState(M_GameState::justWait);
    gp.destroyAndCreatNewItems();
}
