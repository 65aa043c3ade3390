/*
 * Builds and runs two pop-ups: a form for typing a gift code, and a small message box with an OK
 * button. When editing ends, the form checks only the length of the text, keeps the result in a
 * flag and shows it as a right or wrong mark. The templates wire the handlers through Refs, so a
 * late event finds nothing to call after the component is gone. Start must run before the form can
 * move in or out, since it is what finds the body panel by its path.
 */
#include "shop/RedeemGiftManager.h"

#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

void RedeemGiftManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        auto& r = root.AddComponent<RedeemGiftManager>();
        engine::Ref<RedeemGiftManager> ref(&r);
        // Both panels are named "Scaler": the outer one darkens the screen and the inner one is
        // the body. Start looks for the path "Scaler/Scaler", so neither name can change alone.
        engine::GameObject& outer = WidgetKit::MakePanel(
            root.transform(), "Scaler", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& body = WidgetKit::MakePanel(
            outer.transform(), "Scaler", {0, 0}, {860, 560}, engine::Color{0.96f, 0.9f, 0.8f, 1});
        engine::GameObject& field = WidgetKit::MakePanel(body.transform(), "InputField", {-40, 60},
                                                         {600, 110}, engine::Color{1, 1, 1, 1});
        auto& input = field.AddComponent<engine::InputField>();
        input.textComponent =
            &WidgetKit::MakeText(field.transform(), "Text", "", {0, 0}, {580, 100}, 48,
                                 engine::Color{0.2f, 0.2f, 0.2f, 1});
        // The check runs when editing ends, not at each key, so the mark does not flicker while a
        // code is half typed.
        input.onEndEdit.AddListener([ref](const std::string& text) {
            if (RedeemGiftManager* g = ref.get()) g->OnEndEdit(text);
        });
        r.m_TextReedom = &input;
        engine::GameObject& mark = WidgetKit::MakePanel(body.transform(), "JudgeFormat", {330, 60},
                                                        {80, 80}, engine::Color{1, 1, 1, 1});
        r.m_JudgeFormat = mark.GetComponent<engine::Image>();
        // The order is wrong, then right, because OnEndEdit uses the result of the check as the
        // index: false is 0, true is 1.
        r.ImageIsFormatRight = {engine::Sprite::Create("FormatWrong", {80, 80}),
                                engine::Sprite::Create("FormatRight", {80, 80})};
        WidgetKit::MakeButton(body.transform(), "Redeem", "Redeem", {0, -150}, {360, 120},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (RedeemGiftManager* g = ref.get()) g->ui_Redeem();
                              });
        WidgetKit::MakeButton(body.transform(), "Close", "X", {370, 220}, {100, 100},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (RedeemGiftManager* g = ref.get()) g->ui_Close();
                              });
    });
}

// Only the length counts: a code of 5 or 19 passes whatever its characters are, and one of 6 or 18
// fails. The size is in bytes, so a character that takes several bytes in UTF-8 counts more than
// once.
bool RedeemGiftManager::IsRightFormat(const std::string& code) {
    return code.size() == 19 || code.size() == 5;
}

void RedeemGiftManager::Start() {
    // Inactive children are included, so text that is hidden now has the right font when it is
    // shown later.
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        Common_Expand::SetFont(t);
    // The template does not set m_transform. If the path is not found it stays empty, the form
    // appears without moving in, and ui_Close destroys it directly.
    if (engine::Transform* s = transform().Find("Scaler/Scaler")) m_transform = &s->gameObject();
    // The mark is hidden until there is text to judge, so an untouched field is not shown as
    // wrong.
    if (engine::Image* m = m_JudgeFormat.get()) m->gameObject().SetActive(false);
    if (engine::GameObject* body = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(body);
}

void RedeemGiftManager::OnEndEdit(const std::string& text) {
    engine::Image* mark = m_JudgeFormat.get();
    // An emptied field counts as not typed yet: the mark goes away instead of showing wrong. The
    // flag is reset too, or the result of the previous text would remain.
    if (text.empty()) {
        if (mark) mark->gameObject().SetActive(false);
        isFormatRight = false;
        return;
    }
    if (mark) mark->gameObject().SetActive(true);
    // The flag is updated even when the mark is gone, since it does not depend on the image.
    isFormatRight = IsRightFormat(text);
    if (mark) mark->sprite = ImageIsFormatRight[isFormatRight ? 1 : 0];
}

void RedeemGiftManager::ui_Close() {
    isEnd = true;
    // Only the body moves out. Without it there is nothing to animate, so the whole object is
    // destroyed at once.
    if (engine::GameObject* body = m_transform.get())
        UIMovement::GetInstance().UI_MoveOut(body, true, 0.9f);
    else
        engine::Destroy(&gameObject());
}

void RedeemMessage::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 270);
        auto& m = root.AddComponent<RedeemMessage>();
        engine::Ref<RedeemMessage> ref(&m);
        // The message box has a single panel and no darkened outer one, so its close button and
        // text lie one level higher than the form's.
        engine::GameObject& body = WidgetKit::MakePanel(
            root.transform(), "Scaler", {0, 0}, {760, 420}, engine::Color{0.96f, 0.9f, 0.8f, 1});
        WidgetKit::MakeText(body.transform(), "Text", "", {0, 50}, {700, 200}, 44,
                            engine::Color{0.3f, 0.18f, 0.1f, 1});
        WidgetKit::MakeButton(body.transform(), "Close", "OK", {0, -130}, {300, 110},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (RedeemMessage* r = ref.get()) r->ui_destroy();
                              });
    });
}

void RedeemMessage::Start() {
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        Common_Expand::SetFont(t);
}

// The box goes at once, with no move-out, and takes its whole object with it.
void RedeemMessage::ui_destroy() {
    engine::Destroy(&gameObject());
}
