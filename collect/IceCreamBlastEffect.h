#pragma once

#include "engine/Object.h"

namespace engine {
class SkeletonAnimation;
}

// The ice-cream blast over one cell: plays "penshe" on every spawn; when an animation completes
// it ices the cell's candy and goes back to the pool.
class IceCreamBlastEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation; // its own skeleton when not set
    int X = 0, Y = 0;
    void Awake() override;
    void InitBlastEffect();
    void SetPos(int PosX, int PosY) {
        X = PosX;
        Y = PosY;
    }

private:
    void Bind();
    bool bound_ = false;
};
