// Chocolate machines on the level controller's side: which machines make chocolate this turn
// and how far down their line, the production that pushes what is in the way to the far end,
// clears the plain candies and fills the line from the mouth, and the pause after a hit.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "rules/LevelRules.h"
#include "rules/StoneMakerInfo.h"
#include "mechanics/stonemaker/StoneMakerManager.h"
#include "mechanics/stonemaker/StoneMakers.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using Maker = std::shared_ptr<StoneMakerInfo>;

// Compares shared pointers, so two machines with equal data still count as different.
bool Listed(std::span<const Maker> list, const Maker& m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

// Exact float comparison works because cell positions are built from whole numbers.
bool Has(std::span<const Vector2> list, Vector2 p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Gives the j-th cell of a machine's line, with j = 0 the start cell: start (2, 0) and step (0, 1)
// give (2, 3) for j = 3.
Vector2 Cell(const StoneMakerInfo& m, int j, engine::Vector2Int step) {
    return {static_cast<float>(m.StartPos.x + j * step.x),
            static_cast<float>(m.StartPos.y + j * step.y)};
}

// The board's chocolate-machine mechanic, which holds the machines' turn state.
StoneMakers& MakersOf(const M_GamePlay& gp) {
    StoneMakers* makers = gp.FindMechanic<StoneMakers>();
    assert(makers);
    return *makers;
}

// A missing square reads as 0, which none of the tests below accepts as chocolate or as a cell
// that can take it.
int Main(const SquareManager* sq) {
    return sq ? static_cast<int>(sq->SquareState) : 0;
}

bool IsChocolate(int main) {
    return main >= 2 && main <= 4; // Block1..Block3
}

} // namespace

// A missing square counts as not locked, so callers must test for the square themselves.
bool M_GamePlay::IsSquareLock(int x, int y) {
    const SquareManager* sq = SquareAt(x, y);
    if (!sq) return false;
    const int top = static_cast<int>(sq->SquareState_Top);
    return (top >= 8 && top <= 10) || sq->SquareState == M_SquareState::CocoField;
}

// The cell must be unlocked, have one of three main states, and be empty or hold a Normal item.
// CheckStoneMaker uses this to count cells and CreateStone uses it again to choose between
// clearing and pushing, so a change here affects both.
bool M_GamePlay::IsSquareCanCreateStone(int x, int y) {
    if (IsSquareLock(x, y)) return false;
    const SquareManager* sq = SquareAt(x, y);
    const int main = Main(sq);
    if (main != 1 && main != 37 && main != 70) return false;
    const ItemManager* im = ItemAt(x, y);
    return !im || im->ItemType == M_ItemType::Normal;
}

bool M_GamePlay::HaveStoneOnPos(const std::shared_ptr<StoneMakerInfo>&, Vector2 pos) {
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    return cells::InBounds(x, y) && IsChocolate(Main(SquareAt(x, y)));
}

// Walks a full board length from the start cell. Cells beyond the edge count as free of chocolate,
// so the line's real length does not matter.
bool M_GamePlay::CheckStoneMechineCanDisppear(const std::shared_ptr<StoneMakerInfo>& maker) {
    const engine::Vector2Int step = maker->Vec_Forward();
    for (int i = 0; i < cells::kSize; ++i)
        if (HaveStoneOnPos(maker, Cell(*maker, i, step))) return false;
    return true;
}

// Adds the machine's entry on first use and keeps each cell once. IsPosGenerateByStoneMaker later
// reads these records to find the machine behind a cell.
void M_GamePlay::MarkGenerateStonePos(const std::shared_ptr<StoneMakerInfo>& maker, Vector2 pos) {
    auto& cells = MakersOf(*this).stonePos_Dictionary[maker];
    if (!Has(cells, pos)) cells.push_back(pos);
}

// Not a pure query: the first machine in level order that recorded the cell is also put on the
// resting list, which makes CheckStoneMaker skip it.
bool M_GamePlay::IsPosGenerateByStoneMaker(Vector2 pos) {
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm || !lm->isMod_StoneMaker) return false;
    StoneMakers& makers = MakersOf(*this);
    for (const Maker& m : lm->Level_StoneMachineInfos) {
        auto it = makers.stonePos_Dictionary.find(m);
        if (it == makers.stonePos_Dictionary.end() || !Has(it->second, pos)) continue;
        if (!Listed(makers.nonActivity_StoneMaker, m)) makers.nonActivity_StoneMaker.push_back(m);
        return true;
    }
    return false;
}

// Tests one cell of a line for CheckStoneMaker. True means go on to the next cell; false ends the
// line, and if at least one cell was counted by then, the machine's depth is set and it joins the
// ready list.
bool M_GamePlay::checkSquareMakeStone(const std::shared_ptr<StoneMakerInfo>& m_info, Vector2 pos) {
    StoneMakers& makers = MakersOf(*this);
    StoneMakerManager* view = m_info->Manager.get();
    if (!view) return false;
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (cells::InBounds(x, y)) {
        const SquareManager* sq = SquareAt(x, y);
        if (IsChocolate(Main(sq))) return true; // chocolate is passed over
        const bool takes = IsSquareCanCreateStone(x, y);
        // A movable square that cannot take chocolate still lets the line pass but adds nothing to
        // the count; CreateStone pushes its item to the far end.
        if ((sq && sq->CanMove) || takes) {
            // Where two lines cross, the cell counts for the first machine only, so two blocks are
            // not planned for one cell.
            if (takes && !Has(makers.checkedPos_StoneMaker, pos)) {
                makers.checkedPos_StoneMaker.push_back(pos);
                view->ProductCount(view->ProductCount() + 1);
            }
            return true;
        }
    }
    if (view->ProductCount() <= 0) return false;
    const Vector2 start(static_cast<float>(m_info->StartPos.x),
                        static_cast<float>(m_info->StartPos.y));
    // The depth is the index of the last cell passed, one short of the cell that stopped the line:
    // start (4, 0) stopped at (4, 5) gives 5 - 1 = 4, so cells 0 to 4 belong to the line.
    m_info->MakeDeepth = static_cast<int>(std::lround(Vector2::Distance(start, pos))) - 1;
    if (engine::Debug::enabled())
        engine::Debug::Log("(" + std::to_string(m_info->StartPos.x) + ", " +
                           std::to_string(m_info->StartPos.y) +
                           ")-> deepth =" + std::to_string(m_info->MakeDeepth));
    makers.Level_StoneMaker_Ready.push_back(m_info);
    return false;
}

// Sorts the machines into those to remove and those ready to produce. It only collects the
// removals, since erasing from Level_StoneMachineInfos here would break the loop over it. The
// ready list is not cleared here; CreateStone empties it.
void M_GamePlay::CheckStoneMaker() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    StoneMakers& makers = MakersOf(*this);
    makers.checkedPos_StoneMaker.clear();
    makers.readyToDelete_StoneMaker.clear();
    for (const Maker& m : lm->Level_StoneMachineInfos) {
        StoneMakerManager* view = m ? m->Manager.get() : nullptr;
        if (!view) continue;
        // A machine goes only after the level's first production, once it has made chocolate
        // itself and none is left on its line.
        if (!makers.InitStoneMechine && CheckStoneMechineCanDisppear(m) && view->IsCanDelete()) {
            makers.readyToDelete_StoneMaker.push_back(m);
            continue;
        }
        if (Listed(makers.nonActivity_StoneMaker, m)) continue;
        // The line walk only adds to the count, so it must start from zero.
        view->ProductCount(0);
        const std::size_t n = makers.checkedPos_StoneMaker.size();
        const engine::Vector2Int step = m->Vec_Forward();
        // A direction outside 1 to 4 has no line; a line ends at the ninth cell at the latest
        // (the tenth is off the board whichever cell it starts on).
        if (step.x != 0 || step.y != 0)
            for (int j = 0; j <= 9 && checkSquareMakeStone(m, Cell(*m, j, step)); ++j) {
            }
        // Claims last only for a machine that became ready; otherwise the list is cut back to its
        // former length, so later machines can count those cells.
        if (!Listed(makers.Level_StoneMaker_Ready, m)) makers.checkedPos_StoneMaker.resize(n);
    }
}

// Serves the ready machines one after another. For each, a pass from the far end to the mouth
// clears plain items and packs the rest at the far end, then one block is made every S seconds for
// the cells left free. The grid is updated ahead of the pictures, and delays are set so that
// everything arrives together. The last step hands the board its next state, which ends the wait
// begun by StoneMakers::EndOfTurn.
engine::Routine M_GamePlay::CreateStone() {
    StoneMakers& makers = MakersOf(*this);
    const float S = Vals::Inst().StoneMakeSpeed;
    MoveEffectManager* mem = MoveEffectManager::Instance.get();
    engine::Transform* board = m_transform ? m_transform : &transform();
    bool hasDrop = false;
    while (!makers.Level_StoneMaker_Ready.empty()) {
        Maker m = makers.Level_StoneMaker_Ready.front();
        makers.Level_StoneMaker_Ready.erase(makers.Level_StoneMaker_Ready.begin());
        StoneMakerManager* view = m ? m->Manager.get() : nullptr;
        // A machine whose view has gone, or that has nothing to make, has already left the queue,
        // so skipping it cannot stall the loop.
        if (!view || view->ProductCount() <= 0) continue;
        // Marks the machine as having produced, which CheckStoneMaker requires before it may
        // remove it.
        view->SetCanDelete();
        const engine::Vector2Int step = m->Vec_Forward();
        const int count = view->ProductCount();
        // MakeDeepth is the last slot still free for a pushed item and shrinks with each push.
        // With depth 4, chocolate on cells 1 and 3 and plain candies elsewhere, cell 3 goes to 4
        // and cell 1 to 3. MakeDeepth ends at 2, leaving cells 0 to 2 for the three counted
        // blocks. Going from the far end keeps an unvisited item from being overwritten.
        for (int i = m->MakeDeepth; i >= 0; --i) {
            const Vector2 c = Cell(*m, i, step);
            const Vector2 end = Cell(*m, m->MakeDeepth, step);
            MarkGenerateStonePos(m, c);
            const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
            const int ex = static_cast<int>(end.x), ey = static_cast<int>(end.y);
            GameObject* item = cells::InBounds(cx, cy) ? ItemPool[cx][cy].get() : nullptr;
            if (!item) continue;
            if (IsSquareCanCreateStone(cx, cy)) {
                // A plain candy (or shell, gem box) under the new chocolate is cleared.
                ItemPool[cx][cy] = {};
                // The item has left the grid but stays visible until the chocolate reaches it, so
                // the callback keeps a Ref and copes with the object having gone.
                engine::Ref<GameObject> ref(item);
                // In the example above, with a count of 3, cells 0, 2 and 4 are cleared after 0, S
                // and 2S, in step with the advancing chocolate.
                const float delay =
                    S * static_cast<float>(std::max(0, count + i - m->MakeDeepth - 1));
                Common_Expand::delayCall(
                    this,
                    [ref, c, mem, board = engine::Ref<M_GamePlay>(this)] {
                        GameObject* go = ref.get();
                        if (!go) return;
                        const ItemManager* im = go->GetComponent<ItemManager>();
                        const int t = im ? static_cast<int>(im->ItemType) : 0;
                        M_GamePlay* gp = board.get();
                        // These types are cleared through their StoneManager, and its entry is
                        // taken out of GemBoxs so the list does not keep a cleared box.
                        if (t == 37 || t == 76 || t == 77) {
                            if (auto* s = go->GetComponent<StoneManager>()) {
                                s->ClearBlock(0);
                                if (gp) {
                                    auto& boxes = gp->GemBoxs;
                                    boxes.erase(
                                        std::remove_if(boxes.begin(), boxes.end(),
                                                       [s](const auto& r) { return r.get() == s; }),
                                        boxes.end());
                                }
                            }
                        } else if (mem) {
                            mem->removeItem(go, c, 1, false, false, false);
                        }
                        if (mem) mem->checkSquare(c);
                    },
                    delay);
                continue;
            }
            // Something that takes no chocolate (chocolate already made, a special candy...)
            // is pushed to the far end of the filled part of the line.
            ItemPool[cx][cy] = {};
            // The source slot is emptied first because source and end may be the same cell; the
            // other order would lose the item.
            ItemPool[ex][ey] = item;
            if (auto* im = item->GetComponent<ItemManager>()) {
                im->X = ex;
                im->Y = ey;
            }
            M_Functions::SetItemLayer(item, ey);
            // An item already in the last free slot needs no movement or square change, but still
            // uses up the slot below.
            if (i < m->MakeDeepth) {
                // Delay plus duration always comes to S times the count. In the example, cell 3
                // waits 2S and moves for S, while cell 1 waits S and moves for 2S, so both arrive
                // at 3S.
                const float delay = S * static_cast<float>(i + count - m->MakeDeepth);
                const float duration = S * static_cast<float>(m->MakeDeepth - i);
                // One pushed item for which CheckSpecial returns true is enough to choose the
                // refill path at the end.
                if (CheckSpecial(item, end, delay + duration)) hasDrop = true;
                engine::Ref<GameObject> ref(item);
                // Cell 4 is the centre of the board on both axes, and z follows the row: cell (6,
                // 2) lies two units right, two units down, at z = -7.
                const Vector3 to((ex - 4) * UnitScale, (ey - 4) * UnitScale,
                                 static_cast<float>(ey - 9));
                const bool portrait = m->forward == 1 || m->forward == 2;
                SquareManager* from = SquareAt(cx, cy);
                SquareManager* dest = SquareAt(ex, ey);
                // Read now, because the source square may already carry the state of a new block
                // when the delayed call runs.
                const int main = Main(from);
                Common_Expand::delayCall(
                    this,
                    [ref, to, portrait, duration, mem] {
                        if (GameObject* go = ref.get(); go && mem)
                            mem->CompressedMove(go, to, portrait, duration);
                    },
                    delay);
                if (from && dest) {
                    // Chocolate takes its square state along when the push starts; other states
                    // are copied at once.
                    if (IsChocolate(main)) {
                        engine::Ref<SquareManager> d(dest);
                        Common_Expand::delayCall(
                            this,
                            [d, main] {
                                if (SquareManager* s = d.get())
                                    s->setState_Upper(static_cast<M_SquareState>(main));
                            },
                            delay);
                    } else if (from->SquareState_Down != M_SquareState::Pudding_Mechine) {
                        // The floor moves with the item, except that a source floor of 350 leaves
                        // the target's own floor in place.
                        const M_SquareState floor = static_cast<int>(from->SquareState_Down) == 350
                                                        ? dest->SquareState_Down
                                                        : from->SquareState_Down;
                        dest->setState(from->SquareState, floor, from->SquareState_Top);
                    }
                }
            }
            --m->MakeDeepth;
            engine::Debug::Log("深度 = " + std::to_string(m->MakeDeepth));
        }
        if (engine::Debug::enabled())
            engine::Debug::Log("需要生成数量：" + std::to_string(view->ProductCount()) + " " +
                               std::to_string(m->MakeDeepth));
        // CanMake takes one off the count before the body runs, so ProductCount inside the loop is
        // the number still to come. Blocks are placed from the deepest free cell back to the
        // mouth.
        while (view->CanMake()) {
            view->DoMake();
            const engine::Template* t = m_Blocks.empty() ? nullptr : m_Blocks[0];
            const int tx = m->StartPos.x + m->MakeDeepth * step.x;
            const int ty = m->StartPos.y + m->MakeDeepth * step.y;
            if (t && cells::InBounds(tx, ty)) {
                GameObject& block = engine::Instantiate(*t, board);
                StoneManager* s = block.GetComponent<StoneManager>();
                if (!s) s = &block.AddComponent<StoneManager>();
                s->m_gamePlay = this;
                s->SetStone(m->StoneType, false);
                // Starts one cell behind the start cell, where the machine's view stands, but with
                // the z of the target row.
                block.transform().localPosition =
                    Vector3((m->StartPos.x - step.x - 4) * UnitScale,
                            (m->StartPos.y - step.y - 4) * UnitScale, static_cast<float>(ty - 9));
                engine::SpriteRenderer* sr = block.GetComponentInChildren<engine::SpriteRenderer>();
                if (sr) {
                    // Drawn one step above its later order while it fades in over 0.8 S.
                    sr->sortingOrder = 101;
                    engine::Ref<engine::SpriteRenderer> r(sr);
                    Common_Expand::delayCall(
                        this,
                        [r] {
                            if (engine::SpriteRenderer* x = r.get()) x->sortingOrder = 100;
                        },
                        0.8f * S);
                }
                MyDotweenAdd::FadeFrom(&block, 0, 0.8f * S, engine::Ease::Linear);
                block.transform().localScale = Vector3(0, 0, 0);
                engine::Tweens::Scale(block.transform(), 1.0f, 1.2f * S)
                    .SetEase(Curve_StoneMake_ItemIn_Scale)
                    .SetLink(block);
                // The block crosses MakeDeepth + 1 cells at S per cell. With three blocks, those
                // for cells 2, 1 and 0 start at 0, S and 2S and all arrive at 3S, together with
                // the pushed items.
                engine::Tweens::LocalMove(
                    block.transform(),
                    Vector3((tx - 4) * UnitScale, (ty - 4) * UnitScale, static_cast<float>(ty - 9)),
                    S * static_cast<float>(m->MakeDeepth + 1))
                    .SetEase(engine::Ease::Linear)
                    .SetLink(block);
                // The grid and the square state name the new block at once, while its picture is
                // still on the way.
                ItemPool[tx][ty] = &block;
                if (SquareManager* sq = SquareAt(tx, ty))
                    sq->setState_Upper(static_cast<M_SquareState>(m->StoneType));
                if (auto* im = block.GetComponent<ItemManager>()) {
                    im->X = tx;
                    im->Y = ty;
                }
            }
            --m->MakeDeepth;
            // Depth -1 is normal after the last block. It is an error only while blocks are still
            // due, as no cell is left for them.
            if (m->MakeDeepth >= 0 || view->ProductCount() < 1) {
                co_await engine::WaitForSeconds{S};
                // Fetched again because the view may have been destroyed during the wait.
                view = m->Manager.get();
                if (!view) break;
                view->EndEffect();
                continue;
            }
            engine::Debug::LogError("生成数量错误：deep = " + std::to_string(m->MakeDeepth) +
                                    " while count = " + std::to_string(view->ProductCount()));
            break;
        }
    }
    co_await engine::NextFrame{};
    // A pushed item flagged by CheckSpecial needs the destroy-and-refill pass; otherwise the board
    // goes straight to its check.
    if (hasDrop) {
        m_gameState(M_GameState::justWait);
        destroyAndCreatNewItems();
    } else {
        m_gameState(M_GameState::waitToCheck);
    }
}
