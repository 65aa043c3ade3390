#pragma once

#include "engine/Object.h"

class M_GamePlay;
namespace engine {
class SkeletonAnimation;
}

// The ice-cream blast over one cell: plays "penshe" on every spawn; when an animation completes
// it ices the cell's candy and goes back to the pool.
class IceCreamBlastEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation; // its own skeleton when not set
    int X = 0, Y = 0;
    engine::Ref<M_GamePlay> m_gamePlay; // the board whose cell it ices, given at each spawn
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
