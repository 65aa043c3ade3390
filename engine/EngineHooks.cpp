/*
 * Registers the per-frame input and tween work with the frame loop, and the matching clean-up with
 * its reset, guarded by a flag so that repeated calls are harmless.
 */
#include "engine/EngineHooks.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TweenCore.h"

namespace engine::detail {

void ResetColliders();

void InstallEngineHooks() {
    // Never cleared, because the registered hooks outlive Engine::Reset.
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetFrameSource([] { return Time::frameCount(); });
    Engine::SetStage(
        FrameStage::Input, [] { Input::ProcessFrame(); }, "input");
    Engine::SetStage(
        FrameStage::Tweens, [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); },
        "tweens");
    Engine::OnReset("tweens", [] { Tweens::Reset(); });
    Engine::OnReset("input", [] {
        ResetInput();
        ResetUi();
        ResetColliders();
        ResetCameras();
        Screen::Reset();
    });
}

} // namespace engine::detail
