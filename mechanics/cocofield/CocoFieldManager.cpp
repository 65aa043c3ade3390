/*
 * Manages the petals and animations of coco field flowers and connects the field's pieces to their
 * manager and board. InitCocoFields hands each piece the manager and its m_gamePlay, so that must
 * be set beforehand. On a piece, InitFlower sets the petal count and DisappearOnePetal then takes
 * petals off one by one, reporting when none is left.
 */
#include "mechanics/cocofield/CocoFieldManager.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "collect/DecorEffects.h"
#include "engine/Animation.h"
#include "engine/Tween.h"
#include "foundation/pools/PoolMaster.h"
#include "mechanics/StoneManager.h"

namespace {

void PlayClip(YellowFlowerAnim* flower, const char* clip) {
    if (!flower) return;
    if (engine::Animation* a = flower->m_animation.get()) a->Play(clip);
}

} // namespace

// Copies the manager's board as it is now; a later change there does not reach the piece. Null
// clears the manager but keeps the board.
void SingleCocoManager::SetCocoFieldManager(CocoFieldManager* mgr) {
    cocoFieldMgr = engine::Ref<CocoFieldManager>(mgr);
    if (mgr) m_gamePlay = mgr->m_gamePlay;
}

void SingleCocoManager::InitFlower(int _petalCount) {
    petalCount = _petalCount;
    // Petals fill from index 0: a count of 3 shows 0, 1 and 2 and hides the rest.
    for (std::size_t i = 0; i < petals.size(); ++i)
        if (engine::GameObject* p = petals[i].get()) p->SetActive(static_cast<int>(i) < petalCount);
    for (int i = 0; i < petalCount; ++i)
        PlayClip(yellowFlowerAnim.get(), "cf0");
}

// Returns true once the flower is bare. From two petals, the first call hides index 1 and returns
// false; the second hides index 0, spawns the smoke effect and returns true.
bool SingleCocoManager::DisappearOnePetal(const CocoCells& cocoPosList) {
    int shown = -1;
    // Searches from the end, so petals go in the reverse of the order they fill; the test before
    // the decrement stops the unsigned index at 0.
    for (std::size_t i = petals.size(); i-- > 0;)
        if (engine::GameObject* p = petals[i].get(); p && p->activeSelf()) {
            shown = static_cast<int>(i);
            break;
        }
    if (shown < 0) return true;
    engine::GameObject* petal = petals[static_cast<std::size_t>(shown)].get();
    petal->SetActive(false);
    YellowFlowerAnim* anim = yellowFlowerAnim.get();
    engine::Transform* fx = nullptr;
    // Judged by the count before this petal is taken off, so 1 means the last petal.
    if (petalCount >= 2) {
        if (anim) anim->animFlag = 0;
        fx = PoolMaster::GetInstance().SpawnItem(PoolType::fx_chocolate_lizi,
                                                 petal->transform().position(), {});
    } else if (petalCount == 1) {
        if (anim) anim->animFlag = 1;
        fx = PoolMaster::GetInstance().SpawnItem(PoolType::fx_chocolate_smoke,
                                                 petal->transform().position(), {});
    }
    --petalCount;
    PlayClip(anim, "cf1-1");
    if (fx) {
        // The effect may be destroyed within the second, so the reference is checked before it
        // goes back to the pool.
        engine::Ref<engine::Transform> ref(fx);
        engine::Tweens::DelayedCall(1.0f, [ref] {
            if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
        });
    }
    if (petalCount < 1) return true;
    // The flowers off the hit cell's row and column sway.
    const M_GamePlay* gp = m_gamePlay.get();
    if (!gp) return false;
    for (const engine::Vector2& c : cocoPosList) {
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        // The bounds test must come before ItemPool is indexed, as the list may name cells off the
        // board.
        if (x == X || y == Y || !cells::InBounds(x, y)) continue;
        if (const engine::GameObject* go = gp->ItemPool[x][y].get())
            if (const SingleCocoManager* other = go->GetComponent<SingleCocoManager>())
                PlayClip(other->yellowFlowerAnim.get(), "cf2");
    }
    return false;
}

void CocoFieldFlower::InitFlower(int petalCount) {
    // Rebuilt on each call, so petalList holds just the petals now shown, in index order.
    petalList.clear();
    for (std::size_t i = 0; i < petals.size(); ++i) {
        engine::GameObject* p = petals[i].get();
        if (!p) continue;
        const bool on = static_cast<int>(i) < petalCount;
        p->SetActive(on);
        if (on) petalList.push_back(petals[i]);
    }
    if (petalCount > 0)
        if (YellowFlowerAnim* a = yellowFlowerAnim.get())
            if (engine::Animation* anim = a->m_animation.get()) anim->Play("cf0");
}

void CocoFieldManager::InitCocoFields() {
    for (const engine::Ref<SingleCocoManager>& piece : cocoFields)
        if (SingleCocoManager* p = piece.get()) {
            p->SetCocoFieldManager(this);
            // A piece's StoneManager keeps its own board reference, so it is set here as well.
            if (auto* s = p->gameObject().GetComponent<StoneManager>()) s->m_gamePlay = m_gamePlay;
            p->gameObject().SetActive(false);
        }
}

void CocoFieldManager::AddFlowerPosDic(engine::Vector2 pos, int flowerIndex) {
    // There are nine flower slots, 0 to 8; other indices are ignored.
    if (flowerIndex < 0 || flowerIndex >= 9) return;
    // The position is cut to whole cells for the key, and a second flower at the same cell
    // replaces the first.
    flowerPosDic[{static_cast<int>(pos.x), static_cast<int>(pos.y)}] =
        flowers[static_cast<std::size_t>(flowerIndex)];
}
