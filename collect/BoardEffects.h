#pragma once
// Small board effects that end themselves: by pool return, destruction or deactivation.

#include <array>
#include <functional>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Tween.h"

// Returns to the effect pool `delayTime` seconds after each activation.
class SelfKillEffect : public engine::Component {
public:
    float delayTime = 1.8f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween timer_;
};

// Destroys its object 1 s after it starts.
class AutoKillEffect : public engine::Component {
public:
    void Start() override;
};

// Receivers for the events of a frame animation.
class AnimEventDestroy : public engine::Component {
public:
    std::function<void()> callBackAction;
    void InitCallBack(std::function<void()> action) { callBackAction = std::move(action); }
    // Runs the stored action, if any, then deactivates the object.
    void CompleteCallBack();
    void DestroyObject() { gameObject().SetActive(false); }
    void ShowEffect();
};

// The flying donut: its sprite by colour (0 plain, 61..66 the stone colours).
class DonutFly : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> SprDonut;
    std::array<engine::SpriteRef, 7> _sprites{};
    void SetDonutColor(int color);
};

namespace engine {
class SkeletonAnimation;
}

// A pooled skeletal effect: back to the pool when any animation completes.
class AnimationEffect_Pool : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> _animation;
    void Start() override;
};

// A skeletal effect destroyed when any animation completes.
class Aux_SkeletalFx : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> _ani; // its own skeleton when not set
    void Start() override;
};

// The dragon egg's hatch effect, destroyed when any animation completes.
class DragonEggEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_Aniamtion;
    void Start() override;
};

// The box bomb's effect: idles, then plays its out animation and goes when that ends.
class BombEffectManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_Anim;
    void Start() override;
    void BombOut();

private:
    bool out_ = false;
};

// The flying macaroon: its skin by colour.
class FlyMacaroonEffect : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> beanAnim;
    void SetColor(int colorID);
};
