#pragma once
// The five-match special's view: each animation on a new, higher track; the idle hint; the
// special's item goes when its blast animation ends.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/enums/M_ItemColor.h"

class M_GamePlay;
namespace engine {
class SkeletonAnimation;
}

class MultyExPlosionEffect_5 : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation;
    int n = 1;             // the next track
    int marchIndex = 1050; // the swap combination code
    engine::Vector2 m_pos{0, 0};
    M_ItemColor color = M_ItemColor::Color_Multy;
    engine::Ref<M_GamePlay> m_gamePlay; // the board its blast shines on, given with the blast

    void Awake() override;
    void setAnimation(const std::string& m_action, bool loop, int x, int y, M_ItemColor m_color,
                      int index);
    // Plays the hint once when the newest track idles on "5_xunhuan"; true when it did.
    bool Hint();

private:
    void Bind();
    bool bound_ = false;
};
