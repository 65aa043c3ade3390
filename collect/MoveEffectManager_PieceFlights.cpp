// Goal pieces of cleared board elements: a pooled piece flies from the element to its goal slot
// and counts 1 on landing (donuts and stones, cookies, pearls and gems, coco flowers, macaroons,
// bottle items, colour-wheel bombs; gopher candies count at once), and the doughnut's gem,
// which flies in two curved legs.
//
//   1. shared steps: slot choice, flight time, ease, the flight itself
//   2. the members
//   3. doughnuts
#include <algorithm>
#include <cmath>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/Collections.h"
#include "collect/DonutFly.h"
#include "collect/FlyMacaroonEffect.h"
#include "collect/SkeletonPlay.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "collect/GoalFlights.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "rules/LevelRules.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

using goalflight::Despawn;
using goalflight::List;
using goalflight::Listed;
using goalflight::Sound;
using goalflight::Unlist;

// Adds one to the task tally, which is separate from the level goal that CountGoal raises on
// landing. Collectors call it before they check for a slot, so the task advances even when the
// element is no goal of this level.
void Count(ZQ_TaskDataType type) {
    ZQ_TaskManager::GetInstance().AddData(type, 1, false);
}

// The last move is being played out: what flies now must land before the level may end.
bool LastMove() {
    // One step left or none counts as the last move, two do not. Without level rules the answer is
    // false, so nothing is listed.
    const LevelRules* lm = LevelRules::Instance.get();
    return lm && lm->getSteps() <= 1;
}

// All renderers under the piece get the same order. The caller draws the number once and passes it
// in, so a draw of 300 puts every part of that piece at 300.
void SetOrder(GameObject& piece, int order) {
    piece.ForEachComponentInChildren<engine::Renderer>(
        true, [order](engine::Renderer& r) { r.sortingOrder = order; });
}

// The range lies above the 220 given to pooled MultyExPlosionEffect meshes, and the spread gives
// pieces in flight together mostly different orders.
int RandomOrder() {
    return engine::Random::Range(250, 350);
}

} // namespace

// ---- 1. shared steps ---------------------------------------------------------------------------

int MoveEffectManager::PieceSlot(Collections code) {
    // The result is one-based, because 0 means "not a goal here" or "no level rules": a code found
    // in m_Collections[1] returns 2. CollectionPos and CountGoal are given this same number. If a
    // code stood in two slots, the first would win.
    const LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return 0;
    for (int s = 0; s < 3; ++s)
        if (lm->m_Collections[static_cast<std::size_t>(s)] == code) return s + 1;
    return 0;
}

float MoveEffectManager::PieceFlightTime(float localY, float scale) {
    // The time falls as the start gets higher. With scale 1.2, localY -640 gives (0 / -9 + 1) *
    // 0.4 + 0.6 = 1.0, so 1.2 s; localY 0 gives about 0.99 s and localY 640 about 0.77 s.
    return (((localY / 160.0f + 4) / -9.0f + 1) * 0.4f + 0.6f) * scale;
}

int MoveEffectManager::PieceEaseIndex(float row) {
    // Turns the row upside down: row 8 gives 0, row 0 gives 8, and row 2.4 rounds to 2 and gives
    // 6. The clamp keeps rows outside the board, such as a piece spawned above it, within indices
    // 0 to 8.
    return std::clamp(8 - static_cast<int>(std::lround(row)), 0, 8);
}

Vector3 MoveEffectManager::PieceCellWorld(Vector2 cell) const {
    // Cell (4, 4) is the centre and lands exactly on GamePosOffset; cell (6, 3) lies two units
    // right of it and one unit below.
    return {(cell.x - 4) * UnitScale + M_Functions::GamePosOffset.x,
            (cell.y - 4) * UnitScale + M_Functions::GamePosOffset.y, 0};
}

float MoveEffectManager::WorldRow(Vector3 pos) const {
    // Gives a fractional row for effects that start from a world position instead of a cell: y 0
    // is row 4, and one UnitScale up is row 5. PieceEaseIndex does the rounding.
    return pos.y / UnitScale + 4;
}

engine::Routine MoveEffectManager::PieceFlight(PieceFlightSpec spec) {
    // The short random delay staggers pieces released together. The piece is held by a Ref and
    // looked up again after each wait, because it can be destroyed while the routine sleeps.
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    Transform* piece = spec.piece.get();
    if (!piece) co_return;
    const float t = PieceFlightTime(piece->localPosition.y, 1.2f);
    const Vector3 p0 = piece->position();
    // A caller that sets targetKnown fixes the goal position at launch; otherwise the slot
    // position is read here, after the delay.
    const Vector3 p2 = spec.targetKnown ? spec.target : CollectionPos(spec.slot);
    // The first waypoint dips by spec.drop and moves sideways less the higher the target is. From
    // (0, 0) to (400, 640), c is 5 and p1.x is 400 / 6, about 67, so the piece swings down near
    // its start before it rises to the slot.
    const float c = (p2.y - p0.y) / 160.0f + 1.0f;
    const Vector3 p1((p2.x + c * p0.x) / (c + 1.0f), p0.y - spec.drop, 0);
    const auto& curve = m_CocllectCurves[static_cast<std::size_t>(PieceEaseIndex(spec.row))];
    auto path = engine::Tweens::Path(*piece, {p1, p2}, t, engine::PathType::CatmullRom,
                                     engine::PathMode::Full3D, 10);
    // A curve without keys is not applied, so the tween keeps its default ease. The same test
    // guards the other curves here.
    if (!curve.keys().empty()) path.SetEase(curve);
    // scaleTime is a fraction of the flight, not seconds: 1.0 spreads the growth over the whole of
    // t.
    auto grow = engine::Tweens::Scale(*piece, spec.scaleTo, spec.scaleTime * t);
    if (!Curve_CollectScale.keys().empty()) grow.SetEase(Curve_CollectScale);
    // Picks the direction of the wobble: a draw of 0 gives -1 and a draw of 1 gives +1. The added
    // 10 keeps the punch from being too small to see.
    const float s = static_cast<float>(M_Functions::RandomInt(2) * 2 - 1);
    engine::Tweens::PunchRotation(*piece, Vector3(0, 0, s * (M_Functions::RandomInt(56) + 10)), t,
                                  1, 1.0f);
    Ref<Transform> trailRef = spec.trail;
    // The trail gets the same waypoints, duration and ease as the piece, so the two stay together
    // without being parented. A flight without a trail skips this.
    if (Transform* trail = trailRef.get()) {
        auto follow = engine::Tweens::Path(*trail, {p1, p2}, t, engine::PathType::CatmullRom,
                                           engine::PathMode::Full3D, 10);
        if (!curve.keys().empty()) follow.SetEase(curve);
    }
    // Here the piece keeps its spawned order for the first 0.1 s and then gets a random one. The
    // second wait is shortened by the same 0.1 s, so both branches land after t.
    if (spec.orderLater) {
        co_await engine::WaitForSeconds{0.1f};
        if (Transform* p = spec.piece.get()) SetOrder(p->gameObject(), RandomOrder());
        co_await engine::WaitForSeconds{t - 0.1f};
    } else {
        co_await engine::WaitForSeconds{t};
    }
    if (!(piece = spec.piece.get())) co_return;
    // The object's address is taken before the piece goes back to the pool, because Listed and
    // Unlist still need it as the key afterwards.
    GameObject* go = &piece->gameObject();
    // The goal is counted before the piece leaves the board's list. In the other order, the level
    // could be judged finished while this piece was still uncounted.
    M_GamePlay::CountGoal(LevelRules::Instance.get(), spec.slot, 1);
    Sound(M_Functions::M_AudioName::CollectItem);
    // Tweens are stopped before the despawn; one still running would go on moving or scaling the
    // copy after the pool hands it out again.
    engine::Tweens::Kill(*piece);
    Despawn(piece);
    if (spec.gameoverWait) {
        co_await engine::WaitForSeconds{0.02f};
        // Only a piece listed at launch, that is on the last move, sets the extra wait. It is a
        // quarter of the flight time: a flight of 0.8 s leaves 0.2 s. It is set before the piece
        // is unlisted, so it is in place when the board stops waiting for the piece.
        if (Listed(m_gamePlay.get(), go)) {
            if (M_GamePlay* gp = m_gamePlay.get()) gp->gameoverWaitTime = 0.25f * t;
            Unlist(m_gamePlay.get(), go);
        }
    } else {
        Unlist(m_gamePlay.get(), go);
    }
    // The trail outlives its piece by trailAfter seconds and stays listed until then, so on the
    // last move the board's list is not empty before the trail is gone too.
    if (trailRef) {
        co_await engine::WaitForSeconds{spec.trailAfter};
        if (Transform* trail = trailRef.get()) {
            Unlist(m_gamePlay.get(), &trail->gameObject());
            Despawn(trail);
        }
    }
}

// ---- 2. the members ----------------------------------------------------------------------------

void MoveEffectManager::DonutCollect(Vector2 pos, M_ItemColor _ItemColor) {
    Count(ZQ_TaskDataType::Collect_Donut);
    const int colour = static_cast<int>(_ItemColor);
    // Colours from 61 up go to the Stone_G goal and colour 0 to the Donut goal. Any other value,
    // such as 5, starts no flight even if the level has a Donut slot, though its task count has
    // been added already.
    const int slot = PieceSlot(colour >= 61 ? Collections::Stone_G : Collections::Donut);
    if (slot < 1 || (colour != 0 && colour < 61)) return;
    const Vector3 target = CollectionPos(slot);
    Transform* piece =
        PoolMaster::GetInstance().SpawnItem(PoolType::FlyDonut, PieceCellWorld(pos), {});
    if (!piece) return;
    if (auto* look = piece->gameObject().GetComponent<DonutFly>()) look->SetDonutColor(colour);
    if (auto* r = piece->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
        // A flash left over from an earlier use of the pooled copy is stopped first. The new one
        // drops "_Bright" to 0 in 0.1 s and then raises it to 1 over one second; the Ref covers a
        // renderer destroyed in between.
        engine::Tweens::Kill(*r);
        Ref<engine::SpriteRenderer> ref(r);
        engine::Tweens::MaterialFloat(*r, "_Bright", 0, 0.1f).OnComplete([ref, this] {
            if (engine::SpriteRenderer* sr = ref.get()) {
                auto flash = engine::Tweens::MaterialFloat(*sr, "_Bright", 1, 1.0f);
                if (!Curve_Shine_CollectItem.keys().empty()) flash.SetEase(Curve_Shine_CollectItem);
            }
        });
    }
    // The listing must be made with the piece's own game object, since PieceFlight removes it by
    // that address on landing.
    if (LastMove()) List(m_gamePlay.get(), &piece->gameObject());
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.slot = slot;
    spec.target = target;
    spec.targetKnown = true;
    spec.row = pos.y;
    spec.orderLater = true;
    spec.gameoverWait = true;
    StartCoroutine(PieceFlight(spec));
}

void MoveEffectManager::CookieCollect(Vector2 pos) {
    Count(ZQ_TaskDataType::Collect_Item_Cookie);
    const int slot = PieceSlot(Collections::Cookie);
    if (slot < 1) return;
    Transform* piece =
        PoolMaster::GetInstance().SpawnItem(PoolType::FlyCookie, PieceCellWorld(pos), {});
    if (!piece) return;
    if (LastMove()) List(m_gamePlay.get(), &piece->gameObject());
    // No target is given, so PieceFlight looks up the slot position itself, and without
    // gameoverWait the piece is unlisted in the same step in which it lands.
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.slot = slot;
    spec.row = pos.y;
    spec.orderLater = true;
    StartCoroutine(PieceFlight(spec));
}

void MoveEffectManager::PearlCollect(Vector3 pos, bool isGemBox) {
    Count(ZQ_TaskDataType::Collect_PearlShell);
    // Gems and pearls share one task tally but have separate goal slots, so isGemBox decides both
    // the slot and the pooled piece.
    const int slot = PieceSlot(isGemBox ? Collections::GemBox : Collections::PearlShell);
    if (slot < 1) return;
    Transform* piece = isGemBox ? PoolMaster::GetInstance().SpawnItem(PoolType::FlyGem,
                                                                      pos + Vector3(0, 90, 0), {})
                                : PoolMaster::GetInstance().SpawnItem(PoolType::FlyPearl, pos, {});
    if (!piece) return;
    if (isGemBox) {
        piece->localScale = Vector3(0.8f, 0.8f, 0.8f);
    } else {
        // The pooled copy's own scale is read before it is changed: the pearl appears at 1.2 times
        // that size and shrinks back to it in 0.2 s.
        const Vector3 own = piece->localScale;
        piece->localScale = own * 1.2f;
        engine::Tweens::Scale(*piece, own, 0.2f);
    }
    SetOrder(piece->gameObject(), RandomOrder());
    if (LastMove()) List(m_gamePlay.get(), &piece->gameObject());
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.slot = slot;
    spec.row = WorldRow(pos);
    StartCoroutine(PieceFlight(spec));
}

void MoveEffectManager::CocoFlowerCollect(Vector2 pos) {
    Count(ZQ_TaskDataType::Collect_CocoFlower);
    const int slot = PieceSlot(Collections::CocoFlower);
    if (slot < 1) return;
    Transform* flower =
        PoolMaster::GetInstance().SpawnItem(PoolType::FlyCocoFlower, PieceCellWorld(pos), {});
    Transform* trail =
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_chocolate_tuowei, PieceCellWorld(pos), {});
    // The flower is required, while the trail is optional and is tested wherever it is used.
    if (!flower) return;
    if (LastMove()) {
        List(m_gamePlay.get(), &flower->gameObject());
        if (trail) List(m_gamePlay.get(), &trail->gameObject());
    }
    SetOrder(flower->gameObject(), RandomOrder());
    StartCoroutine(CocoFlowerFlyTween(pos, slot, Ref<Transform>(flower), Ref<Transform>(trail)));
}

// Flies flower and trail along a weave with two side swings, then counts the goal. It does not use
// PieceFlight, whose path has only one waypoint before the target. The cell argument is not read;
// the start comes from the flower itself.
engine::Routine MoveEffectManager::CocoFlowerFlyTween(Vector2, int index,
                                                      Ref<Transform> flyCocoflower,
                                                      Ref<Transform> flyCocofx) {
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    Transform* flower = flyCocoflower.get();
    if (!flower) co_return;
    const float t = PieceFlightTime(flower->localPosition.y, 1.5f);
    const Vector3 p0 = flower->position();
    const Vector3 p3 = CollectionPos(index);
    // Each waypoint climbs about a third of the way. From y 0 to a slot at y 600, d is 201, so the
    // piece passes 240 left at y 201, then 240 right at y 402, and then reaches the slot.
    const float d = (p3.y - p0.y) / 3.0f + 1.0f;
    const Vector3 p1(p0.x - 240, p0.y + d, 0);
    const Vector3 p2(p0.x + 240, p1.y + d, 0);
    const float s = static_cast<float>(M_Functions::RandomInt(2) * 2 - 1);
    // Flower and trail share path, time and turning direction, but each draws its own wobble
    // strength.
    for (Transform* tr : {flower, flyCocofx.get()}) {
        if (!tr) continue;
        auto path = engine::Tweens::Path(*tr, {p1, p2, p3}, t, engine::PathType::CatmullRom,
                                         engine::PathMode::Full3D, 10);
        if (!Curve_CocoFlower_Move.keys().empty()) path.SetEase(Curve_CocoFlower_Move);
        engine::Tweens::PunchRotation(*tr, Vector3(0, 0, s * (M_Functions::RandomInt(56) + 10)), t,
                                      1, 1.0f);
    }
    co_await engine::WaitForSeconds{t};
    if ((flower = flyCocoflower.get())) {
        GameObject* go = &flower->gameObject();
        M_GamePlay::CountGoal(LevelRules::Instance.get(), index, 1);
        Sound(M_Functions::M_AudioName::CollectItem);
        engine::Tweens::Kill(*flower);
        Despawn(flower);
        Unlist(m_gamePlay.get(), go);
    }
    // This wait lies outside the flower's check, so the trail is unlisted and returned one second
    // later even if the flower vanished in flight.
    co_await engine::WaitForSeconds{1.0f};
    if (Transform* trail = flyCocofx.get()) {
        Unlist(m_gamePlay.get(), &trail->gameObject());
        Despawn(trail);
    }
}

// Returns true only when a piece was really launched. False means the level has no macaroon goal
// or the pool gave no piece; the task tally has gone up in either case.
bool MoveEffectManager::MacaroonCollect(Vector3 pos, int colorID) {
    Count(ZQ_TaskDataType::Collect_Macaroon);
    const int slot = PieceSlot(Collections::Macaroon);
    if (slot < 1) return false;
    Transform* piece = PoolMaster::GetInstance().SpawnItem(PoolType::FlyMacaroon, pos, {});
    if (!piece) return false;
    // The animation is looked up before it is set, so a skeleton without it keeps its current pose
    // and still flies.
    if (auto* sk = piece->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
        sk && sk->valid() && sk->skeletonData->FindAnimation("4_collect2"))
        sk->state().SetAnimation(0, "4_collect2", true);
    if (auto* look = piece->gameObject().GetComponent<FlyMacaroonEffect>()) look->SetColor(colorID);
    Transform* trail = PoolMaster::GetInstance().SpawnItem(PoolType::fx_macaroon_trail, pos, {});
    if (LastMove()) {
        List(m_gamePlay.get(), &piece->gameObject());
        if (trail) List(m_gamePlay.get(), &trail->gameObject());
    }
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.trail = Ref<Transform>(trail);
    spec.trailAfter = 0.35f;
    spec.slot = slot;
    spec.row = WorldRow(pos);
    spec.scaleTo = 1.5f;
    spec.scaleTime = 1.0f;
    StartCoroutine(PieceFlight(spec));
    return true;
}

void MoveEffectManager::BottleItemCollect(Vector3 pos) {
    engine::Debug::Log("瓶子收集开始");
    const int slot = PieceSlot(Collections::Bottle_Item);
    if (slot < 1) return;
    Transform* piece = PoolMaster::GetInstance().SpawnItem(
        PoolType::FlyBottleItem, pos + Vector3(0, 0.6f * UnitScale, 0), {});
    if (!piece) return;
    SetOrder(piece->gameObject(), RandomOrder());
    // The real scale is saved before the piece is set to zero; the pop-in tween needs it as its
    // end value.
    const Vector3 own = piece->localScale;
    piece->localScale = Vector3(0, 0, 0);
    engine::Tweens::Scale(*piece, own, 0.5f).SetEase(engine::Ease::OutQuint);
    MyDotweenAdd::FadeSpriteFrom(&piece->gameObject(), 0, 0.5f, engine::Ease::OutQuint);
    // Listed before the rise starts, so on the last move the board also waits through the 0.5 s
    // before PieceFlight begins.
    if (LastMove()) List(m_gamePlay.get(), &piece->gameObject());
    // The rise is drawn before the sideways step, one draw a statement (as a constructor's
    // arguments their order is unspecified).
    const float rise = engine::Random::Range(1.5f, 1.7f);
    const int side = engine::Random::Range(-60, 60);
    const Vector3 up(pos.x + side, pos.y + rise * UnitScale, piece->position().z);
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.slot = slot;
    spec.row = WorldRow(pos);
    // The drop is measured from the top of the rise. With a rise of 1.6 units, the first waypoint
    // lies 0.4 units above pos, so the item sinks back almost to the bottle before it heads for
    // the slot.
    spec.drop = 1.2f * UnitScale;
    Ref<MoveEffectManager> self(this);
    // The flight starts only when the rise is complete, because both move the same transform. The
    // spec is copied into the callback, and the Ref drops the flight if this manager has gone by
    // then.
    engine::Tweens::Move(*piece, up, 0.5f).SetEase(engine::Ease::OutQuint).OnComplete([self, spec] {
        if (MoveEffectManager* m = self.get()) m->StartCoroutine(m->PieceFlight(spec));
    });
}

void MoveEffectManager::ColorBombCollect(Vector3 pos) {
    const int slot = PieceSlot(Collections::ColorBomb);
    if (slot < 1) return;
    // Uses the FlyDonut piece without setting a colour on it. It starts at half its own scale and
    // grows back over 0.5 s.
    Transform* piece = PoolMaster::GetInstance().SpawnItem(PoolType::FlyDonut, pos, {});
    if (!piece) return;
    const Vector3 own = piece->localScale;
    piece->localScale = own * 0.5f;
    engine::Tweens::Scale(*piece, own, 0.5f);
    SetOrder(piece->gameObject(), RandomOrder());
    if (LastMove()) List(m_gamePlay.get(), &piece->gameObject());
    PieceFlightSpec spec;
    spec.piece = Ref<Transform>(piece);
    spec.slot = slot;
    spec.row = WorldRow(pos);
    StartCoroutine(PieceFlight(spec));
}

void MoveEffectManager::GopherCollect(Vector3) {
    const int slot = PieceSlot(Collections::GopherCandy);
    Count(ZQ_TaskDataType::Collect_GopherCandy);
    // With no flight there is nothing to list or wait for: the goal rises within this call, and
    // slot 0 leaves only the task count.
    if (slot > 0) M_GamePlay::CountGoal(LevelRules::Instance.get(), slot, 1);
}

// ---- 3. doughnuts ------------------------------------------------------------------------------

void MoveEffectManager::CollectDoughnutItem(GameObject* item, Vector2 cell, int index) {
    // A null or already destroyed item starts no routine, so it takes no place in the board's list
    // and counts nothing.
    if (!item || !item->alive()) return;
    StartCoroutine(DoughnutFlight(Ref<GameObject>(item), cell, index));
}

std::array<Vector3, 3> MoveEffectManager::BezierLeg1(Vector3 s, Vector3 target, float sign, float u,
                                                     float r1, float r2) {
    // The leg ends part of the way to the target, with u weighting x and y in opposite ways. From
    // (0, 0) to (400, 800) with u 0.25, it ends at (300, 200). The result holds two control points
    // and then that end point.
    const Vector3 e((1 - u) * target.x + u * s.x, u * target.y + (1 - u) * s.y, 0);
    return {Vector3((s.x + r1) * sign, s.y - 1200, 0), Vector3((s.x + r2) * sign * 2, e.y, 0), e};
}

std::array<Vector3, 2> MoveEffectManager::BezierLeg2(Vector3 s2, Vector3 target, float sign,
                                                     float v, float r3) {
    // Returns control points only. With v 0.25, s2.y 200 and target.y 800, the first lies at y
    // 650. The sign enters the second x twice: for s2.x + r3 = 100 and sign -1, the points have x
    // -100 and 200.
    const Vector3 p1((s2.x + r3) * sign, v * s2.y + (1 - v) * target.y, 0);
    return {p1, Vector3(p1.x * 2 * sign, target.y, 0)};
}

engine::Routine MoveEffectManager::DoughnutFlight(Ref<GameObject> item, Vector2, int index) {
    co_await engine::NextFrame{};
    // The token goes back to the board it was given to, if that board is still there.
    const Ref<M_GamePlay> board = m_gamePlay;
    if (M_GamePlay* gp = board.get()) gp->flyItems.emplace_back(&gameObject()); // one per flight
    const Vector3 target = CollectionPos(index);
    Vector3 at{};
    int c = 1;
    if (GameObject* d = item.get()) {
        at = d->transform().position();
        if (const StoneManager* s = d->GetComponent<StoneManager>())
            c = std::clamp(static_cast<int>(s->doughnutColor), 1, 6);
        // The doughnut shrinks and is then only deactivated, because this routine still holds it
        // and destroys it at the end.
        engine::Tweens::Scale(d->transform(), 0.0f, 0.5f).OnComplete([item] {
            if (GameObject* g = item.get()) g->SetActive(false);
        });
    }
    // The colour number, held to 1 to 6 with 1 as the default, picks two pool kinds: colour 3
    // gives 172 for the copy left at the spot and 178 for the one that flies.
    PoolMaster::GetInstance().SpawnItem(static_cast<PoolType>(c + 169), at, {});
    Transform* fly = PoolMaster::GetInstance().SpawnItem(static_cast<PoolType>(c + 175), at, {});
    Sound("Item_donut_Collected");
    auto flight = goalflight::BezierFlight::Start(fly, at, target);
    // The waits set the rhythm: the second leg starts 0.51 s after the first, and the goal is
    // counted 0.4 s after that.
    co_await engine::WaitForSeconds{0.5f};
    co_await engine::WaitForSeconds{0.01f};
    flight.SecondLeg();
    co_await engine::WaitForSeconds{0.4f};
    Ref<Transform> flyRef = flight.piece;
    // The flying copy stays for another half second after the count, on a timer of its own, so the
    // routine can finish without waiting for it.
    if (flyRef) engine::Tweens::DelayedCall(0.5f, [flyRef] { Despawn(flyRef.get()); });
    M_GamePlay::CountGoal(LevelRules::Instance.get(), index, 1);
    Sound(M_Functions::M_AudioName::CollectItem);
    if (board && board == m_gamePlay) Unlist(board.get(), &gameObject());
    // The hidden doughnut has done its part.
    if (GameObject* d = item.get()) engine::Destroy(*d);
}
