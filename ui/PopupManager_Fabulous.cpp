/*
 * Asks for one to five stars and acts on the number when Rate is pressed. Open registers the
 * template on first use, creates the pop-up and stores the caller's next step, which Close later
 * runs. Five stars open the store page and close the pop-up; fewer put the comment pop-up on top,
 * whose callbacks lead back here. isEnd is the gate between these states: while it is set,
 * OnButtonClick ignores the rate and close buttons.
 */
#include "ui/PopupManager_Fabulous.h"

#include <string>

#include "engine/App.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/EventTriggerListener.h"
#include "ui/PopupManager_Comment.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

void PopupManager_Fabulous::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 250);
        auto& p = root.AddComponent<PopupManager_Fabulous>();
        engine::Ref<PopupManager_Fabulous> ref(&p);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& outer = WidgetKit::MakePanel(
            root.transform(), "Scaler", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& inner = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 100},
                                                         {880, 700}, engine::Color{0, 0, 0, 0});
        engine::GameObject& bg =
            WidgetKit::MakePanel(inner.transform(), "Background", {0, 0}, {880, 700},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        WidgetKit::MakeText(bg.transform(), "Title", "Rate us", {0, 260}, {800, 100}, 64, dark);
        p.Spr_Star = {engine::Sprite::Create("Star_Unlit", {120, 120}),
                      engine::Sprite::Create("Star_Lit", {130, 130})};
        for (int i = 0; i < 5; ++i) {
            engine::Button& star = WidgetKit::MakeButton(
                bg.transform(), "Star" + std::to_string(i + 1), "", {-280.0f + 140.0f * i, 60},
                {120, 120}, engine::Color{1, 0.85f, 0.2f, 1}, [ref, i] {
                    if (PopupManager_Fabulous* f = ref.get()) f->SetStars(i + 1);
                });
            p.Stars[static_cast<std::size_t>(i)] = star.GetComponent<engine::Image>();
            p.Stars[static_cast<std::size_t>(i)]->sprite = p.Spr_Star[0];
        }
        // Rate and Close are plain panels with no click handler of their own; Start finds them by
        // name and attaches one. The stars are real buttons that call SetStars directly.
        engine::GameObject& rate = WidgetKit::MakePanel(
            bg.transform(), "Fabulous", {0, -210}, {360, 140}, engine::Color{0.3f, 0.7f, 0.3f, 1});
        WidgetKit::MakeText(rate.transform(), "Text", "Rate", {0, 0}, {360, 140}, 56);
        rate.SetActive(false); // shows with the first star chosen
        engine::GameObject& close =
            WidgetKit::MakePanel(bg.transform(), "Button_Close", {380, 290}, {110, 110},
                                 engine::Color{0.7f, 0.3f, 0.3f, 1});
        WidgetKit::MakeText(close.transform(), "Text", "X", {0, 0}, {110, 110}, 56);
        close.SetActive(false);
        // Registered here if nobody has done so yet, so that the lookup below finds a template and
        // OnButtonClick can open the comment pop-up.
        if (!engine::Resources::FindTemplate(PopupManager_Comment::kTemplate))
            PopupManager_Comment::RegisterTemplate();
        p.popup_comment = engine::Resources::FindTemplate(PopupManager_Comment::kTemplate);
    });
}

PopupManager_Fabulous* PopupManager_Fabulous::Open(std::function<void()> chainGoesOn) {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    auto* f = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                  .GetComponent<PopupManager_Fabulous>();
    // Stored after the instantiation; Start does not read it, just Close does.
    f->FabulousClose = std::move(chainGoesOn);
    return f;
}

void PopupManager_Fabulous::Start() {
    engine::Ref<PopupManager_Fabulous> self(this);
    // The path and the two child names must match those built in RegisterTemplate. A name that is
    // not found leaves its Ref empty, and the loop below skips it.
    if (engine::Transform* bg = transform().Find("Scaler/Scaler/Background")) {
        if (engine::Transform* t = bg->Find("Button_Close")) Button_Close = &t->gameObject();
        if (engine::Transform* t = bg->Find("Fabulous")) Button_Fabulous = &t->gameObject();
    }
    for (engine::GameObject* b : {Button_Close.get(), Button_Fabulous.get()}) {
        if (!b) continue;
        EventTriggerListener::Get(*b).onClick = [self](engine::GameObject& go) {
            if (PopupManager_Fabulous* f = self.get()) f->OnButtonClick(go);
        };
    }
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveIn_Popup(&scaler->gameObject(), true);
    Aux_PlatformAndroid::umengEvent_Count(M_Functions::Event_Count_Fabulous_Show);
    engine::Ref<engine::GameObject> close = Button_Close;
    Common_Expand::delayCall(
        this,
        [close] {
            if (engine::GameObject* c = close.get()) c->SetActive(true);
        },
        0.2f);
}

// Lights the first n stars and records n for the rate button. With n = 3, indices 0 to 2 get the
// lit sprite and 3 and 4 the unlit one, so a lower choice also puts out stars lit before.
void PopupManager_Fabulous::SetStars(int n) {
    StarCount = n;
    for (int i = 0; i < static_cast<int>(Stars.size()); ++i) {
        engine::Image* star = Stars[static_cast<std::size_t>(i)].get();
        if (!star) continue;
        star->sprite = Spr_Star[i < n ? 1 : 0];
        // The lit sprite is 130 units wide and the unlit one 120, so the image has to take its
        // size anew after each swap.
        star->SetNativeSize();
    }
    if (Button_Fabulous && !Button_Fabulous->activeSelf()) Button_Fabulous->SetActive(true);
}

void PopupManager_Fabulous::Close() {
    isEnd = true;
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveOut_Popup(&scaler->gameObject(), true);
    // The chain goes on once, whichever way the pop-up closes.
    std::function<void()> next = std::move(FabulousClose);
    // A moved-from std::function is left in an unspecified state, so it is emptied by hand. This
    // comes before the call, so a step that leads back into Close finds nothing left to run.
    FabulousClose = nullptr;
    if (next) next();
}

void PopupManager_Fabulous::OnButtonClick(engine::GameObject& go) {
    if (isEnd) return;
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
    if (&go == Button_Close.get()) {
        Close();
        return;
    }
    if (&go != Button_Fabulous.get()) return;
    if (StarCount < 5) {
        // Blocks this pop-up's buttons while the comment pop-up is open; both callbacks below lift
        // the block.
        isEnd = true;
        if (!popup_comment) return;
        auto* comment = engine::Instantiate(*popup_comment, engine::Vector3{}, engine::Vector3{})
                            .GetComponent<PopupManager_Comment>();
        engine::Ref<PopupManager_Fabulous> self(this);
        comment->InitComment(
            [self] {
                PopupManager_Fabulous* f = self.get();
                if (!f) return;
                // Has to be cleared before the delayed close, because OnButtonClick returns at
                // once while it is set. Half a second later the close button is passed in as if
                // the player had pressed it, which also plays the click sound.
                f->isEnd = false;
                Common_Expand::delayCall(
                    f,
                    [self] {
                        PopupManager_Fabulous* g = self.get();
                        if (g && g->Button_Close) g->OnButtonClick(*g->Button_Close);
                    },
                    0.5f);
            },
            [self] {
                // After a close without sending, the player is back at the rating with the chosen
                // stars kept and can change them or leave.
                if (PopupManager_Fabulous* f = self.get()) f->isEnd = false;
            },
            StarCount);
        return;
    }
    engine::Application::OpenURL(M_Functions::APPURL);
    Aux_PlatformAndroid::umengEvent_Count(M_Functions::Event_Count_Fabulous_Click);
    Close();
    // Close has already run the chain's next step by now, so code in that step which reads this
    // flag at once still gets the old value.
    M_GameData::IsPlayerClickFiveStar(true);
}
