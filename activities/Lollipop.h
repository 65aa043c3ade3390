#pragma once
// The lollipops of the DeliciousCandy pop-up, one per stage, and the records the pop-up's
// template holds about them: the sprites of each colour and the places a lollipop takes in the
// active slot and in the finished row.
//
// A lollipop is locked (its stage has not begun), active (its stage runs; it glows) or
// complete (its gift was taken). The pop-up places them directly when it opens; only a stage
// change animates them: the finished one jumps to the row, the next one springs into the slot.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {
class Animation;
class Image;
class RectTransform;
class Transform;
} // namespace engine

enum class LollipopState : int { Lock = 0, Active = 1, Complete = 2 };

struct LollipopSprite {
    engine::SpriteRef Target;                // the colour shown as the stage's target
    std::vector<engine::SpriteRef> Warppers; // [0] wrapper when locked, [1] when opened
};

struct LollipopSprites {
    LollipopSprite Lollipop;
};

struct ActiveLollipopTrans {
    engine::Vector2 Position; // local position
    float Rot_Z = 0;          // rotation about z, degrees
};

struct ActiveLollipopTranInfos {
    ActiveLollipopTrans Info;
};

class Lollipop : public engine::Component {
public:
    static constexpr const char* kCompleteLeft = "LollipopCompleteJump2Left";
    static constexpr const char* kCompleteRight = "LollipopCompleteJump2Right";
    static constexpr const char* kActiveLeft = "LollipopActive2Left";
    static constexpr const char* kActiveRight = "LollipopActive2Right";

    engine::Ref<engine::Image> Img_warppe;
    engine::Ref<engine::RectTransform> rect_Bar; // the stick
    engine::Ref<engine::Animation> anim;
    LollipopSprite m_sprites;
    engine::Ref<engine::Transform> loopEffect; // the glow while active, or none
    LollipopState state = LollipopState::Lock;

    void InitLollipop(const LollipopSprite& sprites, LollipopState newState);
    // Animates to `newState` toward `endTrans` over `duration`; `callBack` runs part way.
    // Complete answers the side it jumped to (1 left of the slot, -1 right), Active and Lock
    // answer `forward` unchanged.
    int ChangeState(LollipopState newState, const ActiveLollipopTrans& endTrans, float duration,
                    std::function<void()> callBack, int forward);
    void ShowEffect();
    void HideEffect();
    void OnDestroy() override;

private:
    void PlayClip(const char* name);
};
