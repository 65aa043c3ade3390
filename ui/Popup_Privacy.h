#pragma once
// The privacy notice of a first start, and its language panel. Either button acknowledges
// the notice and closes it; the callback (the title's ButtonsIn) runs after the close.

#include <functional>
#include <vector>

#include "engine/Object.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine

class Popup_Privacy : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/PopupPrivacy";
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> _popup;
    engine::Ref<engine::ScrollRect> _scrollbar; // the notice text's scroll view
    std::vector<engine::Ref<engine::Text>> _txts;
    engine::Ref<engine::Image> _curtain;
    std::function<void()> _callBack;
    bool closing = false;

    void Start() override;
    void SetCloseCallBack(std::function<void()> callBack) { _callBack = std::move(callBack); }
    void PrivacyClick(bool isAccept);
};

class PrivacyPanelLanguageContent : public engine::Component {
public:
    engine::Ref<engine::GameObject> zhContent, enContent;
    engine::Ref<engine::RectTransform> contentRt;
    LanguageType _currentLgType = LanguageType::English;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    int listener_ = 0;
    bool started_ = false;
};
