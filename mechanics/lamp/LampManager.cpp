/*
 * Chains a lamp's idle animations: the Complete listener set up in Start only raises isChangeAnim,
 * and the next Update clears it and plays a randomly drawn variant. That clip's own completion
 * raises the flag again, so the loop keeps itself going once CF has finished.
 */
#include "mechanics/lamp/LampManager.h"

#include "collect/SkeletonPlay.h"
#include "engine/Skeleton.h"

void LampManager::Start() {
    isChangeAnim = false;
    val = ValMinMax(0, 8);
    if (!lampAnim)
        lampAnim = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true));
    engine::SkeletonAnimation* sk = lampAnim.get();
    if (!sk || listening_) return;
    listening_ = true;
    engine::Ref<LampManager> self(this);
    // The lighting "CF" and each idle variant hand over to the next idle variant.
    sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
        const std::string& n = e.animationName();
        if (LampManager* l = self.get(); l && (n == "XH1" || n == "XH2" || n == "XH3" || n == "CF"))
            l->isChangeAnim = true;
    });
}

void LampManager::Update() {
    if (!isChangeAnim) return;
    isChangeAnim = false;
    // The order is not numeric: a drawn 2 plays XH3 and a drawn 3 plays XH2.
    static constexpr const char* kNames[4] = {"", "XH1", "XH3", "XH2"};
    const int k = randomAnim[static_cast<std::size_t>(val.RandValI())];
    if (engine::SkeletonAnimation* sk = lampAnim.get()) PlayOnTrack0(*sk, kNames[k], false);
}
