/*
 * Plays a named skeletal animation and lets its completion event decide what becomes of the
 * object. The set methods go through Play, which binds the skeleton by Find and starts a one-shot
 * on track 1; OnComplete then branches on the finished animation's name. Play can come before
 * Start, because both call Find.
 */
#include "level/EvaluateAnim.h"

#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "foundation/tuning/M_Functions.h"

void EvaluateAnim::Find() {
    if (registered_) return;
    engine::SkeletonAnimation* skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!skeleton) return;
    m_aniamtion = skeleton;
    // Set only after a skeleton was found, so a later call can retry, yet the listener is added
    // once.
    registered_ = true;
    engine::Ref<EvaluateAnim> self(this);
    skeleton->state().Complete.AddListener([self](engine::TrackEntry& entry) {
        if (self) self->OnComplete(entry.animationName());
    });
}

void EvaluateAnim::Start() {
    Find();
    engine::SkeletonAnimation* skeleton = m_aniamtion.get();
    if (!skeleton) return;
    // Praise words have a Chinese skin.
    if (M_Functions::m_GameLanguage == LanguageIndex::Chinese &&
        gameObject().name.rfind("Evaluate ", 0) == 0) {
        skeleton->skeleton().SetSkin("ZW");
        skeleton->skeleton().SetSlotsToSetupPose();
    }
}

void EvaluateAnim::Play(const std::string& name) {
    Find();
    engine::SkeletonAnimation* skeleton = m_aniamtion.get();
    if (!skeleton || !skeleton->valid() || !skeleton->skeletonData->FindAnimation(name)) {
        // Nothing to wait for: behave as if the animation had finished.
        OnComplete(name);
        return;
    }
    skeleton->state().SetAnimation(1, name, false);
}

// The victory loop raises a completion each round; without its empty branch the last one would
// destroy the star after the first round. Unlisted names, such as "3_dang", end in that
// destruction.
void EvaluateAnim::OnComplete(const std::string& animationName) {
    if (animationName == "shengli_tanchuang_ruchang") {
        engine::SkeletonAnimation* skeleton = m_aniamtion.get();
        if (skeleton && skeleton->valid() &&
            skeleton->skeletonData->FindAnimation("shengli_tanchuang_xunhuan")) {
            engine::TrackEntry& loop =
                skeleton->state().SetAnimation(2, "shengli_tanchuang_xunhuan", true);
            // Speeds between 0.95 and 1.05 let several stars drift out of step.
            loop.timeScale = engine::Random::Range(0.95f, 1.05f);
        }
    } else if (animationName == M_Functions::Star_Shining_in_map) {
        if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
        if (engine::Transform* img = transform().Find("StarImg")) img->gameObject().SetActive(true);
    } else if (animationName == "shengli_tanchuang_xunhuan") {
        // keeps looping
    } else {
        engine::Destroy(gameObject());
    }
}
