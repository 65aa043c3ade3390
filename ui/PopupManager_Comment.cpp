/*
 * Builds the comment pop-up's template in code and runs an opened copy of it. InitComment has to
 * follow the instantiation: it stores the two callbacks and the star count, moves the panel in and
 * brings up the close button. Send hands the typed text and the stars to ZQ_SDKServerHelper, runs
 * the comment callback and then goes through the close handler. A send therefore runs the comment
 * callback first and the close callback second, while the X runs just the close callback.
 */
#include "ui/PopupManager_Comment.h"

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/text/LanguageManager.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

void PopupManager_Comment::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 270);
        auto& p = root.AddComponent<PopupManager_Comment>();
        // The button handlers capture this Ref and test it at the click, so a click that comes
        // after the component has gone does nothing.
        engine::Ref<PopupManager_Comment> ref(&p);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& outer = WidgetKit::MakePanel(
            root.transform(), "Scaler", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& bg =
            WidgetKit::MakePanel(outer.transform(), "Background", {0, 100}, {880, 800},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        WidgetKit::MakeText(bg.transform(), "Title",
                            LanguageManager::GetGameText(LanguageText::comment_title), {0, 320},
                            {800, 100}, 60, dark);
        engine::GameObject& box = WidgetKit::MakePanel(bg.transform(), "TextInput", {0, 40},
                                                       {780, 360}, engine::Color{1, 1, 1, 1});
        auto& input = box.AddComponent<engine::InputField>();
        input.textComponent =
            &WidgetKit::MakeText(box.transform(), "Text", "", {0, 0}, {760, 340}, 40, dark);
        input.placeholder =
            &WidgetKit::MakeText(box.transform(), "Placeholder",
                                 LanguageManager::GetGameText(LanguageText::comment_enterTip),
                                 {0, 0}, {760, 340}, 40, engine::Color{0.5f, 0.5f, 0.5f, 1});
        p._TextInput = &input;
        WidgetKit::MakeButton(bg.transform(), "Button_Send", "Send", {0, -290}, {360, 140},
                              engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                  if (PopupManager_Comment* c = ref.get())
                                      c->OnCommentButtonClick();
                              });
        engine::Button& close =
            WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 340}, {110, 110},
                                  engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                      if (PopupManager_Comment* c = ref.get())
                                          c->OnCloseButtonClick();
                                  });
        p.Button_Close = &close.gameObject();
        // Stays hidden until the 0.2 s delay in InitComment shows it, so a pop-up opened without
        // InitComment has no way to be closed by the X.
        close.gameObject().SetActive(false);
    });
}

void PopupManager_Comment::InitComment(std::function<void()> commentCallBack,
                                       std::function<void()> closeCallBack, int StarCount) {
    _commentCallBack = std::move(commentCallBack);
    _closeCallBack = std::move(closeCallBack);
    _starCount = StarCount;
    engine::Transform* scaler = transform().Find("Scaler");
    if (scaler) UIMovement::GetInstance().UI_MoveIn_Popup(&scaler->gameObject(), true);
    // The delayed call needs just the button, so it captures a copy of that Ref and tests it when
    // it runs.
    engine::Ref<engine::GameObject> close = Button_Close;
    Common_Expand::delayCall(
        this,
        [close] {
            if (engine::GameObject* c = close.get()) c->SetActive(true);
        },
        0.2f);
}

void PopupManager_Comment::OnCloseButtonClick() {
    // A second press within a second is dropped. The key differs from the one in
    // OnCommentButtonClick, so the lock that Send has just taken does not stop Send's own call to
    // this method.
    if (Common_Expand::isTimeLock("CommentCloseButtonClick", 1.0f)) return;
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveOut_Popup(&scaler->gameObject(), true);
    if (_closeCallBack) _closeCallBack();
}

void PopupManager_Comment::OnCommentButtonClick() {
    if (Common_Expand::isTimeLock("CommentButtonClick", 1.0f)) return;
    // Without an input field an empty string is sent, still with the star count.
    ZQ_SDKServerHelper::Instance().SendComment(_TextInput ? _TextInput->text() : std::string(),
                                               _starCount);
    if (_commentCallBack) _commentCallBack();
    OnCloseButtonClick();
}
