/*
 * Queues a one-second delayed destroy at start, with no timer of its own.
 */
#include "collect/AutoKillEffect.h"

void AutoKillEffect::Start() {
    engine::Destroy(gameObject(), 1.0f);
}
