/*
 * Builds the quit pop-up as a template, fills in its translated texts when an instance wakes, and
 * handles its two buttons and the back key. Closing fades the panel for half a second and then
 * destroys it, while quitting calls the platform agent and destroys it at once. Both paths clear
 * isOpenPop on the title screen, if m_title is set, and isEnd keeps a second close from starting
 * during the fade.
 */
#include "ui/ExitAppManager.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "platform/ZQ_SDKAgent.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/TilteManager.h"

namespace {
using engine::Color;
using engine::GameObject;
} // namespace

void ExitAppManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 200);
        GameObject& panel = WidgetKit::MakePopupPanel(root, {860, 700});
        auto& m = root.AddComponent<ExitAppManager>();
        m.Text_Resume = &WidgetKit::MakeText(panel.transform(), "Text_Resume", "", {0, 250},
                                             {800, 110}, 70, Color{0.45f, 0.22f, 0.1f, 1});
        m.Text_Describe = &WidgetKit::MakeText(panel.transform(), "Text_Describe", "", {0, 60},
                                               {780, 220}, 46, Color{0.2f, 0.15f, 0.1f, 1});
        // The button handlers hold a Ref and test it on each click instead of keeping a bare
        // pointer to the component.
        engine::Ref<ExitAppManager> self(&m);
        engine::Button& play =
            WidgetKit::MakeButton(panel.transform(), "Button_Resume", "", {-190, -230}, {340, 150},
                                  Color{0.25f, 0.70f, 0.30f, 1}, [self] {
                                      if (ExitAppManager* e = self.get()) e->ui_btnClose();
                                  });
        // Text_Quit is the caption of Button_Resume, not of Button_Quit. It is created empty and
        // gets the Quit_PlayOn text in Awake; Button_Quit keeps its fixed caption.
        m.Text_Quit =
            play.gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
        WidgetKit::MakeButton(panel.transform(), "Button_Quit", "Quit", {190, -230}, {340, 150},
                              Color{0.8f, 0.3f, 0.25f, 1}, [self] {
                                  if (ExitAppManager* e = self.get()) e->ui_btnExit();
                              });
    });
}

void ExitAppManager::Awake() {
    Common_Expand::SetFont(this);
    // Text_Resume is the heading at the top of the panel, so it takes the Quit text.
    if (engine::Text* t = Text_Resume.get())
        t->text = LanguageManager::GetGameText(LanguageText::Quit);
    if (engine::Text* t = Text_Describe.get())
        t->text = LanguageManager::GetGameText(LanguageText::QuitGameDetail);
    if (engine::Text* t = Text_Quit.get())
        t->text = LanguageManager::GetGameText(LanguageText::Quit_PlayOn);
    if (auto* c = gameObject().GetComponent<engine::Canvas>())
        c->worldCamera = engine::Camera::main();
}

void ExitAppManager::Start() {}

void ExitAppManager::Update() {
    // Repeated presses during the fade are absorbed by the isEnd test in ui_btnClose.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ui_btnClose();
}

void ExitAppManager::ui_btnClose() {
    if (isEnd) return;
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
    isEnd = true;
    MyDotweenAdd::FadeTo(&gameObject(), 0.0f, 0.5f, engine::Ease::Linear);
    // The pop-up can be destroyed before the delay ends, for example by ui_btnExit, so the
    // callback checks the Ref before touching any member.
    engine::Ref<ExitAppManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            ExitAppManager* e = self.get();
            if (!e) return;
            // Cleared after the fade, not at the click, so the title still counts the pop-up as
            // open while it is visible. The 0.5 s delay matches the fade's length; change them
            // together.
            if (TilteManager* t = e->m_title.get()) t->isOpenPop = false;
            engine::Destroy(e->gameObject());
            e->isEnd = false;
        },
        0.5f);
}

void ExitAppManager::ui_btnExit() {
    ZQ_SDKAgent::Instance().AndroidQuitGame();
    if (TilteManager* t = m_title.get()) t->isOpenPop = false;
    engine::Destroy(gameObject());
}

void ExitAppManager::ui_destroy() {
    engine::Destroy(gameObject());
    isEnd = false;
}
