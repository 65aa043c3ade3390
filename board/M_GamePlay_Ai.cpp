// Automatic play on the board: the local automatic step, its arming and its timer in the
// playing state, and the two setters the play-data service uses.
#include <cmath>
#include <cstdio>
#include <string>

#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "match/MarchManager.h"
#include "platform/AIManager.h"

namespace {

std::string CellText(engine::Vector2 v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return buf;
}

int GridDistance(engine::Vector2 a, engine::Vector2 b) {
    if (MapManager* map = MapManager::Instance.get()) return map->checkDistanceByIndex(a, b);
    return engine::Mathf::RoundToInt(std::fabs(a.x - b.x)) +
           engine::Mathf::RoundToInt(std::fabs(a.y - b.y));
}

} // namespace

void M_GamePlay::SetTargetItem(engine::Ref<engine::GameObject> item) {
    targetItem = item;
}

void M_GamePlay::SetStepIsUse(bool value) {
    isUseStep = value;
}

void M_GamePlay::ArmAiStep(bool hasMove) {
    isAIRun = hasMove;
    if (hasMove) waitAiTime = AiTime;
}

void M_GamePlay::AiPlayStep(float dt) {
    if (!isAiLocalPlay || !isAIRun) return;
    if (m_gameState() != M_GameState::playing) return;
    waitAiTime -= dt;
    if (waitAiTime > 0) return;
    // One step per arming: the next settled board arms the step again.
    waitAiTime = AiTime;
    AiRunStep();
}

void M_GamePlay::AiRunStep() {
    MarchManager* mm = MarchManager::Instance.get();
    if (!mm) {
        isAIRun = false;
        return;
    }
    engine::Vector2 target{1, 1};
    engine::Vector2 moving{};
    // The automatic step's search does not ask the walls; a swap they refuse would be
    // answered again on every frame and the level would never end, so such an answer falls
    // back once to a search that asks them. That search's cells can hold a neighbour of the
    // target that a wall parts from it beside the one it found a swap for (both could bring
    // the colour in): from its answer only a neighbour the walls let through is taken.
    for (int pass = 0; pass < 2; ++pass) {
        target = {1, 1};
        const MarchManager::CellList& cells =
            pass == 0 ? mm->findAINextMove(target) : mm->findSwappableAIMove(target);
        if (cells.size() < 2) {
            isAIRun = false;
            return;
        }
        auto movable = [this, pass, &target](engine::Vector2 c) {
            const SquareManager* sq = SquareAt(static_cast<int>(c.x), static_cast<int>(c.y));
            return sq && sq->CanMove &&
                   (pass == 0 ||
                    CheckTwoItemsCanSwap(static_cast<int>(c.x), static_cast<int>(c.y),
                                         static_cast<int>(target.x), static_cast<int>(target.y)));
        };
        bool found = false;
        if (cells.size() == 2) {
            moving = cells[0] == target ? cells[1] : cells[0];
            found = true;
        } else {
            for (size_t i = 0; i < cells.size() && !found; ++i) {
                const engine::Vector2 c = cells[i];
                if (GridDistance(c, target) != 1 || !movable(c)) continue;
                bool nearOther = false;
                for (size_t j = 0; j < cells.size() && !nearOther; ++j)
                    nearOther = j != i && GridDistance(c, cells[j]) == 1;
                if (nearOther) continue;
                if (cells.size() == 3) {
                    // The other two must stand in the target's column or both in its row.
                    bool column = true, row = true;
                    for (size_t j = 0; j < cells.size(); ++j) {
                        if (j == i) continue;
                        column = column && cells[j].x == target.x;
                        row = row && cells[j].y == target.y;
                    }
                    if (!column && !row) continue;
                }
                moving = c;
                found = true;
            }
            if (!found) {
                for (size_t i = 0; i < cells.size(); ++i)
                    engine::Debug::Log(std::to_string(i) + " start:" + CellText(cells[i]));
                // No cell passed every test: take the first movable neighbour of the target in
                // the list rather than swapping with a placeholder cell.
                for (size_t i = 0; i < cells.size() && !found; ++i) {
                    if (GridDistance(cells[i], target) == 1 && movable(cells[i])) {
                        moving = cells[i];
                        found = true;
                    }
                }
            }
            if (!found) {
                isAIRun = false;
                return;
            }
        }
        if (pass == 0 &&
            !CheckTwoItemsCanSwap(static_cast<int>(moving.x), static_cast<int>(moving.y),
                                  static_cast<int>(target.x), static_cast<int>(target.y)))
            continue;
        break;
    }
    if (engine::Debug::enabled()) {
        engine::Debug::Log("curVe2:" + CellText(moving));
        engine::Debug::Log("tarVe2:" + CellText(target));
    }
    const int mx = static_cast<int>(moving.x), my = static_cast<int>(moving.y);
    const int tx = static_cast<int>(target.x), ty = static_cast<int>(target.y);
    currentItem = cells::InBounds(mx, my) ? ItemPool[mx][my] : engine::Ref<engine::GameObject>{};
    targetItem = cells::InBounds(tx, ty) ? ItemPool[tx][ty] : engine::Ref<engine::GameObject>{};
    currentPositionByIndex = moving - engine::Vector2{4, 4};
    targetPositionByIndex = target - engine::Vector2{4, 4};
    // Only an accepted swap may count as a move; a refused one leaves isUseStep cleared.
    const bool accepted = SwapItemByIndex(currentPositionByIndex, targetPositionByIndex);
    if (accepted && AIRunConfig::IsAIRunUseStep) isUseStep = true;
}
