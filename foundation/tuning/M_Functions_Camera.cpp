// Camera shake and the screen's safe area.

#include "engine/Camera.h"
#include "engine/Ease.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/tuning/M_Functions.h"

void M_Functions::ShakeCamera(int power) {
    if (!_MainCamera) {
        // The first shake of a scene takes its camera and rest position.
        engine::Camera* cam = engine::Camera::main();
        if (cam == nullptr) return;
        _MainCamera = cam;
        _CameraPos = cam->transform().position();
    }
    engine::Camera& cam = *_MainCamera;
    // Back to rest before each shake, so that shakes in a row never drift the camera.
    engine::Tweens::Kill(cam, false);
    cam.transform().SetPosition(_CameraPos);
    const float strength = static_cast<float>(power) * 10.0f + 15.0f;
    engine::Tweens::ShakePosition(cam, 0.5f, engine::Vector3{strength, strength, strength}, 18,
                                  90.0f, false, true)
        .SetEase(engine::Ease::OutSine);
}

int M_Functions::GetSafeAreaHeight() {
    return engine::Screen::height() - static_cast<int>(engine::Screen::safeArea().height);
}
