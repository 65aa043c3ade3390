/*
 * Sets canvases up and scales layouts to the screen, mostly once in Start, while the scrolling
 * texture and the spinning image advance each frame. The fitting code shares one ratio, Fit, which
 * is 1 on a 1080x1920 screen. References left unset are looked up on the object itself or in a
 * child named "Scaler", and a missing one skips its step.
 */
#include "ui/CanvasAdjust.h"

#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

namespace {

int W() {
    return engine::Screen::width();
}
int H() {
    return engine::Screen::height();
}

// The first camera on the "UI" layer, else the main camera.
engine::Camera* UiCamera() {
    const int ui = engine::LayerMask::NameToLayer("UI");
    if (ui >= 0)
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c && c->gameObject().layer == ui) return c;
    return engine::Camera::main();
}

void ScreenCamera(engine::Canvas* canvas) {
    if (!canvas) return;
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = UiCamera();
}

// (h / w) / 1920 * 1080, in floating point.
float Fit() {
    // 1536x2048 gives 1.333 / 1920 * 1080 = 0.75. The callers check the width first, since it is a
    // divisor here.
    return static_cast<float>(H()) / static_cast<float>(W()) / 1920.0f * 1080.0f;
}

} // namespace

void CanvasAdjust::Start() {
    if (!m_camvas) m_camvas = gameObject().GetComponent<engine::Canvas>();
    ScreenCamera(m_camvas.get());
    if (!m_Scaler) m_Scaler = transform().Find("Scaler");
    engine::Transform* s = m_Scaler.get();
    if (!s || W() <= 0) return;
    // Integer division: the test holds while the height is under twice the width. 1080x2100 passes
    // with a factor of about 1.09, and 1080x2400 gives 2 and keeps its scale.
    if (H() / W() <= 1) {
        const float k = Fit();
        s->localScale = engine::Vector3{k, k, k};
    }
}

void CanvasAdjust2::Start() {
    if (!m_camvas) m_camvas = gameObject().GetComponent<engine::Canvas>();
    ScreenCamera(m_camvas.get());
    // The cast to RectTransform is valid only after isRect() has confirmed the type.
    if (!m_Scaler)
        if (engine::Transform* t = transform().Find("Scaler"); t && t->isRect())
            m_Scaler = &static_cast<engine::RectTransform&>(*t);
    if (engine::RectTransform* s = m_Scaler.get(); s && W() > 0)
        s->sizeDelta = engine::Vector2{1536.0f, Fit() * 2730.0f};
}

void CanvasAdjust3::Start() {
    if (!m_camvas) m_camvas = gameObject().GetComponent<engine::Canvas>();
    if (engine::Canvas* c = m_camvas.get()) {
        c->renderMode = engine::RenderMode::WorldSpace;
        c->worldCamera = engine::Camera::main();
    }
}

void CanvasAdjust4::Start() {
    if (W() > 0 && H() / W() <= 1) {
        const float k = Fit();
        transform().localScale = engine::Vector3{k, k, k};
    }
}

void Curtain::Start() {
    if (W() <= 0 || H() <= 0) return;
    const engine::Vector3 s = transform().localScale;
    const float a = static_cast<float>(W()) / static_cast<float>(H());
    float x = s.x * (a / 0.5625f);
    // Caps the widening: past 0.62 the aspect cancels out, leaving s.x * 0.62 / 0.5625, about
    // 1.10. At 1536x2048 x stops there while y grows by 1.33.
    if (a > 0.62f) x /= a / 0.62f;
    const float y =
        s.y / ((static_cast<float>(H()) / 1920.0f) / (static_cast<float>(W()) / 1080.0f));
    transform().localScale = engine::Vector3{x, y, 0};
}

void ScrollHelper::LateUpdate() {
    // The offset advances even while the renderer is disabled, so the texture reappears further
    // along.
    uvOffset = uvOffset + uvAnimationRate * engine::Time::deltaTime();
    engine::SpriteRenderer* r = renderer.get();
    if (!r || !r->enabled()) return;
    auto& mats = r->materials();
    if (materialIndex >= 0 && materialIndex < static_cast<int>(mats.size()))
        mats[static_cast<std::size_t>(materialIndex)].SetTextureOffset(textureName, uvOffset);
}

void LoadingImg::Update() {
    engine::Vector3 e = transform().localEulerAngles;
    // Taken from the total time, not added up per frame, so frame rate causes no drift.
    e.z = -270.0f * engine::Time::time();
    transform().localEulerAngles = e;
}
