/*
 * Snaps the level's scale to a start value at the end of a frame, then tweens it to the target.
 */
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "level/LevelManager.h"

namespace {

// The level is resolved only after the wait, so if it is gone by then the routine just ends.
engine::Routine Zoom(engine::Ref<LevelManager> level, float from, float to, float time) {
    co_await engine::EndOfFrame{};
    LevelManager* lm = level.get();
    if (!lm) co_return;
    engine::Transform& t = lm->transform();
    t.localScale = engine::Vector3{from, from, 1};
    engine::Tweens::Kill(t);
    engine::Tweens::Scale(t, to, time);
}

} // namespace

void LevelManager::glbScaleAni(float from, float to, float time) {
    StartCoroutine(Zoom(engine::Ref<LevelManager>(this), from, to, time));
}
