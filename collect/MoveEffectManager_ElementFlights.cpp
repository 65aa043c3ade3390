// Flights of board elements that leave the board their own way:
//
//   1. hens: take-off, flight onto a candy, landing
//   2. lamps: all lamps light in turn and send a star each to their goal
//   3. puddings: a pudding flies to its goal like a collected candy, on its own path
//   4. dragons and bird eggs: a one-second bow to the goal
//   5. special items at a drop-off: cats and dogs splash through the water band
//   6. positive create: candies given onto the board
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "rules/Collections.h"
#include "collect/MultyExPlosionEffect.h"
#include "collect/SkeletonPlay.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "collect/GoalFlights.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/TweenBezierPos.h"
#include "rules/LevelRules.h"
#include "match/MarchManager.h"
#include "mechanics/DragonBearManager.h"
#include "mechanics/lamp/LampManager.h"
#include "mechanics/StoneManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

using cells::RoundHalfAway;
using goalflight::Despawn;
using goalflight::DespawnLater;
using goalflight::List;
using goalflight::Listed;
using goalflight::Sound;
using goalflight::Unlist;

engine::MeshRenderer* FirstMesh(GameObject& go) {
    return go.GetComponentInChildren<engine::MeshRenderer>(true);
}

} // namespace

// ---- 1. hens -----------------------------------------------------------------------------------

void MoveEffectManager::HensBearEgg(StoneManager* hen) {
    // The search for a free spot decides between two endings. Either the hen is told to land on
    // the cell it stands over after half a second, or its target is stored and an egg is spawned.
    if (!hen) return;
    MarchManager* mm = MarchManager::Instance.get();
    // A missing MarchManager gives the same marker value as a search that finds nothing, so one
    // test below covers both cases.
    const Vector2 target = mm ? mm->FindNormalTarget() : M_Functions::Pos_Unavailable;
    if (target == M_Functions::Pos_Unavailable) {
        engine::Debug::LogError("飞鸡没找到位置！");
        // It comes down where it stands (its own cell, should the take-off end first).
        const Vector3 lp = hen->transform().localPosition;
        // Turns a board-local position back into a cell, with cell 4 at the board's centre. At a
        // UnitScale of 160, a local x of -320 gives -2 + 4 = cell 2.
        hen->EggBearPos = Vector2(static_cast<float>(RoundHalfAway(lp.x / UnitScale + 4)),
                                  static_cast<float>(RoundHalfAway(lp.y / UnitScale + 4)));
        // The hen can be gone before the half second is up, so the callback keeps a Ref and does
        // nothing when it no longer resolves.
        Ref<StoneManager> self(hen);
        Common_Expand::delayCall(
            this,
            [self] {
                if (StoneManager* s = self.get()) s->Land();
            },
            0.5f);
        return;
    }
    // EggBearPos holds a cell on both routes, never a world position.
    hen->EggBearPos = target;
    // The egg appears where the hen is now, not at the target cell. It needs the board pointer
    // handed over here, and a failed spawn simply leaves no egg.
    if (engine::Transform* egg = PoolMaster::GetInstance().SpawnItem(
            PoolType::EggBorn, hen->transform().position(), Vector3{}))
        if (auto* bear = egg->gameObject().GetComponent<DragonBearManager>())
            bear->m_gamePlay = m_gamePlay;
}

// Flies the hen to a cell in one second and calls Land when the path completes. The board arrays
// stay untouched here; HenLandDestroy claims the cell.
void MoveEffectManager::HenFlyEffect(StoneManager* hen, Vector2 target) {
    if (!hen) return;
    engine::Transform& t = hen->transform();
    const Vector3 start = t.position();
    // Cell to world is the reverse of the rounding used elsewhere. At a UnitScale of 160, cell (6,
    // 2) lies at x = 320 and y = -320 plus the board offset, and its row gives z = 2 - 9 = -7.
    const Vector3 end((target.x - 4) * UnitScale + M_Functions::GamePosOffset.x,
                      (target.y - 4) * UnitScale + M_Functions::GamePosOffset.y, target.y - 9);
    // The single bend sits 60% of the way along and is lifted by a quarter of the distance, so a
    // flight of 800 units arches 200 units above the straight line at that point.
    const Vector3 mid =
        start * 0.4f + end * 0.6f + Vector3(0, 0.25f * (end - start).magnitude(), 0);
    Ref<StoneManager> self(hen);
    engine::Tweens::Path(t, {mid, end}, 1.0f, engine::PathType::CatmullRom,
                         engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::InSine)
        .SetLink(hen->gameObject())
        .OnComplete([self] {
            if (StoneManager* s = self.get()) s->Land();
        });
    auto grow = engine::Tweens::Scale(t, 1.2f, 1.0f).SetLink(hen->gameObject());
    // A curve without keys is not applied, which leaves the tween its default ease. The other
    // optional curves below are guarded in the same way.
    if (!Curve_HenFly_Scale.keys().empty()) grow.SetEase(Curve_HenFly_Scale);
}

// Makes the cell under the hen its own and removes the piece that was there. The cell comes from
// the hen's actual position, not from EggBearPos, so it is right for a hen that came down in place
// too.
void MoveEffectManager::HenLandDestroy(StoneManager* hen) {
    M_GamePlay* gp = m_gamePlay.get();
    if (!hen || !gp) return;
    const Vector3 lp = hen->transform().localPosition;
    const int x = RoundHalfAway(lp.x / UnitScale + 4), y = RoundHalfAway(lp.y / UnitScale + 4);
    if (!cells::InBounds(x, y)) return;
    GameObject* self = &hen->gameObject();
    // The old occupant must be read before the next line overwrites the entry, since nothing else
    // here refers to it.
    GameObject* was = gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
    gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = self;
    // The pool index, the item's own X and Y and the square's upper state must all name the same
    // cell before BoardChanged is called.
    if (ItemManager* im = self->GetComponent<ItemManager>()) {
        im->X = x;
        im->Y = y;
    }
    if (SquareManager* sq = gp->SquareAt(x, y)) sq->setState_Upper(M_SquareState::Item_Hen);
    gp->BoardChanged();
    // A hen that came down on its own square takes nothing.
    if (!was || was == self) return;
    // The replaced piece gets its own HenDestroy call first and stays for another 0.3 seconds,
    // although its cell already belongs to the hen.
    if (ItemManager* im = was->GetComponent<ItemManager>()) im->HenDestroy();
    engine::Destroy(*was, 0.3f);
}

// ---- 2. lamps ----------------------------------------------------------------------------------

void MoveEffectManager::CollectLamp(int index) {
    // Takes every lamp off the board at once and leaves the show to LampActive. The cells are
    // therefore free long before the stars reach the goal.
    M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return;
    engine::PooledVector<Ref<GameObject>> lamps; // from the block pools, as the stars' copies
    lamps.reserve(gp->LampList.size());
    for (const Ref<StoneManager>& lamp : gp->LampList) {
        StoneManager* s = lamp.get();
        if (!s) continue;
        const Vector3 lp = s->transform().localPosition;
        const int x = RoundHalfAway(lp.x / UnitScale + 4), y = RoundHalfAway(lp.y / UnitScale + 4);
        GameObject* view = &s->gameObject();
        if (cells::InBounds(x, y)) {
            // What the pool holds in that cell is preferred as the object to animate. A lamp
            // outside the board, or over an empty entry, is shown by its own object instead.
            if (GameObject* inCell =
                    gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get())
                view = inCell;
            gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = {};
            if (SquareManager* sq = gp->SquareAt(x, y)) sq->setState_Upper(M_SquareState::Normal);
        }
        lamps.emplace_back(view);
    }
    gp->BoardChanged();
    // The coroutine gets its own list by move, so clearing LampList below takes nothing away from
    // the running animation.
    StartCoroutine(LampActive(std::move(lamps), index));
    Sound(M_Functions::M_AudioName::Star_Collect);
    gp->LampList.clear();
}

namespace {

engine::SkeletonAnimation* LampSkeleton(GameObject& lamp) {
    return lamp.GetComponentInChildren<engine::SkeletonAnimation>(true);
}

// Called before each animation this file starts on a lamp, so that isChangeAnim is off by then. A
// lamp without a LampManager is passed over.
void StopIdle(GameObject& lamp) {
    if (auto* l = lamp.GetComponentInChildren<LampManager>(true)) l->isChangeAnim = false;
}

} // namespace

// Lights one lamp every 0.05 seconds, so with five lamps the last starts 0.2 seconds after the
// first. The list is taken by value because it must live in the coroutine across the waits.
engine::Routine MoveEffectManager::LampActive(engine::PooledVector<Ref<GameObject>> items,
                                              int index) {
    const int n = static_cast<int>(items.size());
    Ref<MoveEffectManager> self(this);
    for (int i = 0; i < n; ++i) {
        GameObject* lamp = items[static_cast<std::size_t>(i)].get();
        if (lamp) {
            StopIdle(*lamp);
            engine::SkeletonAnimation* sk = LampSkeleton(*lamp);
            const bool last = i == n - 1;
            // Both callbacks below can run after this coroutine has ended. They hold a Ref to the
            // lamp, and the release also carries its own copy of the whole list.
            Ref<GameObject> ref(lamp);
            // The last lamp's lighting releases every star.
            auto release = [self, items, index, ref] {
                MoveEffectManager* m = self.get();
                if (!m) return;
                if (GameObject* l = ref.get()) StopIdle(*l);
                engine::Transform* flash = PoolMaster::GetInstance().SpawnItem(
                    PoolType::fx_star_flash, m->lampLastClickPos, Vector3{});
                // The flash is kept in a member because a separate delayed call, set up further
                // down, has to find it and hand it back to the pool.
                m->m_lampFlash = Ref<engine::Transform>(flash);
                // Lamps destroyed since the start are skipped. Each remaining one gets a
                // one-second burst and a star coroutine of its own, all in the same frame.
                for (int j = static_cast<int>(items.size()) - 1; j >= 0; --j) {
                    GameObject* lj = items[static_cast<std::size_t>(j)].get();
                    if (!lj) continue;
                    DespawnLater(PoolMaster::GetInstance().SpawnItem(
                                     PoolType::fx_star_bomb, lj->transform().position(), Vector3{}),
                                 1.0f);
                    m->StartCoroutine(m->CollectLampItem(Ref<GameObject>(lj), index));
                }
            };
            auto loopOn = [ref] {
                GameObject* l = ref.get();
                if (!l) return;
                StopIdle(*l);
                if (engine::SkeletonAnimation* s = LampSkeleton(*l))
                    PlayOnTrack0(*s, "CF2-2", true);
            };
            // A lamp without a valid skeleton or without this clip will never raise Complete. The
            // last lamp must then release the stars itself, or they would wait forever.
            const bool played = sk && sk->valid() && sk->skeletonData->FindAnimation("CF2-1");
            if (played) {
                engine::TrackEntry& e = sk->state().SetAnimation(0, "CF2-1", false);
                // Only the last lamp's clip sets off the stars. The earlier ones go over to their
                // looping clip and stay lit until then.
                if (last)
                    e.Complete.AddListener([release](engine::TrackEntry&) { release(); });
                else
                    e.Complete.AddListener([loopOn](engine::TrackEntry&) { loopOn(); });
            } else if (last) {
                release(); // nothing to wait for
            }
            if (last) {
                // The 1.5 seconds count from the moment the last lamp starts to light, not from
                // the moment the flash appears.
                Common_Expand::delayCall(
                    this,
                    [self] {
                        MoveEffectManager* m = self.get();
                        if (!m) return;
                        if (engine::Transform* f = m->m_lampFlash.get())
                            PoolMaster::GetInstance().DespawnItem(f);
                        m->m_lampFlash = {};
                    },
                    1.5f);
            }
        }
        // The pause also runs for a lamp that is gone, so lamp i starts at about i times 0.05
        // seconds whatever happened to the others.
        co_await engine::WaitForSeconds{0.05f};
    }
}

// Flies one star and counts it. After one frame the flight takes 0.5 + 0.3 + 0.4 = 1.2 seconds,
// and the goal is credited when that time is over.
engine::Routine MoveEffectManager::CollectLampItem(Ref<GameObject> m_item, int index) {
    co_await engine::NextFrame{};
    M_GamePlay* gp = m_gamePlay.get();
    // The entry is the manager's own object, not the star, so several equal entries can be in the
    // list at once. The Unlist call at the end names the same object.
    if (gp) gp->flyItems.emplace_back(&gameObject()); // one token per star
    const Vector3 target = CollectionPos(index);
    Vector3 p0{};
    if (GameObject* lamp = m_item.get()) {
        p0 = lamp->transform().position();
        Ref<GameObject> ref = m_item;
        // The lamp shrinks away while its star departs and is then switched off rather than
        // destroyed.
        engine::Tweens::Scale(lamp->transform(), 0.0f, 0.15f).OnComplete([ref] {
            if (GameObject* l = ref.get()) l->SetActive(false);
        });
    }
    auto flight = goalflight::BezierFlight::Start(
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_star_fly, p0, Vector3{}), p0, target);
    co_await engine::WaitForSeconds{0.5f};
    co_await engine::WaitForSeconds{0.3f};
    // The first leg has 0.8 seconds in all. The second is started by hand here and has the 0.4
    // seconds of the next wait to arrive.
    flight.SecondLeg();
    co_await engine::WaitForSeconds{0.4f};

    DespawnLater(flight.piece.get(), 0.2f);
    // Counting after the waits makes the goal change as the star reaches it. Each lamp is worth
    // one, whatever its type or cell.
    M_GamePlay::CountGoal(LevelRules::Instance.get(), index, 1);
    Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
    Unlist(m_gamePlay.get(), &gameObject());
}

// ---- 3. puddings -------------------------------------------------------------------------------

void MoveEffectManager::CollectPudding(Vector2 itemPos) {
    M_GamePlay* gp = m_gamePlay.get();
    LevelRules* lm = LevelRules::Instance.get();
    const int x = RoundHalfAway(itemPos.x), y = RoundHalfAway(itemPos.y);
    if (!gp || !lm || !cells::InBounds(x, y)) return;
    GameObject* item = gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].get();
    if (!item) return;
    Sound(M_Functions::M_AudioName::Item_mushroom_collect);
    // A locked square takes the hit on its lock alone. The early return leaves the pudding in the
    // pool, so it can be collected by a later hit.
    if (const SquareManager* sq = gp->SquareAt(x, y); sq && sq->IsInLock()) {
        tryCleanLock(Vector2(static_cast<float>(x), static_cast<float>(y)));
        return;
    }
    const ItemManager* im = item->GetComponent<ItemManager>();
    // An item without an ItemManager is looked up as a plain pudding. Slots count from 1, so a
    // result below 1 means that no goal wants this colour.
    const int slot = lm->checkCollectionColor(im ? im->m_Color : M_ItemColor::Color_Pudding);
    if (slot < 1) {
        // Without a goal there is no flight. A StoneManager clears its own block, and an item
        // lacking one is destroyed directly.
        if (auto* s = item->GetComponent<StoneManager>())
            s->ClearBlock(0);
        else
            engine::Destroy(*item);
    } else {
        // The flight gets a Ref to the piece and the cell as a value, so it does not depend on the
        // pool entry, which is emptied at the end of this method.
        StartCoroutine(PuddingTween(Ref<GameObject>(item),
                                    Vector2(static_cast<float>(x), static_cast<float>(y)), 0, slot,
                                    false));
        if (auto* sk = item->GetComponentInChildren<engine::SkeletonAnimation>(true);
            sk && PlayOnTrack0(*sk, "SJ", false))
            sk->state().AddAnimation(0, "SJ2", true, 0);
    }
    gp->ItemPool[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = {};
    gp->BoardChanged();
}

// Flies one pudding along a bent path and hands it to goalflight::Land. The piece may be destroyed
// during any wait, so it is looked up again after each one and the flight ends quietly if it is
// gone.
engine::Routine MoveEffectManager::PuddingTween(Ref<GameObject> m_item, Vector2 cell,
                                                float waitTime, int index, bool isNewCreate) {
    GameObject* piece = m_item.get();
    // When TakeOff refuses the piece nothing has been changed here yet, so the coroutine can
    // simply stop.
    if (!goalflight::TakeOff(m_gamePlay.get(), piece)) co_return;
    if (waitTime > 0) co_await engine::WaitForSeconds{waitTime};
    if (!(piece = m_item.get())) co_return;
    piece->SetActive(true);
    const float t = CollectFlightTime(cell.y);
    // A freshly created piece is shifted by 20 in z, while one from the board is raised in sorting
    // order instead. The random amount keeps puddings that fly together from sharing one layer.
    if (isNewCreate) {
        Vector3 p = piece->transform().position();
        p.z -= 20;
        piece->transform().SetPosition(p);
    } else if (engine::MeshRenderer* mr = FirstMesh(*piece)) {
        mr->sortingOrder += engine::Random::Range(150, 250);
    }
    // The piece is listed as flying only when at most one step is left.
    if (LevelRules* lm = LevelRules::Instance.get(); lm && lm->getSteps() <= 1)
        List(m_gamePlay.get(), piece);
    // A delay of up to a tenth of a second spreads out puddings that were started in the same
    // frame.
    co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.1f)};
    if (!(piece = m_item.get())) co_return;

    engine::Transform& tr = piece->transform();
    DespawnLater(
        PoolMaster::GetInstance().SpawnItem(PoolType::ItemCollectEffect, tr.position(), Vector3{}),
        1.0f);
    ShineItem(piece, 0.8f, 0.6f, Curve_Shine_CollectItem, 0);
    const Vector3 p0 = tr.position();
    const Vector3 p2 = CollectionPos(index);
    const float e = static_cast<float>(engine::Random::Range(-1, 2));
    // The bend lies halfway up and a whole multiple of 160 to the side. With e = -1, a start at
    // (0, -320) and a goal at y = 800, it is at (-160, 240).
    const Vector3 p1(p0.x + e * 160, p0.y + (p2.y - p0.y) * 0.5f, 0);
    auto path = engine::Tweens::Path(tr, {p1, p2}, t, engine::PathType::CatmullRom,
                                     engine::PathMode::Full3D, 10);
    if (!Curve_Pudding_Move.keys().empty()) path.SetEase(Curve_Pudding_Move);
    {
        const float s = M_Functions::RandomInt(2) == 0 ? -1.0f : 1.0f;
        const float deg = s * static_cast<float>(10 + M_Functions::RandomInt(56));
        engine::Tweens::PunchRotation(tr, Vector3(0, 0, deg), t, 1, 1.0f);
    }
    // The growth is timed for 1.2 times the flight, so the pudding is still in the middle of it
    // when it lands.
    auto grow = engine::Tweens::Scale(tr, 2.0f, 1.2f * t);
    if (!Curve_Pudding_Scale.keys().empty()) grow.SetEase(Curve_Pudding_Scale);

    // The four parts add up to 1, so the loop lasts exactly as long as the path. Splitting the
    // wait lets the coroutine notice a destroyed piece at 40%, 70% and 95% of the flight.
    for (float part : {0.4f, 0.3f, 0.25f, 0.05f}) {
        co_await engine::WaitForSeconds{part * t};
        if (!m_item) co_return;
    }
    goalflight::Land(m_gamePlay.get(), *m_item.get(), index);
}

// ---- 4. dragons and bird eggs ------------------------------------------------------------------

int MoveEffectManager::DragonSlot(const LevelRules& lm) {
    // Slots count from 1 and the array from 0, hence the subtraction.
    auto holds = [&lm](int s) {
        const Collections c = lm.m_Collections[static_cast<std::size_t>(s - 1)];
        return c == Collections::Item_Dragon || c == Collections::BirdEgg;
    };
    // The order 2, 3, 1 settles ties. If slots 1 and 3 both ask for a dragon or an egg, the flight
    // goes to slot 3.
    if (holds(2)) return 2;
    if (holds(3)) return 3;
    if (holds(1)) return 1;
    return 0; // no dragon or egg goal: the flight lands on slot 1's icon and counts nowhere
}

// Returns two bends and the end point. A start right of the centre is led leftwards by fixed
// steps, and any other start gets a bend worked out from the direction to the goal.
std::array<Vector3, 3> MoveEffectManager::DragonPath(Vector3 p0, Vector3 p3, float slot1Y) {
    if (p0.x > 0) {
        const float f = static_cast<float>(engine::Random::Range(-100, 100));
        // One draw f shifts both bends the same way. With f = 0, a start at (320, -300) and slot1Y
        // = 750, p1 is (120, -150) and p2 is (-40, 225).
        const Vector3 p1(p0.x - 200 + 0.6f * f, (6 * p0.y + slot1Y) / 7, 0);
        const Vector3 p2(p1.x - 160 + 0.6f * f, (p0.y + slot1Y) / 2, 0);
        return {p1, p2, p3};
    }
    const Vector3 v = (p3 - p0) / 3.732051f;
    constexpr float kDeg = 57.29578f;
    // The test avoids 0/0 when start and end coincide. A purely vertical v divides to infinity,
    // which atan turns into plus or minus 90 degrees.
    const float theta = v.x == 0 && v.y == 0 ? 0.0f : std::atan(v.y / v.x) * kDeg;
    const float phi = (theta - 55) / kDeg;
    const float len = v.magnitude();
    const float lift = len * std::fabs(std::sin(phi)) * std::sqrt(2.0f);
    // For v = (100, 100), theta is 45 and phi is -10 degrees, so lift is about 34.7. As 45 is
    // below 55 it is subtracted, and w becomes about (197, 15.3).
    const float h = std::fabs(theta) < 55 ? -lift : lift;
    const Vector3 w(len * std::fabs(std::cos(phi)) * std::sqrt(2.0f), h + 50, 0);
    // w.x is never negative, so the first bend is never left of the start. The second follows
    // about one v further on.
    const Vector3 p1 = p0 + w * engine::Random::Range(0.4f, 0.5f);
    const Vector3 p2 = p1 + v * engine::Random::Range(0.9f, 1.1f);
    return {p1, p2, p3};
}

void MoveEffectManager::DragonCollect(GameObject* m_item, float time) {
    if (!m_item || !m_item->alive()) return;
    StartCoroutine(m_DragonCollect(Ref<GameObject>(m_item), time));
}

namespace {
// Looks for the mesh at the fixed child path Item/Dragon and gives null if either step is absent,
// so callers must test the result.
engine::MeshRenderer* DragonMesh(GameObject& item) {
    engine::Transform* t = item.transform().Find("Item");
    t = t ? t->Find("Dragon") : nullptr;
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
}
} // namespace

engine::Routine MoveEffectManager::m_DragonCollect(Ref<GameObject> m_item, float time) {
    GameObject* item = m_item.get();
    if (!item) co_return;
    if (ItemManager* im = item->GetComponent<ItemManager>()) im->waitFlying(true);
    if (engine::MeshRenderer* mr = DragonMesh(*item)) mr->sortingOrder = 200;
    Sound(M_Functions::M_AudioName::SpecialItemDrop_Start);
    // The task is credited at departure and the goal on arrival, so a flight that is cut short has
    // already counted for the task.
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Item_Dragon, 1);
    if (time > 0) co_await engine::WaitForSeconds{time};
    if (!(item = m_item.get())) co_return;
    LevelRules* lm = LevelRules::Instance.get();
    const int slot = lm ? DragonSlot(*lm) : 0;
    const float unit = m_gamePlay ? m_gamePlay->UnitScale : 160.0f;
    // The end point is 1.1 cells below the icon, which is 176 units at a scale of 160. With no
    // matching goal it aims at slot 1.
    const Vector3 p3 = CollectionPos(slot > 0 ? slot : 1) - Vector3(0, 1.1f * unit, 0);
    engine::Transform& tr = item->transform();
    // The height of slot 1 shapes the bends even when the dragon is bound for another slot.
    const auto path = DragonPath(tr.position(), p3, CollectionPos(1).y);
    engine::Tweens::Path(tr, {path[0], path[1], path[2]}, 1.0f, engine::PathType::CatmullRom,
                         engine::PathMode::Full3D, 10)
        .SetEase(engine::Ease::InQuad)
        .SetLink(*item);
    co_await engine::WaitForSeconds{0.25f};
    if (!(item = m_item.get())) co_return;
    // Swelling runs from 0.25 to 0.6 seconds, the sorting order rises at 0.4, and from 0.7 the
    // item shrinks back to normal size until it arrives.
    engine::Tweens::Scale(item->transform(), 1.2f, 0.35f)
        .SetEase(engine::Ease::InCirc)
        .SetLink(*item);
    co_await engine::WaitForSeconds{0.15f};
    if (!(item = m_item.get())) co_return;
    if (engine::MeshRenderer* mr = DragonMesh(*item)) mr->sortingOrder = 300;
    co_await engine::WaitForSeconds{0.3f};
    if (!(item = m_item.get())) co_return;
    engine::Tweens::Scale(item->transform(), 1.0f, 0.3f).SetLink(*item);
    co_await engine::WaitForSeconds{0.3f};
    if (!(item = m_item.get())) co_return;
    if (slot > 0) M_GamePlay::CountGoal(lm, slot, 1);
    Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
    Unlist(m_gamePlay.get(), item);
    // The path and the last scaling end at about the same moment as the waits, so they are stopped
    // before their object is destroyed.
    engine::Tweens::Kill(item->transform());
    engine::Destroy(*item);
}

// ---- 5. special items at a drop-off: the cat and dog splash through the water band ------------

namespace {

// The dog's skeleton is one level deeper, at Item/Dog, while the other items carry theirs on Item
// itself.
engine::SkeletonAnimation* SkeletonAt(GameObject& item, bool dog) {
    engine::Transform* t = item.transform().Find("Item");
    if (t && dog) t = t->Find("Dog");
    return t ? t->gameObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
}

// If the skeleton or the clip is missing, the call does nothing and the current animation goes on.
void Loop(engine::SkeletonAnimation* sk, const char* name) {
    if (sk && sk->valid() && sk->skeletonData->FindAnimation(name))
        sk->state().SetAnimation(0, name, true);
}

// The world height of the water surface, else `fallback`.
float WaterSurface(const M_GamePlay* gp, float fallback) {
    // Every link of this chain may be absent, for example on a level without water. The first gap
    // leads to the fallback height.
    GameObject* water = gp ? gp->waterPlane.get() : nullptr;
    engine::Transform* plane = water ? water->transform().Find("waterplane") : nullptr;
    auto* sk = plane ? plane->gameObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
    engine::Bone* bone = sk ? sk->skeleton().FindBone("shuimian") : nullptr;
    return bone ? bone->GetWorldPosition(*plane).y : fallback;
}

} // namespace

int MoveEffectManager::SpecialSlot(M_ItemColor colour) {
    if (colour == M_ItemColor::Color_specail_Pos1) return 1;
    if (colour == M_ItemColor::Color_specail_Pos2) return 2;
    return 3;
}

// Lower rows fly longer. The bottom row, at worldY -640, is row 0 and takes 1.4 seconds, while row
// 8 takes about 1.04. A splash adds 1.14 seconds to either.
float MoveEffectManager::SpecialFlightTime(float worldY, bool splashes) {
    return ((worldY / 160.0f + 4) / -9.0f + 1) * 0.4f + 1.0f + (splashes ? 1.14f : 0.0f);
}

void MoveEffectManager::SpecialCollect(GameObject* m_item, float time) {
    if (!m_item || !m_item->alive()) return;
    // This is done before the coroutine starts, so the item is marked as flying at once even when
    // a delay follows.
    if (LevelRules* lm = LevelRules::Instance.get(); lm && lm->getSteps() <= 1)
        if (ItemManager* im = m_item->GetComponent<ItemManager>()) im->waitFlying(true);
    StartCoroutine(m_SpecialCollect(Ref<GameObject>(m_item), time));
}

// Sends a special item down first and then up to its goal along three points, with effects hung on
// the waypoints. Task and in-game count change at the start, the goal only after the flight.
engine::Routine MoveEffectManager::m_SpecialCollect(Ref<GameObject> m_item, float time) {
    GameObject* item = m_item.get();
    ItemManager* im = item ? item->GetComponent<ItemManager>() : nullptr;
    if (!item || !im) co_return;
    Sound(M_Functions::M_AudioName::SpecialItemDrop_Start);
    const engine::ObjectName& name = item->name;
    // Comparing at position 0 tests how the name begins, so a suffix after CookieDog or
    // CookieClown does not matter. Other names count as ordinary special items.
    ZQ_TaskManager::GetInstance().AddData(
        name.rfind("CookieDog", 0) == 0     ? ZQ_TaskDataType::Collect_CookieDog
        : name.rfind("CookieClown", 0) == 0 ? ZQ_TaskDataType::Collect_CookieClown
                                            : ZQ_TaskDataType::Collect_Item_Specail,
        1);
    const bool cat = im->ItemType == M_ItemType::Specail;
    const bool dog = im->ItemType == M_ItemType::CookieDog;
    const bool splashes = cat || dog;
    if (cat) {
        Sound("Voice_CollectFish");
        Loop(SkeletonAt(*item, false), "mao_diaoluo_shui");
    } else if (dog) {
        Sound("Voice_CollectFishBig");
        Loop(SkeletonAt(*item, true), "gou_diaoluo_shui");
    }
    ShineItem(item, 0.8f, 0.6f, Curve_Shine_CollectItem, 0);
    if (LevelRules* lm = LevelRules::Instance.get()) lm->m_specailItemInGame -= 1;
    if (time > 0) co_await engine::WaitForSeconds{time};
    if (!(item = m_item.get())) co_return;
    im = item->GetComponent<ItemManager>();
    engine::Transform& tr = item->transform();

    const int slot = SpecialSlot(im->m_Color);
    const Vector3 p0 = tr.position();
    const Vector3 p3 = CollectionPos(slot);
    // d is the climb in cells plus one, and p1 moves sideways by 1/(d + 1) of the way. From (0,
    // -160) to (320, 800), d is 7 and p1.x is 320 / 8 = 40.
    const float d = (p3.y - p0.y) / 160.0f + 1.0f;
    const Vector3 p1((d * p0.x + p3.x) / (d + 1),
                     splashes ? WaterSurface(m_gamePlay.get(), p0.y - 160) : p0.y - 160, 0);
    // The bend's y is drawn before its x, one draw a statement (as a constructor's arguments
    // their order is unspecified).
    const float by = static_cast<float>(engine::Random::Range(-200, 200));
    const float bx = static_cast<float>(engine::Random::Range(-200, 200));
    const Vector3 p2 = p3 * 0.4f + p1 * 0.6f + Vector3(bx, by, 0);
    // Remembers whether the last leg heads right, for mirroring the skeleton and choosing the tilt
    // later on.
    const bool flip = p2.x < p3.x;
    const float T = SpecialFlightTime(p0.y, splashes);
    if (engine::SkeletonAnimation* sk = SkeletonAt(*item, dog))
        if (auto* mr = sk->gameObject().GetComponent<engine::MeshRenderer>())
            mr->sortingOrder = 250 + M_Functions::RandomInt(20);
    if (!splashes) {
        const float s = static_cast<float>(M_Functions::RandomInt(2) * 2 - 1);
        engine::Tweens::PunchRotation(tr, Vector3(0, 0, s * (M_Functions::RandomInt(56) + 10)), T,
                                      1, 1.0f);
    }
    // The counter is shared because it must outlive this scope and keep its value between calls.
    // The callback ignores the index it is given and counts its own calls.
    auto waypoints = engine::MakePooledShared<int>(0);
    Ref<MoveEffectManager> self(this);
    auto path = engine::Tweens::Path(tr, {p1, p2, p3}, T, engine::PathType::CatmullRom,
                                     engine::PathMode::Full3D, 10)
                    .SetLink(*item);
    const auto& rowCurve =
        m_CocllectCurves[static_cast<std::size_t>(PieceEaseIndex(p0.y / 160.0f + 4))];
    const engine::AnimationCurve& ease = splashes ? m_CocllectNewCurves : rowCurve;
    if (!ease.keys().empty()) path.SetEase(ease);
    // Links the two callbacks: the second waypoint stores the trail here and the end of the path
    // reads it. It stays empty if no trail was spawned.
    auto trail = engine::MakePooledShared<Ref<engine::Transform>>();
    path.OnWaypointChange([self, m_item, waypoints, trail, flip, dog, cat, p3](int) {
        MoveEffectManager* m = self.get();
        GameObject* it = m_item.get();
        if (!m || !it) return;
        const int n = ++*waypoints;
        engine::Transform& t = it->transform();
        if (n == 1) {
            auto shrink = engine::Tweens::Scale(t, 0.5f, 0.5f).SetLink(*it);
            if (!m->m_CocllectNewCurvesScale.keys().empty())
                shrink.SetEase(m->m_CocllectNewCurvesScale);
        } else if (n == 2) {
            engine::Transform* splash =
                PoolMaster::GetInstance().SpawnItem(PoolType::fx_guodongyu_01, t.position(), {});
            engine::Transform* flower =
                PoolMaster::GetInstance().SpawnItem(PoolType::WaterFlower, t.position(), {});
            if (flower)
                if (auto* sk =
                        flower->gameObject().GetComponentInChildren<engine::SkeletonAnimation>(
                            true))
                    if (sk->valid() && sk->skeletonData->FindAnimation("animation"))
                        sk->state().SetAnimation(0, "animation", false);
            // The trail starts at the head bone where there is one, otherwise at the item's own
            // position.
            Vector3 from = t.position();
            engine::SkeletonAnimation* sk = (cat || dog) ? SkeletonAt(*it, dog) : nullptr;
            if (sk) {
                if (engine::Bone* b = sk->skeleton().FindBone(dog ? "tou" : "tou_X"))
                    from = b->GetWorldPosition(sk->transform());
                sk->skeleton().scaleX = flip ? -1.0f : 1.0f;
                if (sk->valid() && sk->skeletonData->FindAnimation(dog ? "gou_RC" : "mao_RC"))
                    sk->state().SetAnimation(0, dog ? "gou_RC" : "mao_RC", false);
            }
            if (engine::Transform* tt =
                    PoolMaster::GetInstance().SpawnItem(PoolType::fx_guodongyu_tuowei, from, {})) {
                PoolMaster::GetInstance().SetFollowTarget(tt, &t, false);
                *trail = Ref<engine::Transform>(tt);
            }
            Ref<engine::Transform> sRef(splash), fRef(flower);
            // The flying loop starts after 1.167 seconds, when splash and flower are also given
            // back. The item may have been destroyed by then and is checked first.
            Common_Expand::delayCall(
                m,
                [sRef, fRef, m_item, dog, cat] {
                    Despawn(sRef.get());
                    Despawn(fRef.get());
                    if (GameObject* g = m_item.get(); g && (cat || dog))
                        Loop(SkeletonAt(*g, dog), dog ? "gou_FEI" : "mao_FEI");
                },
                1.167f);
        } else if (n == 3) {
            engine::Tweens::Scale(t, 0.8f, 0.7f).SetLink(*it);
            const Vector3 dir = p3 - t.localPosition;
            // An unmirrored figure needs half a turn more. A direction of (-100, 100) gives 135 +
            // 180 = 315 degrees, a tilt of -45, while a mirrored one heading for (100, 100) uses
            // 45 as it is.
            float angle = std::atan2(dir.y, dir.x) * 57.29578f;
            if (!flip) angle += 180;
            engine::Tweens::Rotate(t, Vector3(0, 0, angle), 1.0f).SetLink(*it);
        }
    });
    path.OnComplete([self, trail] {
        MoveEffectManager* m = self.get();
        if (!m) return;
        // The Ref is copied out of the shared holder so that the delayed call carries its own. The
        // trail stays for another 0.7 seconds after the item has arrived.
        Ref<engine::Transform> tt = *trail;
        Common_Expand::delayCall(
            m,
            [tt] {
                engine::Transform* t = tt.get();
                if (!t) return;
                t->gameObject().ForEachComponentInChildren<engine::ParticleSystem>(
                    true, [](engine::ParticleSystem& ps) {
                        ps.Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
                    });
                Despawn(t);
            },
            0.7f);
    });
    if (!splashes) {
        auto grow = engine::Tweens::Scale(tr, 1.5f, 1.2f * time).SetLink(*item);
        if (!Curve_CollectScale.keys().empty()) grow.SetEase(Curve_CollectScale);
    }
    if (engine::Transform* fx = PoolMaster::GetInstance().SpawnItem(
            PoolType::MultyExplosionEffect, tr.position(), Vector3(0, 0, 90)))
        if (auto* e = fx->gameObject().GetComponent<MultyExPlosionEffect>())
            e->setAnimation("BG", false);

    co_await engine::WaitForSeconds{T};
    if (!(item = m_item.get())) co_return;
    im = item->GetComponent<ItemManager>();
    // One item can count for more than one: its m_Power is credited, or 1 if it has no
    // ItemManager.
    M_GamePlay::CountGoal(LevelRules::Instance.get(), slot, im ? im->m_Power : 1);
    Sound(M_Functions::M_AudioName::SpecialItemDrop_End);
    engine::Tweens::Kill(item->transform());
    engine::Destroy(*item);
}

// ---- 6. positive create: candies given onto the board ------------------------------------------

float MoveEffectManager::PCFlightTime(Vector3 start, Vector3 target) {
    // A fixed 0.1 seconds plus 0.2 for every 500 units, so a candy flying 1000 units takes 0.5
    // seconds.
    return (target - start).magnitude() / 500.0f * 0.2f + 0.1f;
}

void MoveEffectManager::tryPC(const std::vector<Vector2>& targets, M_ItemColor colour,
                              Vector3 source) {
    M_GamePlay* gp = m_gamePlay.get();
    LevelRules* lm = LevelRules::Instance.get();
    if (!gp || !lm) return;
    // Colours count from 1 and the templates from 0. A colour without a template ends the call
    // before anything is created.
    const engine::Template* t = lm->CertainItem(static_cast<int>(colour) - 1);
    if (!t) return;
    // A cell named twice gets two candies, and the one that lands later removes the earlier one.
    // Cells off the board are skipped without stopping the rest.
    for (const Vector2& cell : targets) {
        const int x = cells::Round(cell.x), y = cells::Round(cell.y);
        if (!cells::InBounds(x, y)) continue;
        const Vector3 start = source + Vector3(0, UnitScale, 0);
        const Vector3 end((x - 4) * UnitScale + M_Functions::GamePosOffset.x,
                          (y - 4) * UnitScale + M_Functions::GamePosOffset.y, y - 9.0f);
        GameObject& candy = engine::Instantiate(*t, start, Vector3{});
        candy.transform().localScale = Vector3(1.5f, 1.5f, 1.5f);
        candy.ForEachComponentInChildren<engine::Renderer>(
            true, [](engine::Renderer& r) { r.sortingOrder = 200; });
        const float time = PCFlightTime(start, end);
        // The bend is 70% of the way along and 400 units higher, so even a short flight comes down
        // onto its cell from above.
        const Vector3 mid = start * 0.3f + end * 0.7f + Vector3(0, 400, 0);
        Ref<GameObject> ref(&candy);
        Ref<MoveEffectManager> self(this);
        engine::Tweens::Path(candy.transform(), {mid, end}, time, engine::PathType::CatmullRom,
                             engine::PathMode::Full3D, 10)
            .SetEase(engine::Ease::InSine)
            .SetLink(candy)
            .OnComplete([self, ref, x, y] {
                MoveEffectManager* m = self.get();
                M_GamePlay* g = m ? m->m_gamePlay.get() : nullptr;
                GameObject* c = ref.get();
                if (!m || !g || !c) return;
                const Vector2 at(static_cast<float>(x), static_cast<float>(y));
                // The old piece keeps its cell during the whole flight and is removed on landing,
                // before the pool entry is overwritten.
                if (GameObject* old = g->ItemPool[x][y].get(); old && old != c)
                    m->removeItem(old, at);
                // The candy was created without a parent and joins the board's transform only now.
                // Its sorting order drops from 200 to 100 along with that.
                c->transform().SetParent(g->m_transform ? g->m_transform : &g->transform(), true);
                c->ForEachComponentInChildren<engine::Renderer>(
                    true, [](engine::Renderer& r) { r.sortingOrder = 100; });
                if (ItemManager* im = c->GetComponent<ItemManager>()) {
                    im->X = x;
                    im->Y = y;
                }
                g->ItemPool[x][y] = c;
                g->BoardChanged();
                // Called last, because by then the candy's coordinates and the pool entry agree.
                m->entrance(c, at, 0, false);
            });
        ScalePCItem(&candy, time);
    }
}

// Gives the candy its spin and swelling, timed to the flight that tryPC has just started. Both
// tweens end as the candy lands.
void MoveEffectManager::ScalePCItem(GameObject* item, float time) {
    if (!item) return;
    engine::Transform& t = item->transform();
    const Vector3 rest = t.localEulerAngles;
    const float sign = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    // The candy is first turned 90 to 180 degrees to one side and then unwinds to its original
    // angles, so it arrives upright however large the draw was.
    t.localEulerAngles = rest + Vector3(0, 0, sign * engine::Random::Range(90, 180));
    engine::Tweens::LocalRotate(t, rest, time).SetLink(*item);
    Ref<GameObject> ref(item);
    // Two scalings share the flight time. In a flight of 0.5 seconds the candy grows to 2.0 in 0.2
    // seconds and returns to 1.0 in the remaining 0.3.
    engine::Tweens::Scale(t, 2.0f, 0.4f * time).SetLink(*item).OnComplete([ref, time] {
        if (GameObject* g = ref.get())
            engine::Tweens::Scale(g->transform(), 1.0f, 0.6f * time).SetLink(*g);
    });
}
