// Board item: identity, falling along queued paths, clips, waves, hints and the power badge.
//   creation / destruction
//   falling and landing (droping, DropItem, the frame step's path walking, portal copy)
//   touch, bump and waves
//   hints
//   picture, layer and power
#include "board/ItemManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "board/CornerManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/VectorText.h"
#include "collect/MultyExPlosionEffect_5.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/tuning/Vals.h"
#include "rules/LevelRules.h"
#include "mechanics/DragonManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// Means "no previous x" in x1. At 160 units a cell the board only reaches 640 to either side, so
// no real position comes near it.
constexpr float kNoX = 10000.f;

// Cell 4 lies at local 0: with a unit of 160, -640 gives 0, 0 gives 4 and 640 gives 8. The result
// is not clamped, so a point off the board gives an index outside 0..8.
int CellOf(float local, float unit) {
    return engine::Mathf::RoundToInt(local / unit) + 4;
}

// Without a board the cell size falls back to 160, so positions can still be converted.
float Unit() {
    auto& gp = M_GamePlay::Instance;
    return gp ? gp->UnitScale : 160.f;
}
} // namespace

// ---- creation / destruction ------------------------------------------------------------------

void ItemManager::Awake() {
    m_transform = &transform();
}

void ItemManager::BindParts() {
    m_transform = &transform();
    m_itemTransform = transform().Find("Item");
    if (m_itemTransform) {
        if (auto* anim = m_itemTransform->gameObject().GetComponent<engine::Animation>())
            animation = engine::Ref<engine::Animation>(anim);
    }
}

// Binds the parts that the item's kind needs, by the names of its children. A missing child just
// leaves its reference unset, so users of these references have to test them.
void ItemManager::Start() {
    SetCommonEffectObjState(false);
    BindParts();
    gameObject().tag = "Items";
    if (m_itemTransform) {
        const int t = static_cast<int>(ItemType);
        if (ItemType == M_ItemType::Dragon) {
            if (auto* d = m_itemTransform->Find("Dragon")) {
                m_DragonBaby = engine::Ref<engine::GameObject>(&d->gameObject());
                if (auto* dm = d->gameObject().GetComponent<DragonManager>())
                    m_DragonManager = engine::Ref<DragonManager>(dm);
            }
            if (auto* n = m_itemTransform->Find("DragonNest"))
                m_DragonNest = engine::Ref<engine::GameObject>(&n->gameObject());
            if (auto* e = m_itemTransform->Find("DragonEgg"))
                m_DragonEgg = engine::Ref<engine::GameObject>(&e->gameObject());
            RefreshDragon();
        } else if (ItemType == M_ItemType::BirdEgg) {
            if (auto* e = m_itemTransform->Find("DragonEgg"))
                m_DragonEgg = engine::Ref<engine::GameObject>(&e->gameObject());
            if (auto* d = m_itemTransform->Find("Dragon")) {
                m_DragonBaby = engine::Ref<engine::GameObject>(&d->gameObject());
                if (auto* dm = d->gameObject().GetComponent<DragonManager>())
                    m_DragonManager = engine::Ref<DragonManager>(dm);
            }
        } else if (ItemType == M_ItemType::CookieClown) {
            if (auto* sk =
                    m_itemTransform->gameObject().GetComponent<engine::SkeletonAnimation>()) {
                m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
                // The listener holds a Ref and tests it, so a clip that completes after the item
                // is gone calls nothing.
                engine::Ref<ItemManager> self(this);
                sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
                    if (self) self->State_Complete(&e);
                });
            }
        } else if (ItemType == M_ItemType::CookieDog && !m_ItemAnimation) {
            if (auto* dog = m_itemTransform->Find("Dog")) {
                if (auto* sk = dog->gameObject().GetComponent<engine::SkeletonAnimation>())
                    m_ItemAnimation = engine::Ref<engine::SkeletonAnimation>(sk);
            }
        }
        (void)t;
    }
    transform().localScale = Vector3{1, 1, 1};
    // A cell of 0, 0 doubles as "not set" and is worked out from the position. An item that really
    // stands on 0, 0 loses nothing: at -640, -640 the result is 0, 0 again.
    if (X == 0 && Y == 0) {
        const Vector3 p = transform().localPosition;
        X = CellOf(p.x, Unit());
        Y = CellOf(p.y, Unit());
    }
    hintClock_ = {};
    hintMoveClock_ = {};
    // Set last, because UpdateHints returns until it is true; no hint is timed before the clocks
    // above are reset.
    startedOnce_ = true;
}

// Takes the dying object off the two flying lists. A single erase removes the entry made by
// waitFlying, which adds an object only when it is not listed yet; the rules' list is swept for
// each match.
void ItemManager::OnDestroy() {
    auto& gp = M_GamePlay::Instance;
    if (gp) {
        auto& fly = gp->flyItems;
        auto it = std::find_if(fly.begin(), fly.end(),
                               [this](const auto& r) { return r.get() == &gameObject(); });
        if (it != fly.end()) {
            gp->gameoverWaitTime = 0.3f;
            fly.erase(it);
        }
    }
    if (auto lm = LevelRules::Instance) {
        auto& ext = lm->flyItemToExtend;
        ext.erase(std::remove_if(ext.begin(), ext.end(),
                                 [this](const auto& r) { return r.get() == &gameObject(); }),
                  ext.end());
    }
}

// ---- clips -------------------------------------------------------------------------------------

void ItemManager::PlayClip(std::string_view name, bool loop, float normalizedSpeed) {
    auto* anim = animation.get();
    if (!anim) return;
    if (auto* st = anim->GetState(name)) {
        st->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
        // The speed is written on each call, so a faster earlier play of the same clip does not
        // carry over into this one.
        if (normalizedSpeed > 0)
            st->SetNormalizedSpeed(normalizedSpeed);
        else
            st->speed = 1;
    }
    anim->CrossFade(name, 0.1f);
}

// ---- falling and landing -----------------------------------------------------------------------

void ItemManager::droping(DropSegment Path, bool isSpecail, std::function<void()> DropCallBack) {
    // The callback is stored before the path is tested, so an empty path still replaces the
    // earlier callback although it queues no fall.
    _DropCallBack = std::move(DropCallBack);
    if (Path.empty()) return;
    const float U = Unit();
    // Kept in cells, because the loop below turns the path into local units and the square lookup
    // needs the cell.
    const Vector3 first = Path.front();
    // From cells to units around the board's centre: with a unit of 160, cell (4, 8) becomes (0,
    // 640).
    for (auto& p : Path)
        p = (p - Vector3{4, 4, 0}) * U;
    // Only an item with nothing queued may jump to the portal exit here. While it still walks an
    // earlier segment, WalkPath makes that jump when the segment ends.
    if (Path_DropList.empty()) {
        auto& gp = M_GamePlay::Instance;
        if (gp) {
            if (auto* sq = gp->SquareAt(static_cast<int>(first.x), static_cast<int>(first.y));
                sq && sq->isDoorOut)
                transform().localPosition = Path.front();
        }
    }
    const Vector3 last = Path.back();
    Path_DropList.push_back(std::move(Path));
    // A resting item gets no frame step, so newly queued work has to be followed by a Wake.
    Wake();
    // The landing cell, worked out now: the call then holds no more than a function's own
    // storage and is made without the heap.
    engine::Ref<ItemManager> self(this);
    const int landX = CellOf(last.x, U), landY = CellOf(last.y, U);
    // X and Y take the landing cell 0.01 s from now, without waiting for the landing. During a
    // fall they therefore tell where the item will stand, not where its picture is; code that
    // needs the latter must use the position, as CanItemMove does.
    Common_Expand::delayCall(
        this,
        [self, landX, landY]() {
            if (!self) return;
            self->X = landX;
            self->Y = landY;
        },
        0.01f);
    CookieClownCurrentStep = CookieClownFlyStep + 1;
    const Vector3 cur = transform().localPosition;
    // The landing clip's height is measured from here. A segment queued in the middle of a fall
    // starts the measure again at the present height.
    localPosY = cur.y;
    // A segment that ends on a portal entrance may be the item's own cell: an item standing on
    // the entrance leaves by it, and its fall goes on at the exit. Only a fall that ends level
    // with or above the item anywhere else is a wrong one.
    const auto& gpNow = M_GamePlay::Instance;
    const bool throughPortal = gpNow && gpNow->CheckIsDoorIn(landX, landY);
    if (!(localPosY > last.y) && !throughPortal)
        engine::Debug::Log("错误掉落：" + VectorText(cur) + "->" + VectorText(last));
    // One flag serves the whole queue: the latest call decides whether the landing collects the
    // item.
    isCollectSpecail = isSpecail;
    _isDrop(true);
    needLuoDi = true;
    DropingOrSlip(0);
}

void ItemManager::DropingStart() {
    _isDrop(true);
    DropingOrSlip(0);
}

void ItemManager::DropingStart(int n) {
    _isDrop(true);
    DropingOrSlip(n);
}

// State 0 plays "Droping", 1 the "L" clip, 2 the "R" clip and 3 the "S" clip. Update moves between
// 0 and the slips by itself; it never chooses 3, but ends it like the others once the item stops
// moving sideways. A return to the straight fall also forgets the last x, so the sideways measure
// starts anew.
void ItemManager::DropingOrSlip(int n) {
    DropState = n;
    std::string clip = "Droping";
    if (n == 1)
        clip += "L";
    else if (n == 2)
        clip += "R";
    else if (n == 3)
        clip += "S";
    else
        x1 = kNoX;
    if (auto* anim = animation.get()) {
        // Play cuts to the idle clip at once, so the fall clip fades in from there and not from a
        // half-played clip.
        anim->Play("ItemIdle");
        PlayClip(clip, true);
    }
}

// Height is a number of whole cells, with a clip for each from 1 to 9. Other heights, such as 0
// for a fall that ends level with its start, are logged and use the clip for 1.
void ItemManager::DropItem(int Height) {
    _isDrop(false);
    resetRotation();
    resetScale();
    if (Height >= 1 && Height <= 9) {
        PlayClip("Drop" + std::to_string(Height), false, 2.5f);
    } else {
        engine::Debug::Log("drop height out of range! ->" + std::to_string(Height));
        PlayClip("Drop1", false, 2.5f);
    }
    M_Functions::SetItemLayer(&gameObject(), CellOf(transform().localPosition.y, Unit()));
}

void ItemManager::NewItemDrop() {
    _isDrop(false);
    resetRotation();
    PlayClip("NewItemDrop", false, 4.f);
    M_Functions::SetItemLayer(&gameObject(), CellOf(transform().localPosition.y, Unit()));
}

void ItemManager::DropingEnd() {
    _isDrop(false);
    resetRotation();
    NewItemDrop();
}

// Stops a fall where it is. The item keeps its present position, and since the queue is emptied,
// neither the landing clip nor the collection at the end of WalkPath follows.
void ItemManager::DropKill() {
    engine::Tweens::Kill(gameObject());
    engine::Tweens::Kill(transform());
    if (isDrop) _isDrop(false);
    Path_DropList.clear();
    resetRotation();
    if (auto* anim = animation.get()) anim->Play("ItemIdle");
}

// Turns the picture back upright over 0.12 s. The picture's angles are written only by these
// tweens and by a derive box's turn of its released candy (M_GamePlay::DeriveARandomItem, 1.2 s),
// never set directly, so a picture exactly upright (+0 in each angle) with no tween of its own
// running stays upright for the tween's whole life: a tween made later writes after it in every
// frame and outlives it, and it would only write the zeros already there. Such pictures are the
// rule (a quarter of all tweens made in play were these, and none ever turned anything). The
// tween left unmade still takes its turn in the shakes' seeds, so they move as before.
void ItemManager::resetRotation() {
    if (!m_itemTransform) return;
    const Vector3& angles = m_itemTransform->localEulerAngles;
    // Compares bits and not values, because -0 equals 0 as a float but is stored differently; a
    // picture with such an angle still gets its tween.
    const bool upright = std::bit_cast<std::uint32_t>(angles.x) == 0 &&
                         std::bit_cast<std::uint32_t>(angles.y) == 0 &&
                         std::bit_cast<std::uint32_t>(angles.z) == 0;
    if (upright && !engine::Tweens::IsTweening(*m_itemTransform)) {
        engine::Tweens::CountAsMade();
        return;
    }
    engine::Tweens::LocalRotate(*m_itemTransform, Vector3{0, 0, 0}, 0.12f);
}

// Resets the picture only. The item object's own scale, which WalkPath looks at on landing, stays
// as it is.
void ItemManager::resetScale() {
    if (m_itemTransform) m_itemTransform->localScale = Vector3{1, 1, 1};
}

// Asks the square under the present position and not the one at X, Y, which may already name the
// landing cell. With no board or no square there, the answer is no.
bool ItemManager::CanItemMove() const {
    auto& gp = M_GamePlay::Instance;
    if (!gp) return false;
    const Vector3 p = m_transform ? m_transform->localPosition : Vector3{};
    const float U = gp->UnitScale;
    auto* sq = gp->SquareAt(CellOf(p.x, U), CellOf(p.y, U));
    return sq && sq->CanMove;
}

// Fades and shrinks the copy over the given time while moving it down at the item's own speed. The
// end depends on the distance and not on the time: the copy is destroyed once it has sunk to the
// entrance offset from the tuning values.
engine::Routine ItemManager::PassDoorInEffect(engine::Ref<engine::GameObject> clone, float time) {
    if (!clone) co_return;
    clone->ForEachComponentInChildren<engine::SpriteRenderer>(
        true, [time](engine::SpriteRenderer& sr) {
            engine::Tweens::Fade(sr, 0.f, time).SetEase(engine::Ease::Linear);
        });
    engine::Tweens::Scale(clone->transform(), Vector3{0, 0, 0}, time);
    float offset = 0;
    const float limit = Vals::Inst().passDoorInfo.InPosOffset.y;
    while (true) {
        co_await engine::NextFrame{};
        // The copy may be destroyed during the wait, so it is tested again after each frame before
        // it is touched.
        if (!clone) co_return;
        // This is the item's member, which WalkPath renews while it falls, so the copy keeps pace
        // with the item.
        const float step = speed * engine::Time::deltaTime();
        Vector3 p = clone->transform().localPosition;
        p.y -= step;
        clone->transform().localPosition = p;
        offset -= step;
        if (!(offset > limit)) {
            engine::Destroy(*clone);
            co_return;
        }
    }
}

// One frame of the fall along the front segment. It picks the point to head for, moves towards it,
// and at the segment's end either goes on to the next one, through a portal if the end is an
// entrance, or lands. Update calls it only when the queue holds something.
void ItemManager::WalkPath(float dt) {
    auto& gp = M_GamePlay::Instance;
    const float U = Unit();
    auto& P = Path_DropList.front();
    // droping queues no empty segment; one found here is removed and costs a frame.
    if (P.empty()) {
        Path_DropList.erase(Path_DropList.begin());
        index = 0;
        return;
    }
    speed = gp ? gp->getDropSpeed() : 0.f;
    const int lastIdx = static_cast<int>(P.size()) - 1;
    // Keeps index within this segment, which may have fewer points than the one it was last used
    // on.
    index = std::clamp(index, 0, lastIdx);
    Vector3 pos = transform().localPosition;
    // A point counts as reached from 2 units above it downwards: for a point at y 160, a position
    // of 161.5 is enough. Only y is compared, since paths lead down, and at most one point is
    // passed in a frame.
    if (pos.y <= P[index].y + 2) index = std::clamp(index + 1, 0, lastIdx);
    // Exactly on the point there is no direction to normalise, so the move is left out.
    if (!(pos == P[index])) {
        const Vector3 dir = (P[index] - pos).normalized();
        // The step is not cut short at the point, so the item may overshoot by part of a frame's
        // move. The next frame aims at the following point, and the landing puts the item exactly
        // on the last one.
        pos = pos + dir * (speed * dt);
        transform().localPosition = pos;
    }
    // A copy, because the erase below removes the segment it comes from; P must not be used after
    // that.
    const Vector3 L = P.back();
    if (!(pos.y <= L.y + 2)) return;

    if (Path_DropList.size() > 1) {
        const int cx = CellOf(L.x, U);
        const int cy = CellOf(L.y, U);
        Path_DropList.erase(Path_DropList.begin());
        index = 0;
        // Segments that end anywhere else simply join: the next frame walks on from the present
        // position, without a landing in between.
        if (gp && gp->CheckIsDoorIn(cx, cy)) {
            // The copy sinks into the entrance while the item comes out of the exit.
            engine::GameObject& copy = engine::Instantiate(gameObject(), transform().parent());
            // Destroyed at once and not at the end of the frame, so the copy is only a picture and
            // does not act as a second item. The OnDestroy this causes looks for the copy's
            // object, so the real item's list entries stay.
            if (auto* im = copy.GetComponent<ItemManager>()) engine::DestroyImmediate(*im);
            // The copy's skeletons keep playing but report to nobody.
            for (auto* sk : copy.GetComponentsInChildren<engine::SkeletonAnimation>(true)) {
                auto& st = sk->state();
                st.Complete.RemoveAllListeners();
                st.End.RemoveAllListeners();
                st.Event.RemoveAllListeners();
            }
            copy.transform().localPosition = pos;
            // The time for 180 units at the present speed: at 900 units a second the passage takes
            // 0.2 s and the sinking 0.12 s. A speed of 0 counts as 1, which avoids dividing by
            // zero.
            const float pass = 180.f / (speed > 0 ? speed : 1.f); // one portal passage
            const float sinkTime = pass * 0.6f;
            StartCoroutine(PassDoorInEffect(engine::Ref<engine::GameObject>(&copy), sinkTime));
            gp->DoorInAnim(cx, cy);
            const auto& info = Vals::Inst().passDoorInfo;
            // The finished segment is already erased, so the front is the one that goes on behind
            // the portal.
            const Vector3 next =
                Path_DropList.front().empty() ? pos : Path_DropList.front().front();
            transform().localPosition = next + info.OutPosOffset;
            transform().localScale = Vector3{1, 1, 1};
            // From() takes the given zero as the start and the present scale as the end, which is
            // why the scale is set to 1 just before.
            engine::Tween grow = engine::Tweens::Scale(transform(), Vector3{0, 0, 0}, pass).From();
            if (info.Out_Curve_Scale.length() > 0) grow.SetEase(info.Out_Curve_Scale);
            // Gets the entrance's cell, like DoorInAnim, and not the cell of the exit.
            gp->DoorOutAnim(cx, cy);
        }
        return;
    }

    // Snapped to the end first, because DropItem works out the item's layer from its position.
    transform().localPosition = L;
    resetRotation();
    // A fall that began at y 640 and ends at 160 gives (640 - 160) / 160 = 3, so "Drop3" plays.
    DropItem(engine::Mathf::RoundToInt((localPosY - L.y) / 160.f));
    const int c = static_cast<int>(m_Color);
    // Collection needs both the flag from droping and one of these colours. An item that is
    // collected skips the scaling in the other branch, so the two do not work on it together.
    if (isCollectSpecail && (c == 36 || c == 39 || c == 51 || c == 52 || c == 53 || c == 100)) {
        if (auto mem = MoveEffectManager::Instance) mem->SpecialCollect(&gameObject(), 0);
    } else if (ItemType != M_ItemType::Normal && transform().localScale.x > 1.4f) {
        engine::Tweens::Scale(transform(), Vector3{1, 1, 1}, 0.5f).SetEase(engine::Ease::InOutBack);
    }
    // Tested again in case the calls above emptied the queue; erasing from an empty one is
    // undefined.
    if (!Path_DropList.empty()) Path_DropList.erase(Path_DropList.begin());
    index = 0;
}

// Has to cover whatever Update acts on. A state that is handled there but not listed here would
// let the item rest with its work undone.
bool ItemManager::HasFrameWork() const {
    // A hint stop that finds no hint running is left as it is; the special kinds time their
    // hints every frame.
    return isClickStart || isDrop || isHintStart || isHinting || !Path_DropList.empty() ||
           ItemType == M_ItemType::CrossMarch || ItemType == M_ItemType::FourMarch_Row ||
           ItemType == M_ItemType::FourMarch_Column || ItemType == M_ItemType::FiveMarch;
}

// A new kind may bring hints that need timing each frame, so a resting item has to be woken.
void ItemManager::SetItemType(M_ItemType type) {
    ItemType = type;
    Wake();
}

void ItemManager::Update() {
    if (!HasFrameWork()) {
        // Nothing below would do anything: rest until the next Wake.
        SetResting(true);
        return;
    }
    // 1. touch loop
    if (isClickStart) {
        // A missing animation or clip leaves st null, and the step goes straight on to the clicked
        // state. That test also comes before anim is used, so anim is never null there.
        auto* anim = animation.get();
        auto* st = anim ? anim->GetState("ClickStart") : nullptr;
        // A clip played once stops (and rewinds) at its end.
        if (!st || st->normalizedTime() >= 1.f || !anim->IsPlaying("ClickStart")) {
            PlayClip("ItemClicked", true);
            isClickStart = false;
            isItemClicked = true;
        }
    }
    // 2. sideways detection while falling
    if (isDrop) {
        // x0 is the last frame's x and x1 this frame's. A move from 0 to 12 gives d = 12 and the
        // right-hand slip; a frame with less than 1 unit of movement returns to the straight fall.
        // That stores kNoX again, so the following frame ends early and the path walk below waits
        // with it.
        x0 = x1;
        x1 = transform().localPosition.x;
        if (x0 == kNoX) return; // the first frame after a straight fall starts does nothing
        const float d = std::fabs(x1 - x0);
        if (DropState == 0) {
            if (d > 1) DropingOrSlip(x1 > x0 ? 2 : 1);
        } else if (d < 1) {
            DropingOrSlip(0);
        }
    }
    // 3. hint flags
    if (isHintStart && !isHinting) {
        isHinting = true;
        isHintStart = false;
    }
    // Handled after the start, so a hint that is requested and stopped between two frames opens
    // and closes in one step, and HintMoveEnd is still called.
    if (isHintStop && isHinting) {
        isHintStop = false;
        isHinting = false;
        if (auto mem = MoveEffectManager::Instance) mem->HintMoveEnd(&gameObject());
    }
    // 4. path walking
    if (!Path_DropList.empty()) WalkPath(engine::Time::deltaTime());
    // 5. hints
    UpdateHints();
}

// ---- touch, bump and waves ---------------------------------------------------------------------

namespace {
// The one gate for both touch and hints: kinds with a code below 6, and the dragon.
bool ReactsToTouch(M_ItemType t) {
    return static_cast<int>(t) < 6 || t == M_ItemType::Dragon;
}
} // namespace

// Update watches the flag and changes to the looping "ItemClicked" clip when this one has ended,
// so the item must not be resting.
void ItemManager::ClickedStart() {
    if (!ReactsToTouch(ItemType)) return;
    PlayClip("ClickStart", false);
    isClickStart = true;
    Wake();
}

void ItemManager::ClickedEnd() {
    if (!ReactsToTouch(ItemType)) return;
    if (auto* anim = animation.get()) {
        anim->Stop();
        PlayClip("ClickEnd", false);
    }
}

void ItemManager::Punch(int) {
    _isDrop(false);
    resetRotation();
    PlayClip("Punch1", false);
}

void ItemManager::PunchDropNew() {
    _isDrop(false);
    resetRotation();
    PlayClip("Punch3", false);
}

void ItemManager::HenDestroy() {
    PlayClip("HenDestroyItem", false);
}

void ItemManager::explosionWave(int n) {
    if (ItemType == M_ItemType::Stone) return;
    _isDrop(false);
    resetRotation();
    auto* anim = animation.get();
    if (!anim) return;
    // The clip numbers run against n: 0 plays wave 3, 1 plays wave 2 and other values play wave 1.
    PlayClip(n == 0 ? "ExplosionWave3" : n == 1 ? "ExplosionWave2" : "ExplosionWave1", false);
    anim->CrossFadeQueued("ItemIdle", 0.1f);
}

// Pushes the picture along dir and swells it, then brings it back, more weakly the greater the
// distance. The first parameter is not used. Stones, items on a locked square and items already in
// a wave do not react.
void ItemManager::explosionWave(int, Vector2 dir, int distance, int blastIndex) {
    if (ItemType == M_ItemType::Stone || bWave) return;
    auto& gp = M_GamePlay::Instance;
    if (gp) {
        if (auto* sq = gp->SquareAt(X, Y); sq && sq->isLock) return;
    }
    _isDrop(false);
    resetRotation();
    // The unused axis is cleared before dir is normalised, so the whole push goes along the other
    // one: for blast 3, (3, 4) becomes (0, 4) and then (0, 1).
    if (blastIndex == 3) dir.x = 0;
    if (blastIndex == 2) dir.y = 0;
    const bool big = blastIndex == 1011 || blastIndex == 1012;
    // scale is the swell, t stretches the time and m is the push in units. At distance 1, blast
    // 1012 gives 1.3, 1.5 and 60, so each half lasts 0.12 * 1.5 = 0.18 s. From distance 5 on the
    // picture stays put, but the sequence still runs and holds bWave until it ends.
    float scale, t, m;
    if (distance <= 1) {
        scale = big ? 1.3f : 1.2f;
        t = big ? 1.5f : 1.0f;
        m = blastIndex == 1011 ? 60 : big ? 60 : 45;
    } else if (distance == 2) {
        scale = big ? 1.19f : 1.1f;
        t = big ? 1.0f : 0.8f;
        m = blastIndex == 1011 ? 50 : big ? 26 : 22;
    } else if (distance == 3) {
        scale = big ? 1.1f : 1.03f;
        t = 0.6f;
        m = blastIndex == 1011 ? 28 : big ? 10 : 8;
    } else if (distance == 4) {
        scale = big ? 1.05f : 1.01f;
        t = 0.4f;
        m = blastIndex == 1011 ? 15 : 2;
    } else {
        scale = 1.0f;
        t = big ? 0.8f : 0.2f;
        m = 0;
    }
    auto* sr = m_spriteRenderer.get();
    // Has to come before bWave is set: only the sequence's last call clears the flag, so an item
    // without a picture would refuse later waves for good.
    if (!sr) return;
    bWave = true;
    // Nearer items are pushed further and so rise by more layers. The end call takes off the same
    // number.
    const int lift = static_cast<int>(m);
    sr->sortingOrder += lift;
    engine::Transform& pic = sr->transform();
    // Where the picture returns to. This is the reason for allowing one wave at a time: a second
    // would read a displaced picture as its origin and leave it there.
    const Vector3 origin = pic.localPosition;
    const float half = 0.12f * t;
    engine::Ref<ItemManager> self(this);
    engine::Ref<engine::SpriteRenderer> srRef(sr);
    const Vector2 nd = dir.normalized();
    // Out and back in one sequence, the scale and the move side by side: the two halves run on
    // the same clock either way, the scale and the move write fields of their own, and the end
    // call touches neither. The sequence a second one would have been still takes its seed.
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::Scale(pic, Vector3{scale, scale, scale}, half)
                 .SetEase(engine::Ease::OutCubic));
    s.Join(engine::Tweens::LocalMove(pic, origin + Vector3{nd.x * m, nd.y * m, 0}, half)
               .SetEase(engine::Ease::OutCubic));
    s.Append(engine::Tweens::Scale(pic, Vector3{1, 1, 1}, half).SetEase(engine::Ease::InCubic));
    s.Join(engine::Tweens::LocalMove(pic, origin, half).SetEase(engine::Ease::InCubic));
    s.AppendCallback([self, srRef, lift]() {
        // Each reference is tested by itself, since the picture or the item may be gone when the
        // sequence ends.
        if (srRef) srRef->sortingOrder -= lift;
        if (self) self->bWave = false;
    });
    engine::Tweens::CountAsMade();
}

void ItemManager::StartFiveMarchDance() {
    isFiveDance = true;
    // Speeds between 4.5 and 5.5 keep several dancing items from moving in step.
    PlayClip("FiveMarchDance", true, 5.f * engine::Random::Range(0.9f, 1.1f));
}

void ItemManager::StopFiveMarchDance() {
    PlayClip("ItemIdle", false);
    if (m_itemTransform) {
        if (auto* fx = m_itemTransform->Find("FiveEffect")) engine::Destroy(fx->gameObject());
    }
    // The effect may hang under the item or under its picture. The picture is searched only when
    // the item itself has none.
    if (auto* l = transform().Find("Lighting(Clone)"))
        engine::Destroy(l->gameObject());
    else if (m_itemTransform) {
        if (auto* l2 = m_itemTransform->Find("Lighting(Clone)")) engine::Destroy(l2->gameObject());
    }
}

void ItemManager::StartFiveMarchPunch(bool isLocked) {
    PlayClip(isLocked ? "Punch_5March_NoMove" : "Punch_5March", false);
}

// ---- hints -------------------------------------------------------------------------------------

void ItemManager::hint() {
    if (!ReactsToTouch(ItemType)) return;
    isHintStart = true;
    // A stop left over from before would otherwise end the new hint as soon as it began.
    isHintStop = false;
    Wake();
}

void ItemManager::stopAnimaiton() {
    if (!ReactsToTouch(ItemType)) return;
    // Needs no Wake: a requested or running hint already keeps the item from resting, and without
    // one there is nothing to stop.
    isHintStop = true;
}

engine::Routine ItemManager::startAnimation(std::string m_animName) {
    // The random wait keeps items that are told together from starting together. The routine
    // outlives its caller here, so it takes the name by value.
    co_await engine::WaitForSeconds{engine::Random::Range(0.f, 0.3f)};
    engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(PoolType::MultyExplosionEffect,
                                                                transform().position(), Vector3{});
    if (!fx) co_return;
    PoolMaster::GetInstance().SetFollowTarget(fx, &transform(), false);
    fx->localPosition = Vector3{0, 5, -0.5f};
    if (auto* sk = fx->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true)) {
        // An unknown animation name is only logged, and the effect is still set up and stored.
        try {
            sk->state().SetAnimation(0, m_animName, true);
        } catch (const std::invalid_argument& e) {
            engine::Debug::LogError(e.what());
        }
        sk->timeScale = engine::Random::Range(0.98f, 1.02f);
    }
    m_hint = engine::Ref<engine::GameObject>(&fx->gameObject());
    // The effect takes the place of the item's own sprite. When the pool has none to give, the
    // routine has already ended and the sprite stays visible.
    if (m_itemTransform) {
        if (auto* sr = m_itemTransform->gameObject().GetComponent<engine::SpriteRenderer>())
            sr->SetEnabled(false);
    }
}

void ItemManager::UpdateHints() {
    if (!startedOnce_) return;
    // A running hint repeats every MoveHintTime seconds, and the special kinds' own timed hints
    // wait until it is over.
    if (isHinting) {
        if (!hintMoveClock_.Locked(MoveHintTime)) {
            if (auto mem = MoveEffectManager::Instance) mem->hintItemMove(&gameObject());
        }
        return;
    }
    const bool lineSpecial = ItemType == M_ItemType::CrossMarch ||
                             ItemType == M_ItemType::FourMarch_Row ||
                             ItemType == M_ItemType::FourMarch_Column;
    const bool five = ItemType == M_ItemType::FiveMarch;
    if (!lineSpecial && !five) return;
    // The first pass shows nothing, so a newly made special candy does not hint in its first
    // frame.
    if (isFirstHint) {
        isFirstHint = false;
        hintClock_.Locked(HintTime); // stamps the clock
        return;
    }
    if (lineSpecial) {
        // The scale is tested first because Locked stamps the clock when it opens. While the item
        // is scaled the clock is left alone, and a hint that falls due then comes as soon as the
        // scale is exactly 1 again.
        if (transform().localScale.x == 1.f && !hintClock_.Locked(HintTime)) {
            if (auto mem = MoveEffectManager::Instance) mem->hintMultyItem(&gameObject());
        }
        return;
    }
    if (hintClock_.Locked(HintTime)) return;
    MultyExPlosionEffect_5* view =
        m_itemTransform ? m_itemTransform->gameObject().GetComponent<MultyExPlosionEffect_5>()
                        : nullptr;
    // After a hint that was shown the next waits 10 s; without a view, or when it declines, the
    // item tries again after 2 s.
    if (view && view->Hint()) {
        HintTime = 10;
    } else {
        HintTime = 2;
        hintClock_.Reset();
    }
}

// More than a question: an answer of false also stamps the clock, so asking twice in a row lets
// only the first call through when lockTime is above zero. With a lock of 2 s and a stamp at 10.0,
// a call at 11.9 is locked, and one at 12.0 opens and stamps 12.0.
bool ItemManager::HintClock::Locked(float lockTime) {
    const double now = engine::Time::realtimeAsDouble();
    if (now - last < static_cast<double>(lockTime)) return true;
    last = now;
    opened = true;
    return false;
}

// A clock that has never opened has no wait to restart and is left as it is.
void ItemManager::HintClock::Reset() {
    if (opened) last = engine::Time::realtimeAsDouble();
}

// ---- picture, layer and power ------------------------------------------------------------------

void ItemManager::setSprite() {
    auto* sr = m_spriteRenderer.get();
    if (!sr || m_sprites.empty()) return;
    // The sprites are not in the order of the colour codes: colour 2 takes sprite 5 and colour 6
    // takes sprite 2. Colour 3 and codes outside 1..7 take sprite 0. If the list is too short for
    // the index, the picture stays unchanged.
    static constexpr int kTable[8] = {0, 1, 5, 0, 3, 4, 2, 6};
    const int c = static_cast<int>(m_Color);
    const int t = (c >= 1 && c <= 7) ? kTable[c] : 0;
    if (t < static_cast<int>(m_sprites.size())) sr->sprite = m_sprites[t];
}

void ItemManager::setSquareMarch() {
    auto* sr = m_spriteRenderer.get();
    if (!sr) return;
    sr->sprite = engine::Sprite::Create(Vals::Inst().getBatSprCfg(m_Color)._sprBase);
    sr->sortingOrder = 101;
}

void ItemManager::SetItemLayer(int new_sortingOrder) {
    if (ItemType != M_ItemType::Normal || !m_itemTransform) return;
    if (auto* sr = m_itemTransform->gameObject().GetComponent<engine::SpriteRenderer>())
        sr->sortingOrder = new_sortingOrder;
}

// A bomb box adds n without a lower limit, while other kinds stay at 1 or more. With a power of 2
// and n = -3 the result is max(-1, 1) = 1, and the badge, told 1, destroys itself.
void ItemManager::tryChangePower(int n) {
    if (ItemType == M_ItemType::BombBox) {
        m_Power += n;
        UpdateBombPowerText();
        return;
    }
    m_Power = std::max(m_Power + n, 1);
    if (!m_itemTransform) return;
    // Searched under the picture, which is where CornerManager::setCorner attaches the badge.
    if (auto* badge = m_itemTransform->Find("Corner(Clone)")) {
        if (auto* cm = badge->gameObject().GetComponent<CornerManager>()) cm->changePower(m_Power);
    }
}

void ItemManager::TryCleanPower() {
    if (m_Power <= 1) return;
    m_Power = 1;
    if (!m_itemTransform) return;
    if (auto* badge = m_itemTransform->Find("Corner(Clone)")) {
        if (auto* cm = badge->gameObject().GetComponent<CornerManager>()) cm->changePower(m_Power);
    }
}

// Kinds with a code above 6 join the flying list only when isLastState is set. OnDestroy takes the
// object off again.
void ItemManager::waitFlying(bool isLastState) {
    if (!isLastState && static_cast<int>(ItemType) > 6) return;
    auto& gp = M_GamePlay::Instance;
    if (!gp) return;
    auto& fly = gp->flyItems;
    // Listed once at most, because OnDestroy erases a single entry and a second would outlast the
    // object.
    const bool present = std::any_of(fly.begin(), fly.end(),
                                     [this](const auto& r) { return r.get() == &gameObject(); });
    if (!present) fly.push_back(engine::Ref<engine::GameObject>(&gameObject()));
}

// Clears the play state so that the object can serve as an ordinary item again; its colour and
// cell stay. The kind is set without a Wake, since a Normal item with these flags and the queue
// cleared has no frame work.
void ItemManager::ResetNormalItem() {
    isClickStart = false;
    isItemClicked = false;
    ItemType = M_ItemType::Normal;
    AnimState = M_ItemAnimState::stay;
    m_Power = 1;
    isCollectSpecail = false;
    _isDrop(false);
    isHintStart = false;
    isHintStop = false;
    isHinting = false;
    index = 0;
    DropState = 0;
    Path_DropList.clear();
}
