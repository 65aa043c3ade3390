// The level's side of the play-data recorder and the automatic play mode: reads the bound
// level's board, goals and machines as plain numbers and prepares the swaps the server's
// moves ask for (platform/AIBoardAccess.h).
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "foundation/enums/M_GameState.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "mechanics/belts/PassLine.h"
#include "mechanics/StoneManager.h"
#include "platform/AIBoardAccess.h"
#include "rules/ItemMachineInfo.h"
#include "rules/StoneMakerInfo.h"

namespace {

// Copies the bound level's board, goals and machines into integer structures and turns two cells
// into the board's pending swap. Bind has to run first: it stores the current M_GamePlay and
// LevelManager in two references, and the other calls test the one they need before using it. One
// static object registers itself with AIBoardAccess at start-up, so callers reach the level
// through that interface.
class LevelAIBoard final : public AIBoardAccess {
public:
    void Bind() override {
        board_ = M_GamePlay::Instance;
        level_ = LevelManager::Instance;
    }

    // Returns false without a board. With a board but no level manager the cells are filled and
    // the result is still true. Belts and machines are appended to their lists, so the caller has
    // to pass them in empty.
    bool Read(AIBoardInput& out) override {
        M_GamePlay* gp = board_.get();
        if (!gp) return false;
        for (int x = 0; x < cells::kSize; ++x) {
            for (int y = 0; y < cells::kSize; ++y) {
                // Cells lie column by column: (2, 3) is at 9 * 2 + 3 = 21.
                AIBoardCell& c = out.cells[static_cast<std::size_t>(9 * x + y)];
                // Clearing first keeps a piece from an earlier read out of a cell that is now
                // empty.
                c = {};
                if (const SquareManager* sq = gp->FloorPool[x][y].get()) {
                    c.square = true;
                    c.canMove = sq->CanMove;
                    c.squareState = static_cast<int>(sq->SquareState);
                    c.squareStateDown = static_cast<int>(sq->SquareState_Down);
                    c.isDoorIn = sq->isDoorIn;
                    c.isDoorOut = sq->isDoorOut;
                    c.isLock = sq->isLock;
                }
                engine::GameObject* go = gp->ItemPool[x][y].get();
                if (!go) continue;
                c.item.present = true;
                const ItemManager* item = gp->ItemAt(x, y);
                // An object without an ItemManager still counts as present, but its type and
                // colour stay at their defaults.
                if (!item) continue;
                c.item.hasItemManager = true;
                c.item.itemType = static_cast<int>(item->ItemType);
                c.item.colour = static_cast<int>(item->m_Color);
                c.item.isIcing = item->isIcing;
                if (const StoneManager* stone = go->GetComponent<StoneManager>()) {
                    c.item.bookPower = stone->BookPower;
                    c.item.spriteIndex = stone->SpriteIndex;
                    c.item.isShellOpen = stone->isShellOpen;
                    c.item.gemBoxOpen = stone->GetGemBoxState();
                }
            }
        }
        LevelManager* lm = level_.get();
        if (!lm) return true;
        const bool full[3] = {lm->isCollection1Full, lm->isCollection2Full, lm->isCollection3Full};
        UIHeadManager* head = lm->m_UIHeadManager.get();
        out.hasGoalPanel = head != nullptr;
        for (int slot = 0; slot < 3; ++slot) {
            AIBoardGoal& g = out.goals[static_cast<std::size_t>(slot)];
            g.code = static_cast<int>(lm->m_Collections[static_cast<std::size_t>(slot)]);
            g.full = full[slot];
            // Code 0 marks an unused slot. The head panel counts slots from 1, hence slot + 1.
            if (head && g.code != 0) {
                const M_Functions::LevelTarget t = head->GetLevelTarget(slot + 1);
                g.needCount = t.NeedCount;
                g.ownCount = t.OwnCount;
            }
        }
        for (const engine::Ref<PassLine>& line : lm->Level_PassLines)
            if (const PassLine* p = line.get())
                out.passLines.push_back({{engine::Mathf::RoundToInt(p->_gridPos.x),
                                          engine::Mathf::RoundToInt(p->_gridPos.y)},
                                         static_cast<int>(p->_passLineDir)});
        for (const auto& maker : lm->Level_StoneMachineInfos)
            if (maker) out.stoneMakers.push_back(maker->StartPos);
        for (const ItemMachineInfo& m : lm->Level_ItemMachineIfos)
            out.itemMachines.push_back({m.PosX, m.PosY});
        return true;
    }

    int CollectionSlot(int colour) override {
        LevelManager* lm = level_.get();
        return lm ? lm->checkCollectionColor(static_cast<M_ItemColor>(colour)) : 0;
    }

    bool IsPlaying() override {
        const M_GamePlay* gp = board_.get();
        return gp && gp->m_gameState() == M_GameState::playing;
    }

    bool PrepareSwap(engine::Vector2Int touched, engine::Vector2Int other) override {
        M_GamePlay* gp = board_.get();
        // Both cells are checked before anything is written, so a refused swap leaves the board's
        // current pair as it was and the pools are not indexed out of range.
        if (!gp || !cells::InBounds(touched.x, touched.y) || !cells::InBounds(other.x, other.y))
            return false;
        gp->currentItem = gp->ItemPool[touched.x][touched.y];
        gp->targetItem = gp->ItemPool[other.x][other.y];
        // Pieces are picked by index, but the two positions are stored relative to the middle
        // cell.
        gp->currentPositionByIndex = Centred(touched);
        gp->targetPositionByIndex = Centred(other);
        return true;
    }

    void SetUseStep(bool value) override {
        if (M_GamePlay* gp = board_.get()) gp->isUseStep = value;
    }

private:
    // Shifts 0..8 to -4..4: cell (0, 8) becomes (-4, 4) and cell (4, 4) becomes (0, 0).
    static engine::Vector2 Centred(engine::Vector2Int c) {
        return {static_cast<float>(c.x - 4), static_cast<float>(c.y - 4)};
    }

    engine::Ref<M_GamePlay> board_;
    engine::Ref<LevelManager> level_;
};

LevelAIBoard levelBoard;
// Its initialiser exists for the registration. It must stay below levelBoard, because objects in
// one source file are initialised in order of definition.
[[maybe_unused]] const bool kRegistered = [] {
    AIBoardAccess::Register(&levelBoard);
    return true;
}();

} // namespace
