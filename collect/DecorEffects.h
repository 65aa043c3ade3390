#pragma once
// Small decoration components of the board and the map: a shine over a material, the yellow
// flower's frame-animation receivers, a random picture scale, skeleton preloading and the record
// of a randomly placed sprite.

#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/tuning/ValMinMax.h"

namespace engine {
class Animation;
class SkeletonAnimation;
} // namespace engine

// Runs the material value "_ProcessValue" from -0.5 to 2 over 5 s, then waits 5 s, for ever.
class ShinyEffect : public engine::Component {
public:
    engine::Ref<engine::Renderer> _material; // the renderer whose material shines
    void Start() override;

private:
    engine::Routine Shine();
};

// Receivers for the events of the yellow flower's frame animation.
class YellowFlowerAnim : public engine::Component {
public:
    engine::Ref<engine::Animation> m_animation;
    int animFlag = -1;     // 0 while petals remain after a hit, 1 for the last petal
    void Awake() override; // the clip events reach the three receivers by name
    void AnimEvent();
    void CFAnimEvent();
    void XSAnim();
};

// A random uniform scale (and, when asked, a random mirror) for a picture.
class Aux_ImgRand : public engine::Component {
public:
    ValMinMax _randScale{1.0f, 1.0f};
    bool _randFlip = false;
    void Awake() override;
};

// Warms skeletons: for each listed one, a copy plays each of its animations once, then is kept
// inactive.
class Aux_SkeletalPreload : public engine::Component {
public:
    std::vector<engine::Ref<engine::SkeletonAnimation>> _preloadList;
    std::vector<engine::Ref<engine::GameObject>> _cache;
    void Awake() override;
};

// One randomly placed sprite of the map's background clouds.
struct RandSpr {
    engine::SpriteRef _spr;
    engine::Vector2 _offset{0, 0};
    ValMinMax _rot{0.0f, 0.0f};
    ValMinMax _size{1.0f, 1.0f};
};
