#pragma once
// The baby dragon inside an egg item: its take-off animation and the shell-break effect.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

class DragonManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_Aniamtion;
    engine::Transform* m_transform = nullptr;
    const engine::Template* DragonEggBreakEffect = nullptr; // the shell-break effect

    void Start() override;
    // Plays the take-off "baoza_2" once; the dragon then flies on "LD_fei".
    void DragonCollect();
    // The shell-break effect at a position (it goes by itself when its animation completes).
    void EggBreak(engine::Vector3 m_pos);

private:
    void Bind();
    void TookOff(engine::TrackEntry& entry);
    bool bound_ = false;
};
