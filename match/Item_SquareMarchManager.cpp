/*
 * Drives the skeleton below this object and forwards touches to the board, naming the parent as
 * the touched item. Start freezes the skeleton, setAnimation puts a pose on track 1 and keeps it
 * frozen, and StartFly lets time run. The listeners added in Start then pass finished animations
 * to state_End, which starts the flying loop.
 */
#include "match/Item_SquareMarchManager.h"

#include <sstream>
#include <vector>

#include "board/M_GamePlay.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"

void Item_SquareMarchManager::Start() {
    m_animation = engine::Ref<engine::SkeletonAnimation>(
        gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid()) return;
    sk->timeScale = 0;
    engine::Ref<Item_SquareMarchManager> self(this);
    auto end = [self](engine::TrackEntry& e) {
        if (Item_SquareMarchManager* me = self.get()) me->state_End(e);
    };
    sk->state().End.AddListener(end);
    sk->state().Complete.AddListener(end);
}

// "<a>_qilai_<b>" (the take-off) is followed by its loop "<a>_feixing_<b>" on track 2.
void Item_SquareMarchManager::state_End(engine::TrackEntry& entry) {
    std::vector<std::string> parts;
    std::stringstream in(entry.animation().name);
    for (std::string p; std::getline(in, p, '_');)
        if (!p.empty()) parts.push_back(p);
    // A name such as "a_qilai_b" gives the parts a, qilai, b and the loop "a_feixing_b". The
    // loop's own Complete events also arrive here, but their second part is "feixing", so they
    // stop at this test and do not restart it.
    if (parts.size() < 3 || parts[1] != "qilai") return;
    engine::SkeletonAnimation* sk = m_animation.get();
    const std::string loop = parts[0] + "_feixing_" + parts[2];
    if (sk && sk->valid() && sk->skeletonData->FindAnimation(loop))
        sk->state().SetAnimation(2, loop, true);
}

void Item_SquareMarchManager::StartFly() {
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return;
    sk->timeScale = 1;
    if (auto* r = sk->gameObject().GetComponent<engine::MeshRenderer>()) r->sortingOrder = 200;
}

void Item_SquareMarchManager::setAnimation(const std::string& m_action) {
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(m_action)) return;
    sk->state().SetAnimation(1, m_action, false);
    // The new animation stays at its start until StartFly sets the time scale to 1.
    sk->timeScale = 0;
}

void Item_SquareMarchManager::OnMouseDown() {
    engine::Transform* parent = transform().parent();
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (!parent || !gp) return;
    const engine::Vector3 lp = parent->localPosition;
    gp->ClickItem(&parent->gameObject(), {lp.x, lp.y});
}

void Item_SquareMarchManager::OnMouseUp() {
    engine::Transform* parent = transform().parent();
    if (M_GamePlay* gp = M_GamePlay::Instance.get(); gp && parent)
        gp->ClickUp(&parent->gameObject());
}
