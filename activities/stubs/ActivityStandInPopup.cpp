// The stand-in activity pop-up: a backdrop and a panel, built in code, that closes on the
// frame after the hub opened it (taking no taps meanwhile) and continues the map's chain from
// its activity's step.
#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

class ActivityStandInPopup final : public ActivityPopupBase {
public:
    std::function<void()> reach, closeStep;
    bool isEnd = false;

    void InitPopupBase() override {
        ActivityPopupBase::InitPopupBase();
        if (reach) reach();
    }
    void Start() override { ClosePopup(); }
    // Gone at the end of this frame, without the fade, so it never stands over the map.
    void ClosePopupBase() override { engine::Destroy(RootObject()); }
    void ClosePopup() override {
        if (isEnd) return;
        isEnd = true;
        ClosePopupBase();
        if (closeStep) closeStep();
    }
};

} // namespace

void ActivityPopups::RegisterStandIn(const char* path, std::function<void()> reach,
                                     std::function<void()> closeStep) {
    if (engine::Resources::FindTemplate(path)) return;
    engine::Resources::RegisterTemplate(path, [reach, closeStep](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 200);
        engine::GameObject& holder = engine::GameObject::Create("Scaler", &root.transform());
        engine::GameObject& curtain = WidgetKit::MakePanel(
            holder.transform(), "Curtain", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        curtain.GetComponent<engine::Image>()->raycastTarget = false;
        engine::GameObject& panel = WidgetKit::MakePanel(holder.transform(), "Scaler", {0, 0},
                                                         {900, 1200}, engine::Color{1, 1, 1, 1});
        panel.GetComponent<engine::Image>()->raycastTarget = false;
        auto& p = root.AddComponent<ActivityStandInPopup>();
        p.m_Scaler = &panel;
        p.reach = reach;
        p.closeStep = closeStep;
    });
}
