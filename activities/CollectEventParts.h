#pragma once
// Pieces shared by the three collection-event pop-ups (CandyBoom, DeliciousCandy, LuckyEggs),
// whose templates are built in code: the shell the base slides, buttons bound to the pop-up,
// the skeletal pictures of the gift box, claw, egg and hammer, and small safe calls on them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Button;
class SkeletonGraphic;
class Text;
class Transform;
} // namespace engine

class ActivityPopupBase;

namespace CollectEventParts {

inline constexpr const char* kGiftBoxSkeleton = "LevelRes/Skeletons/ActivityGiftBox";
inline constexpr const char* kClawSkeleton = "LevelRes/Skeletons/CandyBoomClaw";
inline constexpr const char* kEggSkeleton = "LevelRes/Skeletons/LuckyEgg";
inline constexpr const char* kHammerSkeleton = "LevelRes/Skeletons/LuckyHammer";

// Root canvas, a holder with the "Curtain" backdrop and the animated panel "Scaler" of `size`;
// sets the pop-up's m_Scaler and answers the panel.
engine::GameObject& MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                              engine::Vector2 size, engine::Color panelColor);

// A button whose click runs `onClick`.
engine::Button& MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick);

// The same, running a handler of the pop-up while it exists.
template <class P>
engine::Button& Bind(engine::Transform& parent, const std::string& name, const std::string& caption,
                     engine::Vector2 pos, engine::Vector2 size, engine::Color color, P& popup,
                     void (P::*handler)()) {
    engine::Ref<P> ref(&popup);
    return MakeButton(parent, name, caption, pos, size, color, [ref, handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}

// A skeletal picture on the interface from the skeleton file at `path`.
engine::SkeletonGraphic& MakeSkeleton(engine::Transform& parent, const std::string& name,
                                      const char* path, engine::Vector2 pos, engine::Vector2 size,
                                      engine::Color color);

// Animation calls that log a missing animation or skin instead of throwing.
void Play(engine::SkeletonGraphic* anim, std::string_view name, bool loop);
void Queue(engine::SkeletonGraphic* anim, std::string_view name, bool loop);
void Skin(engine::SkeletonGraphic* anim, const std::string& skin);
// A looping animation at a random speed of 0.95 to 1.05.
void LoopAtRandomSpeed(engine::SkeletonGraphic* anim, std::string_view name);

// The button sound ("UI_PushButton") and any other named sound.
void ButtonSound();
void Sound(const std::string& name);

// The localised text in the current language's font.
void SetText(engine::Text* text, const std::string& value);

} // namespace CollectEventParts
