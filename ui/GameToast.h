#pragma once
// Small overlays that tell the player something without asking: the toast (a titled message
// that slides down, stays, optionally animates trailing dots and slides away), the
// video-not-ready notice (a paper panel with an exit button) and the no-ads strip. Each
// destroys itself when done.

#include <string>

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine

class GameToast : public engine::Component {
public:
    // Builds the toast's template at its pool path ("LevelRes/Effects/GameToast").
    static void RegisterTemplate();

    engine::Ref<engine::Text> Title, m_text;
    std::string _text;
    engine::Ref<engine::RectTransform> _PosRect;
    engine::Ref<engine::CanvasGroup> _chaseAlpha;
    engine::Ref<engine::Image> _curtain;
    engine::AnimationCurve Curve_MoveIn = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int PosYOut = 2000;
    int PosYStand = 400;

    void Awake() override;
    void Start() override;
    void SetText(const std::string& text, float timeStay, bool isLoop);
    void ui_destroy();
    void MoveOut();

private:
    engine::Routine TextLoop();
    engine::RoutineHandle loop_{};
    bool looping_ = false;
};

class VideoNotReady : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/VideoNotReady";
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> m_transform, Button_Exit;
    bool isEnd = false;

    void Start() override;
    void OnButtonClick(engine::GameObject& button);
};

class NoticeNoAds : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/NoticeNoAds";
    static void RegisterTemplate();

    engine::Ref<engine::RectTransform> _PosRect;
    engine::AnimationCurve Curve_MoveIn = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int PosYOut = 2000;
    int PosYStand = 700;

    void Start() override;
    void MoveOut();
};
