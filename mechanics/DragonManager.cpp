/*
 * Plays a baby dragon's take-off and then its looped flight, and spawns the shell-break effect.
 * Start, DragonCollect and EggBreak each call Bind, so the order in which they come does not
 * matter. Bind hooks TookOff to the track events, and TookOff switches to the flight once the
 * take-off entry ends or completes.
 */
#include "mechanics/DragonManager.h"

#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "mechanics/ElementTemplates.h"

void DragonManager::Start() {
    Bind();
}

void DragonManager::Bind() {
    if (bound_) return;
    m_transform = &transform();
    if (!m_Aniamtion)
        m_Aniamtion = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    if (!DragonEggBreakEffect)
        DragonEggBreakEffect = engine::Resources::FindTemplate(ElementTemplates::kDragonEggBreak);
    engine::SkeletonAnimation* sk = m_Aniamtion.get();
    // bound_ stays false here, so a later call tries again once a skeleton exists.
    if (!sk) return;
    bound_ = true;
    engine::Ref<DragonManager> self(this);
    auto took = [self](engine::TrackEntry& e) {
        if (DragonManager* d = self.get()) d->TookOff(e);
    };
    sk->state().End.AddListener(took);
    sk->state().Complete.AddListener(took);
}

void DragonManager::TookOff(engine::TrackEntry& entry) {
    if (entry.animationName() != "baoza_2") return;
    engine::SkeletonAnimation* sk = m_Aniamtion.get();
    if (!sk || !sk->valid()) return;
    if (sk->skeletonData->FindAnimation("LD_fei")) {
        // A flight already current is left alone, so a second event for the take-off does not
        // restart it.
        engine::TrackEntry* now = sk->state().GetCurrent(0);
        if (!now || now->animationName() != "LD_fei") sk->state().SetAnimation(0, "LD_fei", true);
    }
    if (auto* mr = gameObject().GetComponent<engine::MeshRenderer>()) mr->sortingOrder = 150;
}

void DragonManager::DragonCollect() {
    Bind();
    engine::SkeletonAnimation* sk = m_Aniamtion.get();
    if (sk && sk->valid() && sk->skeletonData->FindAnimation("baoza_2"))
        sk->state().SetAnimation(0, "baoza_2", false);
}

void DragonManager::EggBreak(engine::Vector3 m_pos) {
    Bind();
    if (DragonEggBreakEffect) engine::Instantiate(*DragonEggBreakEffect, m_pos, engine::Vector3{});
}
