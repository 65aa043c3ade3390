/*
 * Builds the update prompt's object tree in code, then at start finds the panel and buttons in it
 * by name, brings the panel in through the pop-up mover and routes both buttons to one click
 * handler. Close hands the panel back to the mover and shuts off further clicks; Update asks
 * Android to show the store page and leaves the prompt open. The names given while building and
 * the paths searched at start have to match, since a part that is not found is skipped silently.
 */
#include "ui/UpdateManager.h"

#include "engine/Android.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "ui/EventTriggerListener.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

void UpdateManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        root.AddComponent<UpdateManager>();
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        // Root, "Scaler", then "Curtain" beside a second "Scaler" is the panel layout the mover
        // expects; the inner one is what it is given.
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& panel = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 100},
                                                         {880, 640}, engine::Color{0, 0, 0, 0});
        engine::GameObject& bg =
            WidgetKit::MakePanel(panel.transform(), "Background", {0, 0}, {880, 640},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        WidgetKit::MakeText(bg.transform(), "Text", "A new version is ready.", {0, 120}, {800, 200},
                            52, dark);
        engine::GameObject& update =
            WidgetKit::MakePanel(bg.transform(), "Button_Update", {0, -200}, {360, 140},
                                 engine::Color{0.3f, 0.7f, 0.3f, 1});
        WidgetKit::MakeText(update.transform(), "Text", "Update", {0, 0}, {360, 140}, 56);
        engine::GameObject& close =
            WidgetKit::MakePanel(bg.transform(), "Button_Close", {380, 260}, {110, 110},
                                 engine::Color{0.7f, 0.3f, 0.3f, 1});
        WidgetKit::MakeText(close.transform(), "Text", "X", {0, 0}, {110, 110}, 56);
    });
}

void UpdateManager::Start() {
    if (engine::Transform* p = transform().Find("Scaler/Scaler")) m_transform = &p->gameObject();
    if (m_transform) {
        if (engine::Transform* bg = m_transform->transform().Find("Background")) {
            if (engine::Transform* t = bg->Find("Button_Close")) Button_Close = &t->gameObject();
            if (engine::Transform* t = bg->Find("Button_Update")) Button_Update = &t->gameObject();
        }
        UIMovement::GetInstance().UI_MoveIn(m_transform.get());
    }
    // The handlers hold a Ref, not a raw pointer, so a click that arrives after the component is
    // gone does nothing.
    engine::Ref<UpdateManager> self(this);
    for (engine::GameObject* b : {Button_Close.get(), Button_Update.get()}) {
        if (!b) continue;
        EventTriggerListener::Get(*b).onClick = [self](engine::GameObject& go) {
            if (UpdateManager* u = self.get()) u->OnButtonClick(go);
        };
    }
}

void UpdateManager::OnButtonClick(engine::GameObject& go) {
    // After Close the panel is still there while it moves out; this stops a second tap from
    // starting another move or opening the store.
    if (isEnd) return;
    if (&go == Button_Close.get()) {
        isEnd = true;
        UIMovement::GetInstance().UI_MoveOut(m_transform.get(), true, 0.9f);
    } else if (&go == Button_Update.get()) {
        GotoToAppStore("com.fizzlepop.free", "com.android.vending");
    }
}

void UpdateManager::GotoToAppStore(const std::string& appPkg, const std::string& marketPkg) {
    try {
        engine::android::JavaObject activity = engine::android::CurrentActivity();
        // Thrown inside the try on purpose: a missing activity ends in the same log line as a
        // failed call, and the prompt stays usable.
        if (!activity) throw std::runtime_error("no current activity");
        activity.Call("startActivity", "android.intent.action.VIEW",
                      "market://details?id=" + appPkg, marketPkg);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("togo appstore error!: ") + e.what());
    }
}
