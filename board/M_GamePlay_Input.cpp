// Touch input and swapping: the candy's touch component, the press and drag, the swap with
// its trial match and exchange animations, the per-swap reset of the turn, the collect-exit
// test, the move search's swap test and the start colours without ready runs.
//
// Sections: 1. touch component  2. press and drag  3. swap  4. exchange animations
//           5. per-swap reset and tests  6. start colours
#include <cmath>
#include <string>

#include "board/AnimationPlay.h"
#include "board/BoardSignals.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Glb.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/CrossWallBlockManager.h"
#include "rules/ItemMachineInfo.h"
#include "mechanics/ItemMachineManager.h"
#include "mechanics/belts/ConveyorBelts.h"
#include "mechanics/jelly/JellySpread.h"
#include "mechanics/pudding/PuddingMakers.h"
#include "mechanics/stonemaker/StoneMakers.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- 1. touch component ------------------------------------------------------------------------

void AnimationPlay::Start() {
    m_tranform = &transform();
    m_levelManager = LevelRules::Instance;
}

// The candy is the parent of the object that carries this component. Without a parent the result
// is null, and Press and Release then return without touching the board.
GameObject* AnimationPlay::Item() const {
    engine::Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// The comparisons are strict, so a point exactly on an edge of the guide rectangle counts as
// inside. With no level rules or no running guide nothing is outside. The cached reference is
// preferred, and the shared instance is asked when the cache is empty.
bool AnimationPlay::OutsideGuideRect(Vector2 p) const {
    const LevelRules* lm = m_levelManager ? m_levelManager.get() : LevelRules::Instance.get();
    if (!lm || !lm->isGuiding) return false;
    return p.x < lm->ActivePosMin_Guide.x || p.x > lm->ActivePosMax_Guide.x ||
           p.y < lm->ActivePosMin_Guide.y || p.y > lm->ActivePosMax_Guide.y;
}

// Tests the candy's own local position, not the pointer, against the guide rectangle, and hands
// the same position to ClickItem.
void AnimationPlay::Press() {
    GameObject* item = Item();
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!item || !gp) return;
    const Vector3 lp = item->transform().localPosition;
    const Vector2 p{lp.x, lp.y};
    if (OutsideGuideRect(p)) return;
    const M_GameState s = gp->m_gameState();
    // A press in waitToOpenExtend reaches ClickItem too, but ChooseItem only accepts the playing
    // state, so the chosen candy stays as it was.
    if (s == M_GameState::playing || s == M_GameState::waitToOpenExtend) {
        gp->ClickItem(item, p);
        return;
    }
    engine::Debug::LogWarning("状态锁 : " + EnumName(s));
    // The first refused press only records the time; a second one within 1 s is reported.
    if (Common_Expand::isTimeLock("SwapFail_StateLock", 1.0f))
        Aux_PlatformAndroid::umengEvent_Count("SwapFail_ClickFail_StateLock");
}

void AnimationPlay::Release() {
    GameObject* item = Item();
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!item || !gp) return;
    const Vector3 lp = item->transform().localPosition;
    if (OutsideGuideRect({lp.x, lp.y})) return;
    const M_GameState s = gp->m_gameState();
    // In useTools the release is forwarded although ClickItem ignores a press in that state, so on
    // this path a tool is driven by the release alone.
    if (s == M_GameState::playing || s == M_GameState::useTools) gp->ClickUp(item);
}

// ---- 2. press and drag -------------------------------------------------------------------------

void M_GamePlay::ClickItem(GameObject* itemClicked, Vector2 itemPosition) {
    if (m_gameState() == M_GameState::useTools) return;
    lastPosition = itemPosition;
    // Forgetting the start point makes GetInput take the next pointer position on the board as the
    // drag's origin. Otherwise the slide would be measured from the previous press.
    StartPos = M_Functions::Pos_Unavailable;
    isClick = true;
    ChooseItem(itemClicked, itemPosition);
    stopHintAnimation();
}

// Records the candy in two coordinate systems. The index is counted from the centre cell: a local
// x of 2 * UnitScale gives index 2, which becomes column 6 of ItemPool once 4 is added.
void M_GamePlay::ChooseItem(GameObject* item, Vector2 position) {
    if (m_gameState() != M_GameState::playing) return;
    currentItem = item;
    currentPositionByIndex = {
        static_cast<float>(engine::Mathf::RoundToInt(position.x / UnitScale)),
        static_cast<float>(engine::Mathf::RoundToInt(position.y / UnitScale))};
    // The offset brings the board position into the space of PointerWorld, because GetInput
    // measures the distance between the two.
    currentPositionByPexil = position + M_Functions::GamePosOffset;
}

namespace {
Vector2 PointerWorld() {
    const Vector3 screen = engine::Input::mousePosition();
    if (engine::Camera* cam = engine::Camera::main()) {
        const Vector3 w = cam->ScreenToWorldPoint(screen);
        return {w.x, w.y};
    }
    return {screen.x, screen.y};
}

// Truncates before taking the sign, so a difference smaller than one unit gives 0: 0.8 gives 0 and
// -3.2 gives -1. A result of 0 leaves the target on the source cell, which SwapItemByIndex refuses
// as not neighbouring.
float SignOfWhole(float d) {
    const float whole = std::trunc(d);
    return whole > 0 ? 1.0f : (whole < 0 ? -1.0f : 0.0f);
}
} // namespace

// One step of a drag. ClickItem arms it through isClick, the first position on the board becomes
// StartPos, and later steps compare the pointer with that origin until a direction is clear.
// SwapItemByIndex clears isClick, so one press leads to at most one swap that gets past the
// neighbour check.
void M_GamePlay::GetInput() {
    touchSpeed = Vector3{engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"), 0};
    if (touchSpeed.magnitude() > 0) isSlide = true;
    if (!engine::Input::GetMouseButton(0)) {
        CleanMoveEffect(0);
        return;
    }
    const Vector2 p = PointerWorld();
    lastPosition = p;
    // The marker appears only while the pointer is within half a cell of the chosen candy, and
    // moveEffect being set keeps a second one from being spawned.
    if (!moveEffect && currentItem &&
        Vector2::Distance(p, currentPositionByPexil) <= UnitScale * 0.5f) {
        PoolMaster& pm = PoolMaster::GetInstance();
        if (engine::Transform* fx = pm.SpawnItem(
                PoolType::ItemMoveEffect,
                Vector3{currentPositionByPexil.x, currentPositionByPexil.y, 0}, Vector3{})) {
            moveEffect = &fx->gameObject();
            pm.SetFollowTarget(fx, &currentItem->transform(), false);
        }
    }
    if (!isClick) {
        engine::Debug::Log("非点击");
        return;
    }
    // Leaving the board drops the origin, so a pointer that comes back starts measuring from where
    // it re-entered.
    if (checkEdgeByPixel(p)) {
        StartPos = M_Functions::Pos_Unavailable;
        return;
    }
    if (StartPos == M_Functions::Pos_Unavailable) {
        StartPos = p;
        return;
    }
    const float dx = std::fabs(p.x - StartPos.x), dy = std::fabs(p.y - StartPos.y);
    Vector2 dir{};
    bool hasDir = false;
    // The horizontal direction needs dx strictly greater than dy. When both pass SlideUnit and are
    // equal, the second branch makes the move vertical.
    if (dx > SlideUnit && dx > dy) {
        dir = {SignOfWhole(p.x - StartPos.x), 0};
        hasDir = true;
    } else if (dy > SlideUnit) {
        dir = {0, SignOfWhole(p.y - StartPos.y)};
        hasDir = true;
    }
    if (hasDir) {
        targetPositionByIndex = currentPositionByIndex + dir;
        targetPositionByPexil = targetPositionByIndex * UnitScale;
        if (checkEdgeByIndex(targetPositionByIndex)) {
            // The time lock keeps a pointer that stays beyond the edge from being counted at every
            // step. isClick and StartPos are left alone here, so the same drag can still turn into
            // a valid swap.
            if (!Common_Expand::isTimeLock("SwapFail_OutOffEdge", 0.1f))
                Aux_PlatformAndroid::umengEvent_Count("SwapFail_OutOffEdge");
        } else {
            // Centred indices run from -4 to 4 and the grid from 0 to 8, hence the shift by 4
            // before rounding.
            const int tx = engine::Mathf::RoundToInt(targetPositionByIndex.x + 4);
            const int ty = engine::Mathf::RoundToInt(targetPositionByIndex.y + 4);
            targetItem = cells::InBounds(tx, ty) ? ItemPool[tx][ty] : engine::Ref<GameObject>{};
            // Only a kept swap leaves a move to count for the check that follows.
            if (SwapItemByIndex(currentPositionByIndex, targetPositionByIndex)) isUseStep = true;
        }
    } else {
        // Moving more than a tenth of SlideUnit without reaching a direction only marks the slide.
        // If a later step finds the pointer back near its origin with the mark still set and no
        // swap made, the slide is counted as too short, and both flags are cleared for the next
        // one.
        if (isSlide && (dy > SlideUnit * 0.1f || dx > SlideUnit * 0.1f)) {
            isSlideInMap = true;
        } else {
            if (isSlideInMap && !isSwapSuccess &&
                !Common_Expand::isTimeLock("SwapFail_SlideShort", 0.5f))
                Aux_PlatformAndroid::umengEvent_Count("SwapFail_SlideShort");
            isSlideInMap = false;
            isSwapSuccess = false;
        }
    }
    CleanMoveEffect(0.25f);
}

// Gives the marker back to the pool, at once or after a delay. The member is emptied immediately
// while the callback keeps its own reference, so a marker spawned during the delay is not
// despawned by the older call.
void M_GamePlay::CleanMoveEffect(float time) {
    if (!moveEffect) return;
    engine::Ref<GameObject> fx = moveEffect;
    auto giveBack = [fx] {
        if (GameObject* go = fx.get()) PoolMaster::GetInstance().DespawnItem(&go->transform());
    };
    if (time <= 0) {
        giveBack();
    } else {
        Common_Expand::delayCall(this, giveBack, time);
    }
    moveEffect = {};
}

// ---- 3. swap -----------------------------------------------------------------------------------

bool M_GamePlay::SwapItemByIndex(Vector2 pos01, Vector2 pos02) {
    LevelRules* lm = LevelRules::Instance.get();
    // With no moves left the swap is refused before any flag, sound or grid changes.
    if (!lm || lm->StepLeft < 1) return false;
    // Cells may come from a server in automatic play: both on the board and orthogonal
    // neighbours, or the swap is refused before any grid is touched.
    const Vector2 a = pos01 + Vector2{4, 4}, b = pos02 + Vector2{4, 4};
    // Must come before the rounding, since converting a NaN or an infinity to an integer is
    // undefined.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    const int ax = engine::Mathf::RoundToInt(a.x), ay = engine::Mathf::RoundToInt(a.y);
    const int bx = engine::Mathf::RoundToInt(b.x), by = engine::Mathf::RoundToInt(b.y);
    // The sum of both distances must be exactly 1. Centred cells (0, 0) and (1, 0) become (4, 4)
    // and (5, 4) with sum 1 and pass; the same cell gives 0 and a diagonal gives 2, and both are
    // refused.
    if (!cells::InBounds(ax, ay) || !cells::InBounds(bx, by) ||
        std::abs(ax - bx) + std::abs(ay - by) != 1) {
        engine::Debug::LogWarning("swap refused: cells (" + std::to_string(ax) + ", " +
                                  std::to_string(ay) + ") and (" + std::to_string(bx) + ", " +
                                  std::to_string(by) + ") are not neighbours on the board");
        isUseStep = false;
        return false;
    }

    // The heart is marked as used by the first swap between two neighbouring cells, before it is
    // known whether it makes a match, so a swap that is undone counts as well.
    if (isFirstSwap && !M_Functions::IsTestMod()) {
        isFirstSwap = false;
        if (!M_GameData::IsLifeUnlimited()) M_GameData::setHeartUse(true);
    }
    isSwapItem = true;
    stopHintAnimation();
    BoardSignals::combosStarted().Invoke();
    soundCombo = 0;
    isReadyToEvaluateCombos = true;

    const Vector2 ca{static_cast<float>(ax), static_cast<float>(ay)};
    const Vector2 cb{static_cast<float>(bx), static_cast<float>(by)};
    // Holds the two cells in grid coordinates during the trial match. A failed trial clears the
    // list again.
    m_SortExchange = {ca, cb};
    // Ends the drag: GetInput stops at its isClick test until the next press. isSwapSuccess is set
    // here before the trial, so it means that a swap was attempted and only suppresses the
    // short-slide count.
    isClick = false;
    isSlide = false;
    isSwapSuccess = true;
    // Every move: the line is built only when it is logged.
    if (engine::Debug::enabled())
        engine::Debug::Log("Pos1:(" + std::to_string(ax) + ", " + std::to_string(ay) +
                           ")    Pos2:(" + std::to_string(bx) + ", " + std::to_string(by) + ")");

    engine::Ref<GameObject> A = ItemPool[ax][ay], B = ItemPool[bx][by];
    SquareManager* sa = SquareAt(ax, ay);
    SquareManager* sb = SquareAt(bx, by);
    // Both cells need an item and a square that lets it move, and no wall may stand between them.
    // This refusal comes before the grid is touched, so there is nothing to undo.
    if (!A || !B || !sa || !sb || !sa->CanMove || !sb->CanMove ||
        !CrossWallBlockManager::Instance().CheckTwoItemsCanSwap(ca, cb)) {
        isUseStep = false;
        return false;
    }
    const Vector2 Pa = (ca - Vector2{4, 4}) * UnitScale, Pb = (cb - Vector2{4, 4}) * UnitScale;
    ItemManager* ia = A->GetComponent<ItemManager>();
    ItemManager* ib = B->GetComponent<ItemManager>();
    m_typeCur = ia ? ia->ItemType : M_ItemType::Normal;
    m_typeTar = ib ? ib->ItemType : M_ItemType::Normal;
    // The swap's own cells and items, as a touch swap records them: a combination of two
    // specials is read from these, never from an earlier touch.
    currentItem = A;
    targetItem = B;
    currentPositionByIndex = ca - Vector2{4, 4};
    targetPositionByIndex = cb - Vector2{4, 4};
    // The trial runs on the real grid. Only the two pool entries change places; the items' own X
    // and Y and their positions on screen stay, so a failed trial is undone by the same swap once
    // more.
    std::swap(ItemPool[ax][ay], ItemPool[bx][by]);

    MarchManager* mm = MarchManager::Instance.get();
    // Cleared before the trial and read after it, so a value left by an earlier swap cannot turn
    // this one into an advance move.
    isMultyExchange = false;
    const bool match = mm && mm->checkMatch(false);
    LevelSounds* snd = LevelSounds::Instance();
    if (match) {
        ResetSomeStateBeforeCheck();
        Glb<AIManager>::Inst().SaveOperacteData(ca, cb);
        if (snd) snd->PlayAudio("Exchange", true, "fail", 0);
        ResetGameState();
        // Copied to a local because the animations start or finish later, when the member may
        // already belong to another swap.
        const bool isAdvanceMove = isMultyExchange;
        // The items' own coordinates follow the grid only once the swap is kept, and only when
        // both items have the component, so the pair never gets out of step with itself.
        if (ia && ib) {
            std::swap(ia->X, ib->X);
            std::swap(ia->Y, ib->Y);
        }
        // B starts 0.04 s late and moves for 0.08 s, arriving at 0.12 s, just before A at 0.13 s.
        Common_Expand::delayCall(
            this,
            [this, B, Pa, isAdvanceMove] { MoveToExchange(B, Pa, 0.08f, isAdvanceMove, false); },
            0.04f);
        StartCoroutine(MoveToExchange2(A, Pb, 0.13f, isAdvanceMove, false));
        if (lm->isMod_MagicBottle || lm->isMod_SpecailCollect) {
            // Each item is tested at its new cell, A at cb and B at ca. This needs the pool
            // already swapped, because CheckSpecial empties the pool entry of the cell it is
            // given.
            CheckSpecial(A.get(), cb, 0);
            CheckSpecial(B.get(), ca, 0);
        }
        m_gameState(M_GameState::waitToCheck);
        if (lm->isMod_Jelly)
            if (JellySpread* jellies = FindMechanic<JellySpread>()) jellies->isAddJelly = false;
        // An advance move waits 0.45 s, which is the length of B's half: 0.04 s delay, 0.08 s
        // exchange, 0.2 s rise and 0.13 s return.
        waitTime = isAdvanceMove ? 0.1f + 0.35f : 0.1f;
        return true;
    }

    isExhangeSuccess = false;
    if (snd) snd->PlayAudio("Exchange", true, "fail", 1);
    // Puts both pool entries back before any effect is shown, so the board is whole again on each
    // of the exits below.
    std::swap(ItemPool[ax][ay], ItemPool[bx][by]);
    // Places the effect between the cells but a little nearer to the first: 40 percent of the way
    // from A to B.
    const Vector2 at = Pa * 0.6f + Pb * 0.4f + M_Functions::GamePosOffset;
    if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
            PoolType::MultyExplosionEffect, Vector3{at.x, at.y, 0}, Vector3{})) {
        if (auto* mr = fx->gameObject().GetComponentInChildren<engine::MeshRenderer>(true))
            mr->sortingOrder = 50;
        if (auto* me = fx->gameObject().GetComponent<MultyExPlosionEffect>())
            me->setAnimation("huadong_huabudong", false);
    }
    m_SortExchange.clear();
    // Only the visual answer is skipped here; the grid is already restored.
    if (Vals::Inst()._isAiMod) return false;
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
        mem->swapFailed(A.get(), B.get());
    return false;
}

// ---- 4. exchange animations --------------------------------------------------------------------

namespace {

// Returns an offset along the axis of the swap, pointing the way the item travels. From (0, 0) to
// (100, 0) with amount 200 it gives (200, 0, 0). Points that share neither coordinate give no
// offset.
Vector3 Bounce(const Vector3& from, Vector2 to, float amount) {
    if (from.x == to.x) return {0, to.y > from.y ? amount : -amount, 0};
    if (from.y == to.y) return {to.x > from.x ? amount : -amount, 0, 0};
    return {};
}

// Raises the child named Item above pieces with a lower sorting order. A FiveMarch candy is looked
// up by its mesh renderer and the other kinds by their sprite renderer, so a wrong ItemType would
// leave the order unchanged.
void SetFrontOrder(GameObject& item) {
    engine::Transform* child = item.transform().Find("Item");
    if (!child) return;
    const ItemManager* im = item.GetComponent<ItemManager>();
    if (im && im->ItemType == M_ItemType::FiveMarch) {
        if (auto* mr = child->gameObject().GetComponent<engine::MeshRenderer>())
            mr->sortingOrder = 200;
    } else if (auto* sr = child->gameObject().GetComponent<engine::SpriteRenderer>()) {
        sr->sortingOrder = 200;
    }
}

// Parents the effect to the candy so that it moves along with it; an empty pool result is skipped.
void SpawnAt(PoolType kind, Vector3 pos, GameObject& parent) {
    if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(kind, pos, Vector3{}))
        fx->SetParent(&parent.transform(), true);
}

// The two specials rise towards each other, shrink and burst (shared by both halves).
void AdvanceBurst(M_GamePlay& gp, engine::Ref<GameObject> item, Vector2 target, Vector3 d,
                  Vector3 back) {
    // The candy can disappear between the stages, so each callback resolves the reference again
    // and ends quietly when nothing is left.
    GameObject* go = item.get();
    if (!go) return;
    SetFrontOrder(*go);
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
        mem->ShineItem(go, 1, 0.2f, gp.Curve_Shine_ItemSwap, 0);
    // Keeps the candy's current depth, so the first leg only moves it in the plane of the board.
    const Vector3 t3{target.x, target.y, go->transform().localPosition.z};
    SpawnAt(PoolType::FX_duoxiao_guang, go->transform().position(), *go);
    engine::Tweens::Scale(go->transform(), 1.5f, 0.2f);
    // The first leg overshoots the target by d in 0.2 s, the second runs to back in 0.13 s. The
    // particles start 0.08 s into the second leg and the bomb effect on arrival, 0.33 s after the
    // start.
    engine::Tweens::LocalMove(go->transform(), t3 + d, 0.2f)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([item, back] {
            GameObject* g = item.get();
            if (!g) return;
            // A FiveMarch candy keeps its size on the second leg. An item without the component is
            // shrunk like the others.
            const ItemManager* im = g->GetComponent<ItemManager>();
            if (!im || im->ItemType != M_ItemType::FiveMarch)
                engine::Tweens::Scale(g->transform(), 0.0f, 0.13f).SetEase(engine::Ease::InCubic);
            engine::Tweens::DelayedCall(0.08f, [item] {
                if (GameObject* gg = item.get())
                    SpawnAt(PoolType::FX_duoxiao_lizi, gg->transform().position(), *gg);
            });
            engine::Tweens::LocalMove(g->transform(), back, 0.13f)
                .SetEase(engine::Ease::InCubic)
                .OnComplete([item] {
                    if (GameObject* gg = item.get())
                        PoolMaster::GetInstance().SpawnItem(PoolType::FX_duoxiao_bomb,
                                                            gg->transform().position(), Vector3{});
                });
        });
}

} // namespace

// Moves the first item of the swap. The reference is taken by value because the coroutine's frame
// must still own it after each wait, and the item is looked up again each time since it may have
// died meanwhile.
engine::Routine M_GamePlay::MoveToExchange2(engine::Ref<GameObject> item, Vector2 target,
                                            float time, bool isAdvanceMove, bool) {
    GameObject* go = item.get();
    if (!go) co_return;
    ItemManager* im = go->GetComponent<ItemManager>();
    if (im) im->AnimState = M_ItemAnimState::exchange;
    Vector3 lp = go->transform().localPosition;
    // Starts the moving item at depth -100; the move then brings it to the depth of its new row.
    lp.z = -100;
    go->transform().localPosition = lp;
    const Vector3 d = Bounce(lp, target, 200);
    // The row comes from the target height: 2 * UnitScale gives row 6 and depth -3. Rows 0 to 8
    // map to depths -9 to -1.
    const int r = engine::Mathf::RoundToInt(target.y / UnitScale + 4);
    engine::Tweens::LocalMove(go->transform(),
                              Vector3{target.x, target.y, static_cast<float>(r - 9)}, time);
    // Lasts as long as the move, so its completion also marks the arrival and can start the burst.
    auto scale = engine::Tweens::Scale(go->transform(), 1.0f, time);
    scale.SetEase(Curve_SwapItem_Scale_Up);
    if (isAdvanceMove) {
        const Vector3 back{target.x, target.y, static_cast<float>(r - 9)};
        scale.OnComplete(
            [this, item, target, d, back] { AdvanceBurst(*this, item, target, d, back); });
    }
    co_await engine::WaitForSeconds{time};
    // Cleared even when the item has gone, since otherwise the board would keep reporting a
    // running swap. MoveToExchange does not clear it, as its half ends earlier.
    isSwapItem = false;
    if (ItemManager* i2 = item ? item->GetComponent<ItemManager>() : nullptr)
        i2->AnimState = M_ItemAnimState::stay;
    co_await engine::NextFrame{};
    // After an advance move the layer is left alone, because AdvanceBurst has already put the item
    // in front.
    if (!isAdvanceMove && item) M_Functions::SetItemLayer(item.get(), r);
}

void M_GamePlay::MoveToExchange(engine::Ref<GameObject> item, Vector2 target, float time,
                                bool isAdvanceMove, bool) {
    GameObject* go = item.get();
    if (!go) return;
    if (ItemManager* im = go->GetComponent<ItemManager>())
        im->AnimState = M_ItemAnimState::exchange;
    // O is where the second item stood, which is the cell the first one moves to. An advance move
    // passes it as the return point, so both halves end and burst at that same cell.
    const Vector3 O = go->transform().localPosition;
    const Vector3 d = Bounce(O, target, 40);
    auto move = engine::Tweens::LocalMove(go->transform(), Vector3{target.x, target.y, O.z}, time);
    if (isAdvanceMove)
        move.OnComplete([this, item, target, d, O] { AdvanceBurst(*this, item, target, d, O); });
    const int r = engine::Mathf::RoundToInt(target.y / UnitScale + 4);
    // Runs on its own timer beside the move. The short inner delay puts the layer change after the
    // state change, much like the frame waited for in MoveToExchange2.
    Common_Expand::delayCall(
        this,
        [this, item, isAdvanceMove, r] {
            GameObject* g = item.get();
            if (!g) return;
            if (ItemManager* im = g->GetComponent<ItemManager>())
                im->AnimState = M_ItemAnimState::stay;
            if (!isAdvanceMove)
                Common_Expand::delayCall(
                    this,
                    [item, r] {
                        if (item) M_Functions::SetItemLayer(item.get(), r);
                    },
                    0.001f);
        },
        time);
}

// ---- 5. per-swap reset and tests ---------------------------------------------------------------

void M_GamePlay::ResetGameState() {
    // Prepares the board for a new turn. SwapItemByIndex calls it only after the trial found a
    // match, so an undone swap does not start a turn.
    isExhangeSuccess = true;
    isCheckedPlaying = false;
    isCheckTags = true;
    if (MarchManager* mm = MarchManager::Instance.get()) mm->UseredTarget.clear();
    MechanicsTurnStarted();
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get()) mem->m_CleanedLocks.clear();
    // DropSpeeds is used as a ring: with three entries the index goes 0, 1, 2, 0. Only the new
    // slot is reset to the minimum speed, so the other slots keep their values. The list must hold
    // at least one entry, because the slot is written without a check.
    DropSpeedIndex =
        DropSpeedIndex + 1 >= static_cast<int>(DropSpeeds.size()) ? 0 : DropSpeedIndex + 1;
    DropSpeeds[static_cast<std::size_t>(DropSpeedIndex)] = minDropSpeed;
    LastSpeedChangeTime = engine::Time::time();
    if (LevelRules* lm = LevelRules::Instance.get()) {
        lm->NoMoreTarget = false;
        lm->isBossSkillLaunch = false;
        lm->isBatTryHurtBoss = false;
        lm->isHurtBoss = false;
        lm->isNewTurn = true;
        // A guide that waits for a swap ends here, so an undone swap leaves it running.
        if (lm->isGuiding && lm->isSwapToStopGuide) lm->GuideOver();
    }
    BoardSignals::turnStarted().Invoke(*this);
    // After the turn-started signal, as it always ran: the test also resets the rockets' marks.
    if (ConveyorBelts* belts = FindMechanic<ConveyorBelts>())
        belts->isCheckPassLine = CheckPasslineMove();
    FiveMarchIndex = 0;
}

// Clears what the makers and machines remember of the last move. It runs after a match is found
// and before ResetGameState. A machine entry or its view may be null and is passed over.
void M_GamePlay::ResetSomeStateBeforeCheck() {
    if (PuddingMakers* makers = FindMechanic<PuddingMakers>()) makers->bHasInitPudding = false;
    if (StoneMakers* makers = FindMechanic<StoneMakers>()) makers->nonActivity_StoneMaker.clear();
    for (const auto& m : Level_ItemMachines)
        if (ItemMachineManager* view = m ? m->Manager.get() : nullptr) view->NewMove();
}

// Collects an item that stands on a drop cell. It returns true only when the cell, the colour and
// the kind all qualify, and leaves the pool untouched otherwise.
bool M_GamePlay::CheckSpecial(GameObject* item, Vector2 cell, float delayTime) {
    if (!item || !checkSpecailDrop(cell)) return false;
    const ItemManager* im = item->GetComponent<ItemManager>();
    if (!im) return false;
    const int c = static_cast<int>(im->m_Color);
    const bool colourOk = c == 39 || (c >= 51 && c <= 53) || c == 100 || c == 36;
    const auto t = im->ItemType;
    const bool kindOk =
        t == M_ItemType::Specail || t == M_ItemType::CookieDog || t == M_ItemType::CookieClown;
    if (!colourOk || !kindOk) return false;
    // The delay is raised to at least 0.1 s, so the 0 passed after a swap becomes 0.1.
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get())
        mem->SpecialCollect(item, std::max(delayTime, 0.1f));
    const int x = engine::Mathf::RoundToInt(cell.x), y = engine::Mathf::RoundToInt(cell.y);
    // The pool entry is emptied at once, while the collecting is still delayed, so later reads of
    // the grid find no item there.
    if (cells::InBounds(x, y)) ItemPool[x][y] = {};
    return true;
}

// Being listed as a drop position is not enough; the walls must also let the item leave downwards.
bool M_GamePlay::checkSpecailDrop(Vector2 cell) const {
    bool listed = false;
    for (const Vector2& c : m_DropPoses)
        if (c == cell) listed = true;
    if (!listed) return false;
    return CrossWallBlockManager::Instance().CheckCanGoDown(static_cast<int>(cell.x),
                                                            static_cast<int>(cell.y));
}

// Looks only at walls and the cream-box state. An empty cell passes and CanMove is not asked, so a
// caller has to test those itself.
bool M_GamePlay::CheckTwoItemsCanSwap(int x1, int y1, int x2, int y2) const {
    if (!CrossWallBlockManager::Instance().CheckTwoItemsCanSwap(
            Vector2{static_cast<float>(x1), static_cast<float>(y1)},
            Vector2{static_cast<float>(x2), static_cast<float>(y2)}))
        return false;
    const ItemManager* a = ItemAt(x1, y1);
    const ItemManager* b = ItemAt(x2, y2);
    return !(a && a->m_IsCreamBoxState) && !(b && b->m_IsCreamBoxState);
}

// ---- 6. start colours --------------------------------------------------------------------------

bool M_GamePlay::SetItemIndex() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return false;
    // The bound is inclusive: a limit of 3 allows four fills. A restart does not clear ItemIndex,
    // so cells ahead still hold colours of the earlier pass, and the run test takes them into
    // account.
    for (int restart = 0; restart <= kMaxFillRestarts; ++restart) {
        bool redo = false;
        for (int y = 0; y < cells::kSize && !redo; ++y) {
            for (int x = 0; x < cells::kSize; ++x) {
                // The map is stored row by row with nine cells each: x 3, y 2 is entry 21. Code 0,
                // ItemNull and codes from 100 up get no start colour.
                const int code = lm->map_Upper[y * 9 + x];
                if (code == 0 || code == static_cast<int>(M_SquareState::ItemNull) || code >= 100)
                    continue;
                if (ItemPool[x][y] || IsPreLoadPos(x, y) || IsCoveredByGum(x, y)) continue;
                ItemIndex[x][y] = lm->RandomItemIndex(false) + 1;
                // Starts empty for each cell, since a colour refused at one cell may fit the next.
                std::map<int, int> used;
                if (!checkItemIndex(x, y, used)) {
                    engine::Debug::Log("重新随机！");
                    redo = true;
                    break;
                }
            }
        }
        if (!redo) return true;
    }
    // The level's colours cannot fill the board without runs: keep this fill.
    engine::Debug::LogWarning("start colours: no fill without runs after " +
                              std::to_string(kMaxFillRestarts) + " restarts");
    return false;
}

// Tells whether the cell belongs to a run of three or more. It looks two cells each way, and any
// three in a row within those five include the middle one.
bool M_GamePlay::CheckIsItemMarch(int x, int y) {
    if (!cells::InBounds(x, y)) return false;
    // The test also writes: each 42 in the cross around the cell becomes 8 before colours are
    // compared. The cell's own value is therefore read only afterwards.
    auto fix = [this](int cx, int cy) {
        if (cells::InBounds(cx, cy) && ItemIndex[cx][cy] == 42) ItemIndex[cx][cy] = 8;
    };
    for (int d = -2; d <= 2; ++d) {
        fix(x + d, y);
        fix(x, y + d);
    }
    const int v = ItemIndex[x][y];
    auto runAlong = [&](int ddx, int ddy) {
        int run = 0;
        for (int d = -2; d <= 2; ++d) {
            const int cx = x + d * ddx, cy = y + d * ddy;
            if (cells::InBounds(cx, cy) && ItemIndex[cx][cy] == v) {
                if (++run >= 3) return true;
            } else {
                run = 0;
            }
        }
        return false;
    };
    return runAlong(1, 0) || runAlong(0, 1);
}

// Gives the cell a colour that makes no run, changing a neighbour if it must. A false result makes
// SetItemIndex start the fill again.
bool M_GamePlay::checkItemIndex(int x, int y, std::map<int, int>& used) {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return false;
    int& cell = ItemIndex[x][y];
    bool allRun = false;
    while (CheckIsItemMarch(x, y)) {
        // The key is the number of colours refused so far, so the map lists them in order of
        // trial: 0, 1, 2. The level rules use it to pick a colour not yet tried.
        used[static_cast<int>(used.size())] = cell;
        const int next = lm->ChangeItemIndex(used);
        // 100 is the answer when no colour is left; it must not be stored in the cell.
        if (next == 100) {
            allRun = true;
            break;
        }
        cell = next;
    }
    if (!allRun) return true;
    // Every colour makes a run here: try changing a neighbour that shares the colour.
    for (const auto& [order, k] : used) {
        cell = k;
        // These neighbours have lower x or y, so the fill has already visited them.
        const int nb[4][2] = {{x - 1, y}, {x, y - 1}, {x - 2, y}, {x, y - 2}};
        for (const auto& n : nb) {
            const int nx = n[0], ny = n[1];
            if (!cells::InBounds(nx, ny) || ItemIndex[nx][ny] != cell) continue;
            // Example: refused colours 3 and 5, cell set to 3, left neighbour also 3. The
            // neighbour becomes 5, and this is kept only if neither of the two cells is then in a
            // run.
            for (const auto& [order2, c] : used) {
                if (c == k) continue;
                ItemIndex[nx][ny] = c;
                if (!CheckIsItemMarch(nx, ny) && !CheckIsItemMarch(x, y)) return true;
            }
            // Restores the shared colour before the next neighbour is tried, so that at most one
            // neighbour ends up changed.
            ItemIndex[nx][ny] = k;
        }
    }
    return false;
}
