/*
 * Writes start values and over-life changes straight into the given particle system, keeping no
 * state between calls.
 */
#include "foundation/helpers/EffectLook.h"

#include "engine/Curve.h"
#include "engine/Particles.h"

namespace EffectLook {

void Sparks(engine::ParticleSystem& ps, engine::Color color, float size, float speed) {
    ps.main.startColor = color;
    ps.main.startSize = size;
    ps.main.startSpeed = speed;
    ps.sizeOverLifetime.enabled = true;
    // A spark starting at size 10 ends at 2.
    ps.sizeOverLifetime.size = engine::AnimationCurve{{0, 1}, {1, 0.2f}};
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.end = engine::Color{1, 1, 1, 0};
}

} // namespace EffectLook
