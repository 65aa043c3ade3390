// Candy power growth and magic grass, grow ground, flower strings and the cookie maker.
#include <string>

#include "board/CornerManager.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "collect/MultyExPlosionEffect.h"
#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/pools/PoolMaster.h"
#include "rules/LevelRules.h"
#include "mechanics/StoneManager.h"

using engine::Vector2;

namespace {

// The flower walk steps only onto cells whose main state is one of these three. Its start cell is
// not tested, so a walk begun on another kind of square still lists that square.
bool IsFlower(M_SquareState s) {
    return s == M_SquareState::FlowerState1 || s == M_SquareState::FlowerState2 ||
           s == M_SquareState::FlowerState3;
}

// Adds n to the candy's power: a new badge at power 1, else the badge's number rises.
void AddPower(const engine::Template* corner, ItemManager& im, int n) {
    // A candy at power 1 gets a new badge object, and setCorner receives n, the increase, not the
    // resulting total. A higher power, a null template or a template without a CornerManager ends
    // in tryChangePower instead.
    if (im.m_Power == 1 && corner) {
        engine::GameObject& badge =
            engine::Instantiate(*corner, engine::Vector3{}, engine::Vector3{}, nullptr);
        if (auto* cm = badge.GetComponent<CornerManager>()) {
            cm->setCorner(&im.gameObject(), n);
            return;
        }
        // Without the component the new object would stay behind as a stray, so it goes before the
        // fallback runs.
        engine::Destroy(badge);
    }
    im.tryChangePower(n);
}

// Gives null for a missing board, a cell off the board, an empty cell or a destroyed object. The
// bounds test comes before the pool is indexed, because the first entry of a flower string may lie
// off the board.
StoneManager* FlowerView(M_GamePlay* gp, Vector2 c) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    engine::GameObject* go = gp && cells::InBounds(x, y) ? gp->ItemPool[x][y].get() : nullptr;
    return go && go->alive() ? go->GetComponent<StoneManager>() : nullptr;
}

} // namespace

void MoveEffectManager::Grow(Vector2 cell) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    // Rounding instead of truncating keeps a slightly inexact coordinate on its cell: 2.9999
    // becomes column 3, not 2.
    ItemManager* im = gp->ItemAt(static_cast<int>(std::nearbyint(cell.x)),
                                 static_cast<int>(std::nearbyint(cell.y)));
    if (!im) return;
    // A failed spawn costs only the visual; the power below still grows.
    if (engine::Transform* t = PoolMaster::GetInstance().SpawnItem(
            PoolType::MultyExplosionEffect, im->transform().position(), engine::Vector3{}))
        if (auto* fx = t->gameObject().GetComponent<MultyExPlosionEffect>())
            fx->setAnimation("zhufu_ruchang", false);
    AddPower(m_Corner, *im, 1);
}

void MoveEffectManager::MagicGrassAddPower(engine::GameObject* m_item) {
    ItemManager* im = m_item && m_item->alive() ? m_item->GetComponent<ItemManager>() : nullptr;
    if (!im) return;
    const int a = M_Functions::GetRandomPowerOfGrass();
    // A zero draw has to stop here, or AddPower would hang a badge with 0 on a candy of power 1.
    if (a == 0) return;
    AddPower(m_Corner, *im, a);
}

void MoveEffectManager::checkGrow(const CheckList& m_CheckPoses) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp) return;
    auto squareOf = [&](Vector2 c) {
        return gp->SquareAt(static_cast<int>(std::nearbyint(c.x)),
                            static_cast<int>(std::nearbyint(c.y)));
    };
    for (const CheckEntry& e : m_CheckPoses) {
        SquareManager* sq = squareOf(e.cell);
        // One square that already grows is enough to spread the ground over the whole list.
        // Without such a square the list changes nothing.
        if (!sq || !sq->isModGrow) continue;
        for (const CheckEntry& o : m_CheckPoses)
            if (SquareManager* s = squareOf(o.cell)) s->setModGrow();
        // The inner loop has already marked each square of the list, so looking for a second
        // source would only repeat the work.
        return;
    }
}

// Has to run before each walk, since TraversalFlowerString leaves its marks behind. A start cell
// still marked from an earlier walk would be skipped and the string would come out empty.
void MoveEffectManager::ClearVisitFlower() {
    for (auto& col : visitFlower)
        col.fill(0);
}

// Breadth-first over one shared queue; the visited grid bounds the walk (every cell is
// appended at most once, and cells off the board are never queued).
void MoveEffectManager::TraversalFlowerString(int x, int y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // The queue is a shared member and is reset here, but flowerString is only appended to, so the
    // caller must empty it first.
    traversalQueue.clear();
    traversalQueue.push_back({x, y});
    while (!traversalQueue.empty()) {
        const engine::Vector2Int c = traversalQueue.front();
        traversalQueue.pop_front();
        // Only the start can be off the board, since neighbours are tested before they are queued.
        // Such a start is listed once and not expanded.
        const bool on = cells::InBounds(c.x, c.y);
        // Marks are set when a cell leaves the queue, not when it enters. Two flowers that share
        // an unvisited neighbour can both queue it, and the second copy is dropped here.
        if (on && visitFlower[c.x][c.y]) continue;
        if (on) visitFlower[c.x][c.y] = 1;
        // The start is taken first, so entry 0 of the string is the hit cell. FlowerHit relies on
        // that order.
        flowerString.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
        if (!on || !gp) continue;
        for (int d = 0; d < 4; ++d) {
            const int nx = c.x + dx[d], ny = c.y + dy[d];
            if (!cells::InBounds(nx, ny) || visitFlower[nx][ny]) continue;
            SquareManager* sq = gp->SquareAt(nx, ny);
            if (sq && IsFlower(sq->SquareState)) traversalQueue.push_back({nx, ny});
        }
    }
}

void MoveEffectManager::FlowerHit(int X, int Y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    SquareManager* sq = gp ? gp->SquareAt(X, Y) : nullptr;
    if (!sq) return;
    ClearVisitFlower();
    flowerString.clear();
    TraversalFlowerString(X, Y);
    // The other flowers of the string bump.
    auto bumpOthers = [&] {
        // Entry 0 is the hit flower itself, so the bumping starts at entry 1.
        for (std::size_t n = 1; n < flowerString.size(); ++n)
            if (StoneManager* v = FlowerView(gp, flowerString[n])) v->SetFlowerPengAnim();
    };
    const Vector2 hitCell{static_cast<float>(X), static_cast<float>(Y)};
    // The growth step adds 1 to the state's number, so it needs the three flower states to stay
    // consecutive in the enum.
    if (sq->SquareState == M_SquareState::FlowerState1 ||
        sq->SquareState == M_SquareState::FlowerState2) {
        // Only the hit flower grows.
        sq->SquareState = static_cast<M_SquareState>(static_cast<int>(sq->SquareState) + 1);
        if (StoneManager* v = FlowerView(gp, hitCell)) v->SetFlowerStateAnim(sq->SquareState, true);
        bumpOthers();
        return;
    }
    // From here on the hit flower is fully grown, and the whole string goes with it, whatever
    // stage its other flowers have reached.
    if (sq->SquareState != M_SquareState::FlowerState3) return;
    LevelRules* lm = LevelRules::Instance.get();
    // The goal slot is read at the moment of the hit and captured, so a goal that changes during
    // the half second of delay does not alter the choice between collecting and vanishing.
    const int s = lm ? lm->checkCollectionColor(M_ItemColor::Color_FlowerCollect) : 0;
    bumpOthers();
    Common_Expand::delayCall(
        this,
        [this, s, hitCell] {
            M_GamePlay* g = M_GamePlay::Instance.get();
            if (!g) return;
            // The loop works on its own copy, so a call made inside it cannot disturb the
            // iteration by changing flowerString.
            const engine::PooledVector<Vector2> flowers(flowerString.begin(), flowerString.end());
            for (std::size_t k = 0; k < flowers.size(); ++k) {
                const int fx = static_cast<int>(flowers[k].x), fy = static_cast<int>(flowers[k].y);
                if (!cells::InBounds(fx, fy)) continue;
                const engine::Ref<engine::GameObject> item = g->ItemPool[fx][fy];
                if (SquareManager* fs = g->SquareAt(fx, fy))
                    fs->setState_Upper(M_SquareState::Normal);
                if (s >= 1) {
                    // The start times are staggered along the string: flower 0 leaves at once,
                    // flower 5 after 0.3 s.
                    if (item) CollectItem(item.get(), hitCell, k * 0.06f, s, false);
                    continue;
                }
                // Vanish after k * 0.06 s, gone 0.067 s later.
                Common_Expand::delayCall(
                    this,
                    [this, item, fx, fy] {
                        if (engine::GameObject* f = item.get())
                            if (auto* v = f->GetComponent<StoneManager>()) v->SetFlowerXSAnim();
                        Common_Expand::delayCall(
                            this,
                            [item, fx, fy] {
                                M_GamePlay* g2 = M_GamePlay::Instance.get();
                                if (item) engine::Destroy(*item.get());
                                // The cell is emptied only while it still refers to this flower,
                                // so another item that has taken the place stays.
                                if (g2 && g2->ItemPool[fx][fy] == item) g2->ItemPool[fx][fy] = {};
                            },
                            0.067f);
                    },
                    k * 0.06f);
            }
        },
        0.5f);
    gp->gameState(M_GameState::waitToCreateNew);
    // The wait grows with the string: 10 flowers give 10 * 0.06 + 0.2 = 0.8 s.
    gp->waitTime = static_cast<float>(flowerString.size()) * 0.06f + 0.2f;
}

void MoveEffectManager::CookieMakerHit(engine::GameObject* item, int X, int Y) {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!gp || !item) return;
    LevelRules* lm = LevelRules::Instance.get();
    ItemManager* im = item->GetComponent<ItemManager>();
    const int s = lm && im ? lm->checkCollectionColor(im->m_Color) : 0;
    const Vector2 p{static_cast<float>(X), static_cast<float>(Y)};
    // The maker flies to the goal panel only while its goal is unfinished. A missing rate counts
    // as 1, that is as complete, and leads to the break animation.
    if (s >= 1 && lm && lm->GoalCollectRate(s).value_or(1.0f) < 1) {
        CollectItem(item, p, 0, s, false);
    } else {
        // The maker's "CF" animation ends in its blocker view's break.
        StoneManager* view = item->GetComponent<StoneManager>();
        auto* sk = item->GetComponentInChildren<engine::SkeletonAnimation>(true);
        if (sk && sk->valid() && sk->skeletonData->FindAnimation("CF")) {
            // The animation ends some time later, when the view may already be gone, so the
            // listener holds a Ref and tests it.
            const engine::Ref<StoneManager> ref(view);
            sk->state()
                .SetAnimation(0, "CF", false)
                .Complete.AddListener([ref](engine::TrackEntry&) {
                    if (StoneManager* v = ref.get()) v->ClearBlock(0);
                });
        } else if (view) {
            view->ClearBlock(0);
        }
    }
    if (LevelSounds* snd = LevelSounds::Instance()) snd->PlayAudio("Item_cookiePack_blast");
    gp->ItemPool[X][Y] = {};
    // The maker's own cell and its four direct neighbours. A maker at (0, 0) loses two of them to
    // the bounds test and can leave at most three cookies.
    const int cells[5][2] = {{X, Y}, {X - 1, Y}, {X, Y - 1}, {X + 1, Y}, {X, Y + 1}};
    for (const auto& c : cells)
        if (JudgeCookieMaker(c[0], c[1])) gp->SquareAt(c[0], c[1])->CreateCookie();
}

// A true result also proves that the board and the square exist, which is why CookieMakerHit uses
// SquareAt without a null test.
bool MoveEffectManager::JudgeCookieMaker(int X, int Y) const {
    if (!cells::InBounds(X, Y)) return false;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    SquareManager* sq = gp ? gp->SquareAt(X, Y) : nullptr;
    if (!sq || !sq->gameObject().activeSelf()) return false;
    if (static_cast<int>(sq->SquareState) >= 100) return false;
    if (sq->isLock || sq->isBlocked || sq->isEmpty || !sq->CanMove) return false;
    return sq->SquareState_Down == M_SquareState::Normal;
}
