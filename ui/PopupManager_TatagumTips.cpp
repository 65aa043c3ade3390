/*
 * Builds a notice pop-up with a title, two lines of advice and one button, and holds the button
 * back for a short countdown. Open creates an instance, Start fills the texts and stamps the time,
 * and each Update takes the passed time off Countdown before it decides whether the button can be
 * pressed. RecordTime links the two: it starts at 0, so Start must stamp it before the first
 * Update, or the whole timestamp would count as passed time. The button's click saves the flag and
 * destroys the object.
 */
#include "ui/PopupManager_TatagumTips.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

void PopupManager_TatagumTips::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 250);
        auto& p = root.AddComponent<PopupManager_TatagumTips>();
        // The click handler outlives this builder, so it keeps a Ref and looks the component up at
        // click time instead of holding the local reference.
        engine::Ref<PopupManager_TatagumTips> ref(&p);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& panel = WidgetKit::MakePopupPanel(root, {880, 760});
        p.TextTitle = &WidgetKit::MakeText(panel.transform(), "TextTitle", "", {0, 290}, {800, 100},
                                           60, dark);
        p.TextGreen = &WidgetKit::MakeText(panel.transform(), "TextGreen", "", {0, 110}, {800, 160},
                                           44, engine::Color{0.15f, 0.55f, 0.2f, 1});
        p.TextRed = &WidgetKit::MakeText(panel.transform(), "TextRed", "", {0, -70}, {800, 160}, 44,
                                         engine::Color{0.75f, 0.15f, 0.15f, 1});
        engine::Button& ok =
            WidgetKit::MakeButton(panel.transform(), "ButtonTake", "OK", {0, -270}, {360, 140},
                                  engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                      if (PopupManager_TatagumTips* t = ref.get())
                                          t->OnSureButtonClick();
                                  });
        p.ButtonTake = &ok;
        p.TextButton = ok.GetComponentInChildren<engine::Text>(true);
    });
}

PopupManager_TatagumTips* PopupManager_TatagumTips::Open() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    // Registers on demand, so a caller can open the notice without any set-up.
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<PopupManager_TatagumTips>();
}

void PopupManager_TatagumTips::Start() {
    const std::pair<engine::Ref<engine::Text>*, LanguageText> lines[] = {
        {&TextTitle, LanguageText::notice_tata_title},
        {&TextGreen, LanguageText::notice_tata_right},
        {&TextRed, LanguageText::notice_tata_wrong}};
    for (const auto& [text, key] : lines) {
        if (!*text) continue;
        (*text)->text = LanguageManager::GetGameText(key);
        Common_Expand::SetFont(text->get());
    }
    if (ButtonTake) ButtonTake->interactable = IsClick;
    RecordTime = M_Functions::GetTimeStampToInt64();
}

// The countdown runs first, so the frame that uses it up also enables the button.
void PopupManager_TatagumTips::Update() {
    UpdateButtonCountdown();
    IsClick = Countdown <= 0;
    if (ButtonTake) ButtonTake->interactable = IsClick;
}

void PopupManager_TatagumTips::UpdateButtonCountdown() {
    const std::int64_t now = M_Functions::GetTimeStampToInt64();
    const std::int64_t d = now - RecordTime;
    // Within the same second, or if the clock went back, RecordTime stays put and nothing is taken
    // off.
    if (d <= 0) return;
    // A late frame takes every second it missed at once.
    RecordTime = now;
    // With Countdown 3, RecordTime 100 and now 102, d is 2 and 1 remains. It may drop below zero,
    // which is why the checks compare with zero by range, not equality.
    Countdown -= static_cast<int>(d);
    UpdateButtonCountdown_Text(Countdown);
}

void PopupManager_TatagumTips::UpdateButtonCountdown_Text(int Seconds) {
    if (!TextButton) return;
    const std::string label = LanguageManager::GetGameText(LanguageText::Quit_OK);
    TextButton->text = Seconds > 0 ? label + std::to_string(Seconds) : label;
}

void PopupManager_TatagumTips::OnSureButtonClick() {
    M_GameData::TatagumTips(1);
    engine::Destroy(gameObject());
}
