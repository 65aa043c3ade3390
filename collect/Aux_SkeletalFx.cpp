/*
 * Falls back to the skeleton on its own object, then destroys that object when an animation
 * completes.
 */
#include "collect/Aux_SkeletalFx.h"

#include "collect/SkeletonPlay.h"

void Aux_SkeletalFx::Start() {
    if (!_ani)
        _ani = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    OnAnyComplete(_ani.get(), *this, [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}
