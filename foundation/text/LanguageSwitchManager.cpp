/*
 * Runs the language pop-up: a toggle's handler stores the new language, which notifies the
 * subscribed components, and then the button backgrounds are redrawn. Toggles, backgrounds and
 * handlers share one index, the LanguageType number. The panel slides in from Init and out from
 * the close button, both through delayed calls.
 */
#include "foundation/helpers/GameHooks.h"
#include "foundation/text/LanguageSwitchManager.h"

#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageUtil.h"

void LanguageSwitchManager::BindToggles() {
    using Handler = void (LanguageSwitchManager::*)(bool);
    // The order must follow the LanguageType numbers: toggle 3 calls the German handler because
    // German is 3.
    static constexpr Handler kHandlers[] = {
        &LanguageSwitchManager::OnEnglishToggleClick,
        &LanguageSwitchManager::OnSimpleChineseToggleClick,
        &LanguageSwitchManager::OnComplexChineseToggleClick,
        &LanguageSwitchManager::OnGermanToggleClick,
        &LanguageSwitchManager::OnFrenchToggleClick,
        &LanguageSwitchManager::OnSpanishToggleClick,
        &LanguageSwitchManager::OnRussianToggleClick,
        &LanguageSwitchManager::OnItalianToggleClick,
    };
    // The listeners hold this reference instead of a bare this, and check it at each call in case
    // the component is gone.
    engine::Ref<LanguageSwitchManager> self(*this);
    for (std::size_t i = 0; i < m_LanguageToggle.size() && i < std::size(kHandlers); ++i) {
        engine::Toggle* toggle = m_LanguageToggle[i].get();
        // An empty slot is skipped but keeps its index, so the toggles after it still match their
        // languages.
        if (!toggle) continue;
        const Handler h = kHandlers[i];
        toggle->onValueChanged.AddListener([self, h](bool on) {
            if (LanguageSwitchManager* m = self.get()) (m->*h)(on);
        });
    }
}

void LanguageSwitchManager::Init() {
    const auto current = static_cast<std::size_t>(LanguageUtil::instance().languageType());
    // Shown as it is: switching the toggle on must not choose the languages it switches off.
    if (current < m_LanguageToggle.size())
        if (engine::Toggle* t = m_LanguageToggle[current].get()) t->SetIsOnWithoutNotify(true);
    _refreshBottonBg();
    // Captured by value and looked up again when the delayed call runs, as the panel may no longer
    // exist then.
    engine::Ref<engine::RectTransform> scaler = m_Scaler;
    Common_Expand::delayCall(
        this,
        [scaler] {
            if (engine::RectTransform* rt = scaler.get())
                engine::Tweens::AnchorPosY(*rt, 0.0f, 0.5f).SetEase(engine::Ease::OutCubic);
        },
        0.05f);
}

void LanguageSwitchManager::_refreshBottonBg() {
    const auto current = static_cast<std::size_t>(LanguageUtil::instance().languageType());
    for (std::size_t i = 0; i < m_BtnBgArray.size(); ++i)
        if (engine::Image* bg = m_BtnBgArray[i].get())
            bg->sprite = i == current ? m_kSelectBgSprite : m_kNormalBgSprite;
}

// The language is set before the backgrounds are redrawn, because _refreshBottonBg reads it back
// from LanguageUtil. Choosing the current language again changes no text but still plays the
// sound.
void LanguageSwitchManager::_setLanguage(LanguageType lType) {
    if (LevelSounds* sounds = LevelSounds::Instance()) sounds->PlayAudio("UI_PushButton");
    LanguageUtil::instance().SetLanguageType(lType);
    GameHooks::Map().CheckHeadTime();
    _refreshBottonBg();
}

void LanguageSwitchManager::OnCloseBtnClick() {
    engine::Ref<engine::RectTransform> scaler = m_Scaler;
    Common_Expand::delayCall(
        this,
        [scaler] {
            if (engine::RectTransform* rt = scaler.get())
                engine::Tweens::AnchorPosY(*rt, -1500.0f, 0.5f).SetEase(engine::Ease::InCirc);
        },
        0.1f);
    // The panel may be missing: the move-out is then still requested, with a null object.
    engine::RectTransform* rt = m_Scaler.get();
    GameHooks::Ui().UI_MoveOut(rt ? &rt->gameObject() : nullptr, true, 0.9f);
    if (LevelSounds* sounds = LevelSounds::Instance()) sounds->PlayAudio("UI_PushButton");
}
