#pragma once
// What the month events' pop-ups (the candy tree, the flowers, the hearts and the hero-skill
// run) share beside the activity pop-up kit: sounds, pooled effects and skeleton looks that
// never throw.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/pools/PoolType.h"

namespace engine {
class SkeletonPlayer;
class TrackEntry;
class Transform;
} // namespace engine

namespace ActivityMonthKit {

void Show(const engine::Ref<engine::GameObject>& go, bool on);
void PlaySound(const std::string& name);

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
