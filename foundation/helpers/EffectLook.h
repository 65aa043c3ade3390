#pragma once
// How the game's particle effects look (what their templates would hold as art data): sparks of
// one colour flying out, shrinking and fading over their life. Only the look: how long an
// effect lives and emits stays its template's own.
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
}

namespace EffectLook {

// `size` across and `speed` per second in the effect's own units (world or layout).
void Sparks(engine::ParticleSystem& ps, engine::Color color, float size, float speed);

} // namespace EffectLook
