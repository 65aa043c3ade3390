// The LilySale pop-up and its template.
#include "activities/ActivityLilySale.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

using engine::GameObject;

// Shows how many purchases are left and a clock that runs down, and hands the activity chain on
// when it closes. The registered template builds the widgets and stores them in the pop-up's
// fields, which opening then fills in. Both buttons and the timer routine end in ClosePopupBase,
// where isEnd lets the first of them through and turns the others away, so the chain is continued
// once. No sale state is changed here; the count and the time are just read from the saved data.
void ActivityLilySale::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    StartCoroutine(LilyTimer());
    if (engine::Text* t = TitleText.get()) {
        t->text = LanguageManager::GetGameText(LanguageText::Month_LilySale);
        ActivityPopupKit::SetFont(t);
    }
    if (engine::Text* t = chanceTimesTxt.get())
        t->text = std::to_string(M_GameData::LilySaleCanBuyCount()) + "/3";
}

// isEnd is set before the base close, so the timer loop stops and a late button press cannot
// continue the chain a second time.
void ActivityLilySale::ClosePopupBase() {
    if (isEnd) return;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    ActivityManage::ContinueChain(ActivityChainStep::LilySale);
}

void ActivityLilySale::CloseButtonClick() {
    if (isEnd) return;
    ActivityPopupKit::ButtonSound();
    ClosePopupBase();
}

void ActivityLilySale::PlayButtonClick() {
    if (Common_Expand::isTimeLock("PlayButtonClick", 1)) return;
    ClosePopupBase();
}

// The first pass shows the time but never closes, even at zero: a pop-up opened with 0 seconds
// left shows that for one second and closes on the second pass.
engine::Routine ActivityLilySale::LilyTimer() {
    for (bool first = true; !isEnd; first = false) {
        const int left = M_GameData::GetLilySaleTimeLeftInSeconds();
        if (engine::Text* t = lilyTimer.get()) t->text = M_Functions::GetTimerInHMS(left);
        if (!first && left <= 0) {
            ClosePopupBase();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

// The early return makes a repeated call harmless, as the template is registered once.
void ActivityPopups::RegisterLilySale() {
    if (engine::Resources::FindTemplate(kLilySale)) return;
    engine::Resources::RegisterTemplate(kLilySale, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityLilySale>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {900, 1000}, 200,
                                                        engine::Color{0.9f, 0.45f, 0.6f, 1});
        engine::Transform& t = panel.transform();
        p.TitleText = &WidgetKit::MakeText(t, "Title", "", {0, 380}, {820, 100}, 60);
        WidgetKit::MakeText(t, "Tips", LanguageManager::GetGameText(LanguageText::LilySale_Tips),
                            {0, 180}, {780, 200}, 36);
        p.chanceTimesTxt = &WidgetKit::MakeText(t, "Chance", "", {0, -20}, {400, 90}, 64);
        p.lilyTimer = &WidgetKit::MakeText(t, "Timer", "", {0, -130}, {600, 60}, 40);
        ActivityPopupKit::MakeButton(t, "Play", "OK", {0, -350}, {360, 120},
                                     engine::Color{0.3f, 0.75f, 0.35f, 1}, p,
                                     &ActivityLilySale::PlayButtonClick);
        ActivityPopupKit::MakeButton(t, "Close", "X", {390, 440}, {90, 90},
                                     engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                                     &ActivityLilySale::CloseButtonClick);
    });
}
