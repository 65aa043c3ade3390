/*
 * Falls back to the skeleton on its own object, then ties the object's destruction to that
 * skeleton's completion.
 */
#include "collect/DragonEggEffect.h"

#include "collect/SkeletonPlay.h"

void DragonEggEffect::Start() {
    if (!m_Aniamtion)
        m_Aniamtion = engine::Ref<engine::SkeletonAnimation>(
            gameObject().GetComponent<engine::SkeletonAnimation>());
    OnAnyComplete(m_Aniamtion.get(), *this,
                  [](engine::Component& c) { engine::Destroy(c.gameObject()); });
}
