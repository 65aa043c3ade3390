#pragma once
// Shared pieces of the month events' pop-ups (the candy tree, the flowers, the hearts and the
// hero-skill run), built in code: the shell the base slides, buttons bound to a handler of the
// pop-up, sounds, pooled effects and skeleton looks that never throw.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/pools/PoolType.h"

namespace engine {
class Button;
class SkeletonPlayer;
class TrackEntry;
class Transform;
} // namespace engine

class ActivityPopupBase;

namespace ActivityMonthKit {

// Root canvas at `sortingOrder`, a holder with the "Curtain" backdrop and the animated panel
// "Scaler" of `size`; sets the pop-up's m_Scaler and answers the panel.
engine::GameObject& MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                              engine::Vector2 size, int sortingOrder, engine::Color panelColor);

// A button whose click runs `onClick` (bound by the template like an editor binding).
engine::Button& MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick);
// The same, running a handler of the pop-up while it exists.
template <class P>
engine::Button& Bind(engine::Transform& parent, const std::string& name,
                     const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                     engine::Color color, P& popup, void (P::*handler)()) {
    engine::Ref<P> ref(&popup);
    return MakeButton(parent, name, caption, pos, size, color, [ref, handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}

void Show(const engine::Ref<engine::GameObject>& go, bool on);
void PlaySound(const std::string& name);
void ButtonSound();

// A pooled effect at a world position; Despawn gives it back and empties the reference.
engine::Transform* Spawn(PoolType type, engine::Vector3 at);
void Despawn(engine::Ref<engine::Transform>& effect);
// Stops the particles of an effect (its own and its children's).
void StopParticles(engine::Transform* effect);

// Sets or queues a look on track 0; an unknown name is logged and answers null.
engine::TrackEntry* SetLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float speed = 1);
engine::TrackEntry* AddLook(engine::SkeletonPlayer* sk, std::string_view name, bool loop,
                            float delay = 0, float speed = 1);
// The name of what track 0 plays, "" when nothing.
std::string CurrentLook(engine::SkeletonPlayer* sk);

} // namespace ActivityMonthKit
