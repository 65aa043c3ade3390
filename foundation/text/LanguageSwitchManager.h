#pragma once

// LanguageSwitchManager: the language pop-up of the settings menu. Eight toggles (index =
// LanguageType number) pick the language; the chosen one's button shows the selected
// background.

#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/text/LanguageType.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace engine

class LanguageSwitchManager : public engine::Component {
public:
    engine::Ref<engine::RectTransform> m_Scaler;
    std::vector<engine::Ref<engine::Toggle>> m_LanguageToggle;
    std::vector<engine::Ref<engine::Image>> m_BtnBgArray;
    std::vector<engine::Ref<engine::Text>> m_BtnTextArray;
    engine::SpriteRef m_kNormalBgSprite;
    engine::SpriteRef m_kSelectBgSprite;

    // Binds the toggles to their handlers (index = language); the pop-up's builder calls it.
    void BindToggles();

    void Start() override { Init(); }
    void Init();
    void OnCloseBtnClick();

    void OnEnglishToggleClick(bool) { _setLanguage(LanguageType::English); }
    void OnSimpleChineseToggleClick(bool) { _setLanguage(LanguageType::SimpleChinese); }
    void OnComplexChineseToggleClick(bool) { _setLanguage(LanguageType::ComplexChinese); }
    void OnGermanToggleClick(bool) { _setLanguage(LanguageType::German); }
    void OnFrenchToggleClick(bool) { _setLanguage(LanguageType::French); }
    void OnSpanishToggleClick(bool) { _setLanguage(LanguageType::Spanish); }
    void OnRussianToggleClick(bool) { _setLanguage(LanguageType::Russian); }
    void OnItalianToggleClick(bool) { _setLanguage(LanguageType::Italian); }

private:
    void _refreshBottonBg();
    void _setLanguage(LanguageType lType);
};
