// Motions of board items: blast waves, the click bump, the shine, the drop-in of new items,
// the convergence of matched candies into a new special, the squeezed slide, the hint motions
// and the failed swap. Nothing here decides a game rule; the counters touched are the clear
// count and the empty-cell watch flag of the level controller.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "board/Cells.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "match/MarchManager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using cells::Round;

int Abs(int v) {
    return v < 0 ? -v : v;
}

using cells::LongDistance;
using cells::WaveDistance;

// Compares rounded centres, so a centre stored as a float still matches its cell. Both wave
// methods use this to keep the blast's own cells from being moved.
bool IsTermCentre(const std::vector<M_Functions::MoveTerm>& terms, int x, int y) {
    for (const auto& t : terms)
        if (Round(t.CenterPos.x) == x && Round(t.CenterPos.y) == y) return true;
    return false;
}

// Cell (4,4) is the middle of the board and lands exactly on GamePosOffset. Cell (6,3) lies two
// units to the right of it and one below. The z is 0, so callers that care about depth must supply
// their own.
Vector3 CellWorld(Vector2 cell, float unit) {
    const Vector2 w = (cell - Vector2{4, 4}) * unit + M_Functions::GamePosOffset;
    return Vector3{w.x, w.y, 0};
}

using cells::ItemOf;

// May return null when the object has no such child, so callers test the result before using it.
engine::Transform* ChildItem(GameObject& go) {
    return go.transform().Find("Item");
}

template <class R> void SetOrder(GameObject& go, int order) {
    go.ForEachComponentInChildren<R>(true, [order](R& r) { r.sortingOrder = order; });
}

// Colours without a case of their own get the blue glow. That includes Color_Null, which Converge
// passes when the item has no ItemManager.
PoolType GatherGlow(M_ItemColor c) {
    switch (c) {
    case M_ItemColor::Color_G:
        return PoolType::FX_duoxiao_huiji_green;
    case M_ItemColor::Color_Y:
        return PoolType::FX_duoxiao_huiji_yellow;
    case M_ItemColor::Color_R:
    case M_ItemColor::Color_Bless:
        return PoolType::FX_duoxiao_huiji_red;
    case M_ItemColor::Color_V:
        return PoolType::FX_duoxiao_huiji_violet;
    case M_ItemColor::Color_O:
        return PoolType::FX_duoxiao_huiji_orange;
    default:
        return PoolType::FX_duoxiao_huiji_blue;
    }
}

} // namespace

// ---- blast waves -------------------------------------------------------------------------------

float MoveEffectManager::WaveDelay(int index, int d, int along) {
    // The ring next to the centre waits no longer than the centre itself, because distances 0 and
    // 1 both give m = 0. For index 1 a cell at distance 3 has m = 2 and starts after 0.2 s.
    const float m = static_cast<float>(std::max(d - 1, 0));
    switch (index) {
    case 1:
    case 1011:
        return m * 0.1f;
    // Two terms add up here: the steps along one axis and the ring. With along = 3 and d = 3 the
    // delay is 0.09 + 0.06 = 0.15 s. Explosion fills in along for these two indices only and
    // passes 0 for the rest.
    case 2:
    case 3:
        return static_cast<float>(along) * 0.03f + m * 0.03f;
    // The random part blurs the edge of the ring. Each call takes one draw from engine::Random, so
    // changing which cells get this far also changes the draws that follow.
    case 1012:
        return engine::Random::Range(0.f, 0.02f) + m * 0.05f;
    case 1022:
        return engine::Random::Range(0.f, 0.05f) + m * 0.05f;
    default:
        return 0;
    }
}

// One wave is run from the first term alone: its centre and range decide which cells move and
// when. The other terms matter only as centres that must stay still. Items are marked at once, but
// their motion starts later through a delayed call per cell.
void MoveEffectManager::Explosion(const std::vector<M_Functions::MoveTerm>& m_terms, int index) {
    if (m_terms.empty()) return;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const Vector2 C = m_terms.front().CenterPos;
    const int R = m_terms.front().range;
    for (int i = 0; i < cells::kSize; ++i)
        for (int j = 0; j < cells::kSize; ++j) {
            const Vector2 P{static_cast<float>(i), static_cast<float>(j)};
            // The index picks the distance measure as well as the timing, so it shapes the area
            // reached and the order in which cells start.
            const int d = WaveDistance(C, P, index);
            if (d > R) continue;
            GameObject* go = gp->ItemPool[i][j].get();
            ItemManager* im = ItemOf(go);
            // This relies on the order of the M_ItemAnimState values: anything above wave is left
            // alone. An item already in wave passes, so a second blast can push it again.
            if (!im || im->AnimState > M_ItemAnimState::wave) continue;
            // The mark is set before the centre test, so items on a centre also enter the wave
            // state although they get no motion here.
            im->AnimState = M_ItemAnimState::wave;
            if (IsTermCentre(m_terms, i, j)) continue;
            const Vector2 D = P - C;
            int along = 0;
            // Index 3 counts columns from the centre and index 2 counts rows. The count starts at
            // 1, so even cells level with the centre wait 0.03 s.
            if (index == 3) along = Abs(Round(C.x) - i) + 1;
            if (index == 2) along = Abs(Round(C.y) - j) + 1;
            const float delay = WaveDelay(index, d, along);
            // The item may be destroyed during the delay. The callback therefore holds a Ref and
            // looks the item up again instead of keeping the raw pointer.
            engine::Ref<ItemManager> ref(im);
            Common_Expand::delayCall(
                this,
                [ref, D, d, index] {
                    if (ItemManager* m = ref.get()) m->explosionWave(2, D, d, index);
                },
                delay);
        }
}

// Builds a map of the distance from each cell to its nearest centre, over the square areas of all
// terms. The value 0 means "do not move": the cell is out of reach or is itself a centre. A cell 3
// away from one centre and 1 away from another stores 1.
std::array<std::array<int, 9>, 9>
MoveEffectManager::FiveMarchDistances(const std::vector<M_Functions::MoveTerm>& m_terms) {
    std::array<std::array<int, 9>, 9> dist{};
    for (const auto& t : m_terms) {
        // A negative range is treated as 0, which leaves only the centre cell, and that is skipped
        // below.
        const int r = std::max(t.range, 0);
        const int cx = Round(t.CenterPos.x), cy = Round(t.CenterPos.y);
        for (int ox = -r; ox <= r; ++ox)
            for (int oy = -r; oy <= r; ++oy) {
                const int px = cx + ox, py = cy + oy;
                // The bounds test must come first, since px and py index the array further down
                // and an area near the edge reaches off the board.
                if (!cells::InBounds(px, py) || IsTermCentre(m_terms, px, py)) continue;
                const int g = LongDistance(Vector2{static_cast<float>(px), static_cast<float>(py)},
                                           t.CenterPos);
                int& cell = dist[static_cast<std::size_t>(px)][static_cast<std::size_t>(py)];
                // Because 0 stands for "not yet reached", the first distance is stored as it is
                // and later ones only replace it when smaller. The order of the terms thus has no
                // effect on the result.
                if (cell == 0 || g < cell) cell = g;
            }
    }
    return dist;
}

// Runs one joint wave for several centres. Each item moves once, timed by its nearest centre,
// instead of once per term.
void MoveEffectManager::FiveMarchExplosion(const std::vector<M_Functions::MoveTerm>& m_terms) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    const auto dist = FiveMarchDistances(m_terms);
    // The strength is measured from the range of the last term. With no terms the fallback of 1
    // has no effect, since the distance map is then all zeros and no item passes the test below.
    const int base = m_terms.empty() ? 1 : std::max(m_terms.back().range, 0);
    for (int i = 0; i < cells::kSize; ++i)
        for (int j = 0; j < cells::kSize; ++j) {
            const int g = dist[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            ItemManager* im = ItemOf(gp->ItemPool[i][j].get());
            if (!im || im->AnimState > M_ItemAnimState::wave || g <= 0) continue;
            // Strength falls by one per ring. With a base of 2, the first ring gets 1 and the
            // second gets 0.
            const int power = base - g;
            // Rings start 0.2 s apart with up to 0.3 s of scatter, so they overlap: ring 1 starts
            // within 0..0.3 s and ring 2 within 0.2..0.5 s.
            const float delay = engine::Random::Range(0.f, 0.3f) + static_cast<float>(g - 1) * 0.2f;
            // The delay can be 0 only in ring 1 when the draw is exactly 0. In that case the item
            // is moved at once without a callback.
            if (delay > 0) {
                engine::Ref<ItemManager> ref(im);
                Common_Expand::delayCall(
                    this,
                    [ref, power] {
                        // Here the item enters the wave state when the wave reaches it, whereas
                        // Explosion marks its items up front. Until then the item keeps its
                        // earlier state.
                        if (ItemManager* m = ref.get()) {
                            m->AnimState = M_ItemAnimState::wave;
                            m->explosionWave(power);
                        }
                    },
                    delay);
            } else {
                im->AnimState = M_ItemAnimState::wave;
                im->explosionWave(power);
            }
        }
}

// ---- click bump and shine ----------------------------------------------------------------------

void MoveEffectManager::PunchEffect(GameObject* item) {
    if (!item) return;
    engine::Debug::Log("Punch Item:" + item->name);
    ItemManager* im = ItemOf(item);
    // Items in a state above drop are busy and ignore the click. The item clicked before then
    // stays the current one.
    if (!im || im->AnimState > M_ItemAnimState::drop) return;
    im->AnimState = M_ItemAnimState::click;
    im->ClickedStart();
    // Comparing with im matters on a second click on the same item: without it the click state
    // just set would be turned back to stay.
    if (ItemManager* prev = ItemOf(m_ClickedItem.get()); prev && prev != im) {
        prev->ClickedEnd();
        prev->AnimState = M_ItemAnimState::stay;
    }
    // Stored last, because the step above still needs the item clicked before.
    m_ClickedItem = engine::Ref<GameObject>(item);
}

void MoveEffectManager::ShineItem(GameObject* m_item, float endValue, float duaring,
                                  float delayTime) {
    ShineItem(m_item, endValue, duaring, Curve_Shine_ItemSwap, delayTime);
}

namespace {
// Errs on the strict side. Two curves that evaluate alike but differ in a bit cost one extra copy,
// while a false match would play a flash with the wrong ease.
bool SameCurve(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    const auto& ka = a.keys();
    const auto& kb = b.keys();
    // Bit for bit: equal bits evaluate alike.
    return a.preWrapMode == b.preWrapMode && a.postWrapMode == b.postWrapMode &&
           ka.size() == kb.size() &&
           (ka.empty() || std::memcmp(ka.data(), kb.data(), ka.size() * sizeof(ka[0])) == 0);
}

// A flash's second half eases by the curve as it was when the flash began. The curves are
// tuning fields that hardly ever change, so one copy serves every flash until its curve does:
// a copy per flash cost an allocation, and made the completion too large for a callback's own
// room (another one). A copy is looked up by the curve's address and used only while its keys
// and wrap modes are the curve's to the bit.
std::shared_ptr<const engine::AnimationCurve> SnapshotOf(const engine::AnimationCurve& curve) {
    // The source address is only compared and never followed, so it may outlive its curve. It is
    // set only along with a copy, which is why the lookup by address can read the copy without a
    // null test.
    struct Snapshot {
        const engine::AnimationCurve* source = nullptr;
        std::shared_ptr<const engine::AnimationCurve> copy;
    };
    // The few shine curves of the board's managers; each level's managers bring their own, so
    // a new curve takes the place of the oldest one.
    static std::array<Snapshot, 8> snapshots;
    // Index of the slot to be replaced next. It moves round the table, so slots are given up in
    // turn, however recently they were used.
    static std::size_t oldest = 0;
    for (Snapshot& s : snapshots) {
        if (s.source != &curve) continue;
        // A retuned curve gets a new copy in the same slot. Flashes already running share
        // ownership of the old copy and finish with it.
        if (!SameCurve(*s.copy, curve))
            s.copy = engine::MakePooledShared<engine::AnimationCurve>(curve);
        return s.copy;
    }
    // A new level's managers bring the same tuned curves at new addresses: a copy equal to
    // the curve to the bit serves it as well.
    for (Snapshot& s : snapshots) {
        if (!s.copy || !SameCurve(*s.copy, curve)) continue;
        // Moves the slot to the new address, so the next lookup for this curve succeeds in the
        // first loop. If the earlier curve is still in use, it finds the copy again by content.
        s.source = &curve;
        return s.copy;
    }
    // Replacing a slot drops only the table's share of the copy; a flash that still needs it keeps
    // it alive.
    Snapshot& s = snapshots[oldest];
    oldest = (oldest + 1) % snapshots.size();
    s.source = &curve;
    s.copy = engine::MakePooledShared<engine::AnimationCurve>(curve); // its block from the pools
    return s.copy;
}
} // namespace

void MoveEffectManager::ShineItem(GameObject* m_item, float endValue, float duaring,
                                  const engine::AnimationCurve& curve, float delayTime) {
    if (!m_item) return;
    // The renderers are searched from the most specific to the most general: the sprite on the
    // "Item" child, then the top sprite of a square, then the first sprite anywhere below the
    // object. An item may end up with a sprite, a mesh, both or neither.
    engine::Transform* child = ChildItem(*m_item);
    engine::SpriteRenderer* sprite =
        child ? child->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite)
        if (SquareManager* sq = m_item->GetComponent<SquareManager>())
            sprite = sq->GetTopSpriteRenderer();
    // The first of the search (no list of them all is made).
    if (!sprite) sprite = m_item->GetComponentInChildren<engine::SpriteRenderer>(true);
    engine::MeshRenderer* mesh = nullptr;
    // The mesh search depends on the sprite. With a sprite, only the object itself and the part
    // below "Item" are searched; without one, the mesh is the main picture and the whole object is
    // searched.
    if (sprite) {
        mesh = m_item->GetComponent<engine::MeshRenderer>();
        if (!mesh && child)
            mesh = child->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    } else {
        sprite = m_item->GetComponent<engine::SpriteRenderer>();
        mesh = child ? child->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        if (!mesh) mesh = m_item->GetComponentInChildren<engine::MeshRenderer>(true);
    }
    engine::Ref<GameObject> itemRef(m_item);
    // Flashes in two steps: "_Bright" goes to 0 in 0.1 s, then after delayTime to endValue over
    // duaring. With 0.75, 0.85 s and no delay the whole flash takes 0.95 s.
    auto flash = [&](engine::Renderer* r) {
        if (!r) return;
        // Stops the tweens already running on this material, so an older flash does not write
        // "_Bright" at the same time as the new one.
        engine::Tweens::Kill(r->material());
        engine::Ref<engine::Renderer> rr(r);
        // The completion runs after this call has returned, when the curve passed by reference may
        // no longer exist. It therefore owns a share of a copy.
        std::shared_ptr<const engine::AnimationCurve> ease = SnapshotOf(curve);
        engine::Tweens::MaterialFloat(*r, "_Bright", 0, 0.1f)
            .OnComplete([rr, itemRef, endValue, duaring, delayTime, ease] {
                engine::Renderer* rend = rr.get();
                if (!rend || !itemRef) return;
                engine::Tweens::MaterialFloat(*rend, "_Bright", endValue, duaring)
                    .SetDelay(delayTime)
                    .SetEase(*ease);
            });
    };
    flash(sprite);
    flash(mesh);
}

// ---- drop-in of a new item ---------------------------------------------------------------------

void MoveEffectManager::entrance(GameObject* item, Vector2 cell, float time, bool isPreItem) {
    if (!item) return;
    StartCoroutine(ItemEntrance(engine::Ref<GameObject>(item), cell, time, isPreItem));
}

// Brings a new item in with two moves: up above its cell in 0.15 s while growing to 1.5, then down
// in 0.18 s back to size 1, followed by a bump. The item can vanish during a wait, so it is looked
// up again after each one before being used.
engine::Routine MoveEffectManager::ItemEntrance(engine::Ref<GameObject> m_item, Vector2 cell,
                                                float time, bool isPreItem) {
    const int x = Round(cell.x), y = Round(cell.y);
    const Vector2 L{(x - 4) * UnitScale, (y - 4) * UnitScale};
    if (time > 0) co_await engine::WaitForSeconds{time};
    GameObject* go = m_item.get();
    if (!go) co_return;
    go->SetActive(true);
    // Order 102 draws the item above those at 100 while it moves.
    SetOrder<engine::MeshRenderer>(*go, 102);
    SetOrder<engine::SpriteRenderer>(*go, 102);
    if (ItemManager* im = ItemOf(go)) im->SetSymbolLayer();
    // The reset is a call of its own and not a step of this routine, so it also happens for items
    // that leave the routine early below. At 0.5 s it comes after the 0.33 s of motion.
    Common_Expand::delayCall(
        this,
        [m_item] {
            GameObject* g = m_item.get();
            if (!g) return;
            ItemManager* im = ItemOf(g);
            // An item being collected keeps the sprite order it has, since lowering it would
            // interfere with its flight.
            if (!(im && im->_isCollecting())) SetOrder<engine::SpriteRenderer>(*g, 100);
            SetOrder<engine::MeshRenderer>(*g, 100);
            if (im) im->SetSymbolLayer();
        },
        0.5f);
    const float lift = isPreItem ? 96.f : 80.f;
    engine::Tweens::LocalMove(go->transform(), Vector3{L.x, L.y + lift, -50}, 0.15f)
        .SetEase(engine::Ease::OutSine);
    engine::Tweens::Scale(go->transform(), 1.5f, 0.15f).SetEase(engine::Ease::OutSine);
    co_await engine::WaitForSeconds{0.15f};
    go = m_item.get();
    if (!go) co_return;
    // The resting depth follows the row: row 0 ends at z = -9 and row 8 at z = -1.
    engine::Tweens::LocalMove(go->transform(), Vector3{L.x, L.y, static_cast<float>(y - 9)}, 0.18f)
        .SetEase(engine::Ease::InSine);
    engine::Tweens::Scale(go->transform(), 1.f, 0.18f).SetEase(engine::Ease::InSine);
    // Objects named with the prefix "ItemMachine" and those without an ItemManager land without a
    // bump.
    if (go->name.rfind("ItemMachine", 0) == 0 || !ItemOf(go)) co_return;
    co_await engine::WaitForSeconds{0.18f};
    if (ItemManager* im = ItemOf(m_item.get())) im->Punch();
    co_await engine::WaitForSeconds{0.18f};
}

// ---- convergence into a new special ------------------------------------------------------------

void MoveEffectManager::convergeTo(GameObject* item, Vector2 cell, Vector2 m_checkPos,
                                   bool IsNewItem, bool isFiveItem, ExplosionHold unit) {
    // Done before the item is tested, so the square is handled even when the item is already gone.
    checkSquare(m_checkPos, false);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!item || !item->alive()) return; // the unit goes back with it
    // The unit is moved into the routine, which from here on decides when it is given back.
    StartCoroutine(
        Converge(engine::Ref<GameObject>(item), cell, IsNewItem, isFiveItem, std::move(unit)));
    const int cx = Round(m_checkPos.x), cy = Round(m_checkPos.y);
    if (gp)
        if (SquareManager* sq = gp->SquareAt(cx, cy)) sq->MultyCreateShine();
}

engine::Routine MoveEffectManager::Converge(engine::Ref<GameObject> m_item, Vector2 pos,
                                            bool IsNewItem, bool isFiveItem, ExplosionHold unit) {
    constexpr float T = 0.3f, H = 60.f;
    const Vector3 W = CellWorld(pos, UnitScale);
    const int x = Round(pos.x), y = Round(pos.y);
    GameObject* go = m_item.get();
    if (!go) co_return;
    engine::Transform& tr0 = go->transform();
    const Vector3 local = tr0.localPosition;
    engine::Ref<engine::Transform> guang;
    if (engine::Transform* fx =
            PoolMaster::GetInstance().SpawnItem(PoolType::FX_duoxiao_guang, local, Vector3{})) {
        fx->SetParent(&tr0, true);
        guang = engine::Ref<engine::Transform>(fx);
    }
    const Vector3 wp = tr0.position();
    // Tilts the item in proportion to its horizontal distance, 55 degrees per 320 units and at
    // most 90. An item 160 to the left of the target turns by 27.5 degrees.
    const float a = std::clamp((W.x - wp.x) * 55.f / 320.f, -90.f, 90.f);
    engine::Tweens::Move(tr0, Vector3{W.x, W.y + 60, wp.z}, 0.18f)
        .SetEase(Curve_Converge_Normal_Move);
    engine::Tweens::LocalRotate(tr0, Vector3{0, 0, a}, 0.18f).SetEase(Curve_Converge_Normal_Move);
    engine::Tweens::Scale(tr0, 1.2f, 0.18f).SetEase(Curve_Converge_Normal_Move);
    const ItemManager* im0 = ItemOf(go);
    // Read before the first wait, because the item may be gone or replaced when the colour is
    // needed later.
    const M_ItemColor colour = im0 ? im0->m_Color : M_ItemColor::Color_Null;
    M_GamePlay* gp = M_GamePlay::Instance.get();

    // Tells whether the closing step may run. It is cleared while the special rises and lands, and
    // set again only after the bump, so an item lost in between skips that step.
    bool settle = true;
    if (!IsNewItem) {
        Common_Expand::delayCall(
            this,
            [m_item] {
                if (GameObject* g = m_item.get()) engine::Destroy(*g);
            },
            0.18f);
        co_await engine::WaitForSeconds{0.18f};
    } else {
        if (engine::Transform* glow =
                PoolMaster::GetInstance().SpawnItem(GatherGlow(colour), wp, Vector3{}))
            PoolMaster::GetInstance().SetFollowTarget(glow, &tr0, false);
        co_await engine::WaitForSeconds{0.18f};
        // t = 0.18: the special takes its final form and rises. A special that is gone by
        // now (replaced or blasted) still gives back the unit raised for its convergence, so
        // the board never waits for it.
        go = m_item.get();
        if (!go) {
            unit.Release();
            co_return;
        }
        if (engine::Transform* g = guang.get()) g->gameObject().SetActive(false);
        gp = M_GamePlay::Instance.get();
        const int c = static_cast<int>(colour);
        ItemManager* im = ItemOf(go);
        // Colour values 41 to 43 are not turned into a five item; they go on to the cross test
        // instead.
        if (gp && isFiveItem && !(c >= 41 && c <= 43)) {
            if (GameObject* made = gp->CreateFiveItem(pos)) {
                // The old object is destroyed only once its replacement exists. If creation
                // returns null, the old one stays and carries on with the motion.
                engine::Destroy(*go);
                made->transform().localScale = Vector3{1, 1, 1};
                // From here on m_item must name the replacement, or the later steps would look up
                // the destroyed object.
                m_item = engine::Ref<GameObject>(made);
            }
        } else if (gp && im && im->ItemType == M_ItemType::CrossMarch) {
            if (GameObject* made = gp->CreateCrossItem(pos, colour)) {
                engine::Destroy(*go);
                made->transform().localScale = Vector3{1, 1, 1};
                m_item = engine::Ref<GameObject>(made);
            }
        }
        go = m_item.get();
        engine::Transform& tr = go->transform();
        // The tweens of the flight would otherwise go on pulling at position, angle and scale
        // against the new ones.
        engine::Tweens::Kill(tr);
        engine::Tweens::LocalRotate(tr, Vector3{0, 0, 0}, 0.2f);
        engine::Tweens::Scale(tr, 1.5f, 0.2f).SetEase(Curve_Converge_NewItem_Scale_1);
        engine::Tweens::Move(tr, Vector3{W.x, W.y + H * 1.47f, -100}, 0.2f)
            .SetEase(Curve_Converge_NewItem_Scale_1);
        // A free, open cell below: the special falls at once.
        SquareManager* below = gp ? gp->SquareAt(x, y - 1) : nullptr;
        // The test of y - 1 must precede the pool access, as row 0 has no cell below it.
        // StartMultyItemDrop takes over the motion here, so the unit is released at once and the
        // routine goes straight to the closing step.
        if (gp && y - 1 >= 0 && !gp->ItemPool[x][y - 1] && below && below->CanMove) {
            gp->StartMultyItemDrop(go, x, y);
            unit.Release();
        } else {
            co_await engine::WaitForSeconds{0.2f};
            // t = 0.38: the unit goes back; the refill need not wait for the landing bump.
            gp = M_GamePlay::Instance.get();
            unit.Release();
            settle = false;
            if ((go = m_item.get())) {
                engine::Transform& t1 = go->transform();
                engine::Tweens::Move(t1, Vector3{W.x, W.y + H + 10, t1.position().z}, T * 0.5f)
                    .SetEase(engine::Ease::OutSine);
                engine::Tweens::Scale(t1, 1.5f, T * 0.5f).SetEase(engine::Ease::OutSine);
                co_await engine::WaitForSeconds{T * 0.5f};
                // t = 0.53
                if ((go = m_item.get())) {
                    engine::Transform& t2 = go->transform();
                    engine::Tweens::Move(t2, Vector3{W.x, W.y, t2.position().z}, T * 0.4f)
                        .SetEase(engine::Ease::InSine);
                    engine::Tweens::Scale(t2, 1.f, T * 0.4f).SetEase(engine::Ease::InSine);
                    // The landing tween takes 0.12 s but the wait is 0.18 s, which leaves the item
                    // at rest for 0.06 s before the bump.
                    co_await engine::WaitForSeconds{T * 0.6f};
                    // t = 0.71
                    if (ItemManager* landed = ItemOf(m_item.get())) {
                        landed->PunchDropNew();
                        co_await engine::WaitForSeconds{0.43f};
                        // t = 1.14
                        settle = true;
                    }
                }
            }
            if (!settle) co_return;
        }
    }

    // Settle: the empty-cell watch may run again once the board is quiet.
    go = m_item.get();
    gp = M_GamePlay::Instance.get();
    if (!go || !gp) co_return;
    // The flag is cleared according to the state of the game: while waiting only if m_wholeMarch
    // is empty, during play without condition, and during checking only if no match is found.
    // Other states leave it as it is.
    switch (gp->m_gameState()) {
    case M_GameState::justWait:
        if (gp->m_wholeMarch.empty()) gp->isCheckedPlaying = false;
        break;
    case M_GameState::playing:
    case M_GameState::waitToPlay:
        gp->isCheckedPlaying = false;
        break;
    case M_GameState::checkAndChange:
    case M_GameState::waitToCheck:
        if (MarchManager* mm = MarchManager::Instance.get(); mm && !mm->checkMatch(false))
            gp->isCheckedPlaying = false;
        break;
    default:
        break;
    }
    co_await engine::WaitForSeconds{0.5f};
    // The row is worked out from where the item is now, since it may have dropped in the meantime.
    // A local y of -320 gives -2 + 4 = row 2.
    if (GameObject* g = m_item.get())
        M_Functions::SetItemLayer(g, Round(g->transform().localPosition.y / 160.f + 4.f));
}

// ---- squeezed slide ----------------------------------------------------------------------------

void MoveEffectManager::CompressedMove(GameObject* item, Vector3 endPos, bool isPortrait,
                                       float duration) {
    if (!item) return;
    engine::Transform& tr = item->transform();
    engine::Tweens::LocalMove(tr, endPos, duration).SetEase(engine::Ease::Linear);
    // Starts from full size, so a squeeze cut short by a new slide does not carry over into this
    // one.
    tr.localScale = Vector3{1, 1, 1};
    // The squeeze is along the direction of travel: height for a vertical slide, width for a
    // horizontal one.
    if (isPortrait)
        engine::Tweens::ScaleY(tr, 0.85f, duration).SetEase(Curve_CompressedMove_Scale);
    else
        engine::Tweens::ScaleX(tr, 0.85f, duration).SetEase(Curve_CompressedMove_Scale);
}

// ---- hint motions ------------------------------------------------------------------------------

void MoveEffectManager::hintItemMove(GameObject* item) {
    if (!item) return;
    engine::Transform& tr = item->transform();
    engine::Tweens::LocalRotate(tr, Vector3{0, 0, 8}, 0.85f).SetEase(Curve_MultyItemLoop_Rotation);
    engine::Tweens::Scale(tr, 0.7f, 0.85f).SetEase(Curve_MultyItemLoop_Scale);
    ShineItem(item, 0.75f, 0.85f, Curve_Shine_MultyItemLoop, 0);
}

void MoveEffectManager::HintMoveEnd(GameObject* item) {
    if (!item) return;
    engine::Transform& tr = item->transform();
    // The hint's tweens must end first, or they would work against the return to angle 0 and scale
    // 1.
    engine::Tweens::Kill(tr, true);
    engine::Tweens::LocalRotate(tr, Vector3{0, 0, 0}, 0.2f);
    engine::Tweens::Scale(tr, 1.f, 0.2f);
    // Fading to 0 also stops the hint's own flash, because ShineItem kills the tweens on the
    // material before it starts.
    ShineItem(item, 0, 0.2f, Curve_Shine_MultyItemLoop, 0);
}

void MoveEffectManager::hintMultyItem(GameObject* item) {
    if (!item) return;
    // The glint is paced by the real clock, so its length is not drawn from the game's
    // shared generator (that would make a replayed game differ): it comes from the item and
    // the frame instead, 0.8..0.9 s.
    const auto h = static_cast<std::uint32_t>(item->GetInstanceID()) * 2654435761u ^
                   static_cast<std::uint32_t>(engine::Time::frameCount()) * 40503u;
    // The remainder lies in 0..1000, so both ends of the range can occur; a remainder of 500 gives
    // 0.85 s.
    const float length = 0.8f + 0.1f * static_cast<float>(h % 1001u) / 1000.f;
    ShineItem(item, 0.75f, length, Curve_Shine_MultyItemLoop, 0);
}

// ---- failed swap -------------------------------------------------------------------------------

Vector2 MoveEffectManager::SwapFailedLiftScale(Vector3 p1, Vector3 p2) {
    // Returns the lift in x and the scale in y. A height difference of more than 50 counts as a
    // vertical swap. If the first item is 160 above the second, the result is 30 and 1.3; at equal
    // height it is 40 and 1.25.
    if (p1.y - p2.y > 50) return Vector2{30, 1.3f};
    if (p2.y - p1.y > 50) return Vector2{0, 1.3f};
    return Vector2{40, 1.25f};
}

void MoveEffectManager::swapFailed(GameObject* item1, GameObject* item2) {
    StartCoroutine(
        swapFailedRoutine(engine::Ref<GameObject>(item1), engine::Ref<GameObject>(item2)));
}

// Moves both items towards each other and back, 0.1 s each way. The game is held in justWait
// meanwhile and handed back at the end, even if both items have vanished by then.
engine::Routine MoveEffectManager::swapFailedRoutine(engine::Ref<GameObject> item1,
                                                     engine::Ref<GameObject> item2) {
    // The starting places are read before any tween runs, as they are also the places the items
    // must return to.
    const Vector3 P1 = item1 ? item1->transform().position() : Vector3{};
    const Vector3 P2 = item2 ? item2->transform().position() : Vector3{};
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) {
        gp->m_gameState(M_GameState::justWait);
        gp->m_SortExchange.clear();
    }
    const Vector2 ls = SwapFailedLiftScale(P1, P2);
    const float lift = ls.x, scale = ls.y;
    if (GameObject* a = item1.get()) {
        // The first item goes 3/5 of the way across and 3/4 of the way up or down, plus the lift.
        // From x = 0 towards x = 160 it reaches 96. The z is lowered by 10 for this half and
        // restored on the way back.
        engine::Tweens::Move(
            a->transform(),
            Vector3{(2 * P1.x + 3 * P2.x) / 5, (P1.y + 3 * P2.y) / 4 + lift, P1.z - 10}, 0.1f)
            .SetEase(engine::Ease::OutSine);
        engine::Tweens::Scale(a->transform(), scale, 0.1f).SetEase(engine::Ease::OutSine);
        ShineItem(a, 0.65f, 0.1f, Curve_Shine_ItemSwap, 0);
    }
    // The second item gives way by only a quarter of the distance, from 160 to 120 in the same
    // example, and keeps its depth.
    if (GameObject* b = item2.get())
        engine::Tweens::Move(
            b->transform(),
            Vector3{(3 * P1.x + P2.x) / 4, (3 * P1.y + P2.y) / 4, b->transform().position().z},
            0.1f)
            .SetEase(engine::Ease::OutSine);
    co_await engine::WaitForSeconds{0.1f};
    if (GameObject* a = item1.get()) {
        engine::Tweens::Move(a->transform(), P1, 0.1f).SetEase(engine::Ease::InSine);
        engine::Tweens::Scale(a->transform(), 1.f, 0.1f).SetEase(engine::Ease::InSine);
    }
    if (GameObject* b = item2.get())
        engine::Tweens::Move(b->transform(), Vector3{P2.x, P2.y, b->transform().position().z}, 0.1f)
            .SetEase(engine::Ease::InSine);
    co_await engine::WaitForSeconds{0.1f};
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) {
        // The swap mark is cleared before the state changes, so the next turn does not begin with
        // a swap still in progress.
        gp->isSwapItem = false;
        // The end-of-turn chain runs on the next frame.
        gp->waitTime = -1;
        gp->m_gameState(M_GameState::waitToPlay);
    }
}
