// The level scene's answers to what the board tells it (board/BoardSignals.h): its bars, its
// score's combos, its booster buttons and its top bar.
#include <functional>

#include "board/BoardSignals.h"
#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "level/ScoreManager.h"
#include "level/ToolManager.h"
#include "level/UIHandler_Level.h"
#include "level/UIHeadManager.h"
#include "rules/LevelRules.h"

namespace {

// Calls the given ScoreManager method on the current instance, and does nothing when there is
// none, so the combo signals may fire without a score.
void Combos(void (ScoreManager::*step)()) {
    if (ScoreManager* sm = ScoreManager::Instance.get()) (sm->*step)();
}

// The listeners capture nothing and look up their targets when a signal fires, so they can be
// registered before any level exists and stay valid from one level to the next. A missing target
// is skipped.
bool Listen() {
    BoardSignals::levelStarted().AddListener([](M_GamePlay& gp) {
        if (UIHandler_Level* ui = gp._uiHandler.get()) ui->UIMoveIn();
    });
    BoardSignals::entranceOver().AddListener([](M_GamePlay& gp) {
        if (UIHandler_Level* ui = gp._uiHandler.get()) ui->_UIMoveIn_Bottom();
    });
    BoardSignals::bonusPhaseStarted().AddListener([](M_GamePlay& gp) {
        if (UIHandler_Level* ui = gp._uiHandler.get()) ui->UIMoveOut(true);
    });
    BoardSignals::bonusPhaseEnded().AddListener([](M_GamePlay& gp) {
        if (UIHandler_Level* ui = gp._uiHandler.get()) ui->HideSkipCanvas();
    });
    // shown is the answer to the sender: it turns true only when a UI took over openPopup, and
    // otherwise keeps the sender's value.
    BoardSignals::levelWon().AddListener(
        [](M_GamePlay& gp, const std::function<void()>& openPopup, bool& shown) {
            if (UIHandler_Level* ui = gp._uiHandler.get()) {
                ui->VictoryShow(openPopup);
                shown = true;
            }
        });

    BoardSignals::combosStarted().AddListener([] { Combos(&ScoreManager::resetCombos); });
    BoardSignals::comboMade().AddListener([] { Combos(&ScoreManager::addCombos); });
    BoardSignals::turnEnded().AddListener([] { Combos(&ScoreManager::evaluateCombos); });

    // This signal carries no level, so both the LevelRules instance and its head bar are checked
    // before use.
    BoardSignals::boosterShown().AddListener([] {
        LevelRules* lm = LevelRules::Instance.get();
        if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr) head->HideToolsIntro();
    });
    BoardSignals::boosterUsed().AddListener([](M_Tool_Type type) {
        // Every object tagged as a tool button is offered the type; those without a ToolManager
        // are passed over.
        for (engine::GameObject* button : engine::GameObject::FindGameObjectsWithTag("ToolButton"))
            if (ToolManager* tm = button->GetComponent<ToolManager>()) tm->TryUseTool(type);
    });
    BoardSignals::goalNeedAdded().AddListener([](LevelRules& lm, int slot, int count) {
        if (UIHeadManager* head = lm.m_UIHeadManager.get()) head->AddNeedCount(slot, count);
    });
    BoardSignals::skillLaunched().AddListener([](LevelRules& lm) {
        if (UIHeadManager* head = lm.m_UIHeadManager.get()) head->LaunchSkill();
    });
    BoardSignals::topBarEffectDue().AddListener([] {
        LevelRules* lm = LevelRules::Instance.get();
        // The effect is reached by method name, so renaming ShowEffect means changing this string
        // too.
        if (UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr)
            head->gameObject().SendMessage("ShowEffect");
    });
    return true;
}

// Initialising this constant is what registers the listeners, during static initialisation. Its
// value is never read, and a second call of Listen would add them all again.
[[maybe_unused]] const bool kListening = Listen();

} // namespace
