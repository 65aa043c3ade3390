/*
 * Builds the common parts of activity pop-ups and hands them to the pop-up's own fields, so that
 * ActivityPopupBase can slide the panel and fill the picture later. The other functions pass
 * requests on to the button sound, the fonts and the map's hub. The refresh flag lives on the hub,
 * so setting and taking it work only while a hub exists.
 */
#include "activities/ActivityPopupKit.h"

#include "activities/ActivityManage.h"
#include "activities/ActivityPopupBase.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"

engine::GameObject& ActivityPopupKit::MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                                                engine::Vector2 size, int sortingOrder,
                                                engine::Color panelColor) {
    WidgetKit::MakeCanvasOn(root, sortingOrder);
    // The holder must stay between the root and the panel: ActivityPopupBase::RootObject climbs
    // exactly two parents from m_Scaler to find the root.
    engine::GameObject& holder = engine::GameObject::Create("Holder", &root.transform());
    engine::GameObject& curtain = WidgetKit::MakePanel(holder.transform(), "Curtain", {0, 0},
                                                       {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
    curtain.AddComponent<engine::CanvasGroup>();
    engine::GameObject& panel =
        WidgetKit::MakePanel(holder.transform(), "Scaler", {0, 0}, size, panelColor);
    panel.AddComponent<engine::CanvasGroup>();
    popup.m_Scaler = &panel;
    return panel;
}

engine::GameObject& ActivityPopupKit::MakeHead(engine::Transform& parent, ActivityPopupBase& popup,
                                               engine::Vector2 pos, float size) {
    engine::GameObject& head = WidgetKit::MakeNode(parent, "Head", pos, {size, size});
    // The parts scale with size: at 100 the picture is 80 by 80, and the small frame is 60 by 20,
    // centred 45 off the middle.
    popup.headFrameBig = &WidgetKit::MakeImage(head.transform(), "FrameBig", {0, 0}, {size, size},
                                               engine::Color{0.95f, 0.8f, 0.3f, 1});
    popup.m_HeadImg =
        &WidgetKit::MakeImage(head.transform(), "HeadImg", {0, 0}, {size * 0.8f, size * 0.8f},
                              engine::Color{0.98f, 0.87f, 0.75f, 1});
    popup.headFrameSmall =
        &WidgetKit::MakeImage(head.transform(), "FrameSmall", {0, -size * 0.45f},
                              {size * 0.6f, size * 0.2f}, engine::Color{0.9f, 0.5f, 0.2f, 1});
    return head;
}

engine::Button& ActivityPopupKit::MakeButtonFn(engine::Transform& parent, const std::string& name,
                                               const std::string& caption, engine::Vector2 pos,
                                               engine::Vector2 size, engine::Color color,
                                               std::function<void()> onClick) {
    // The callable is moved on as it is, with no check that its pop-up still exists; MakeButton
    // wraps the handler in a Ref for that.
    return WidgetKit::MakeButton(parent, name, caption, pos, size, color, std::move(onClick));
}

void ActivityPopupKit::ButtonSound() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
}

void ActivityPopupKit::SetFont(engine::Text* text) {
    Common_Expand::SetFont(text);
}

// Reads and clears the flag in one go, so one SetRefreshEnergy yields one true answer; without a
// hub the answer is false.
bool ActivityPopupKit::TakeRefreshEnergy() {
    ActivityManage* hub = ActivityManage::instance();
    if (!hub || !hub->isRefreshEnergy) return false;
    hub->isRefreshEnergy = false;
    return true;
}

void ActivityPopupKit::SetRefreshEnergy() {
    if (ActivityManage* hub = ActivityManage::instance()) hub->isRefreshEnergy = true;
}

void ActivityPopupKit::RefreshAllActivityNew() {
    ActivityManage::RefreshAllActivityNew();
}
