// The map's activity hub and its buttons: a column of event buttons down each side of the map,
// below the top bar's own buttons, each with its countdown under it and its progress display.
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "engine/Curve.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/Map_SpecialButton.h"

namespace MapScene {

using engine::Color;
using engine::GameObject;

namespace {

using Handler = void (ActivityManage::*)();

struct ButtonLook {
    const char* name;
    const char* caption;
    engine::Vector2 pos;
    Color color;
};

Map_SpecialButton& MakeActivityButton(GameObject& parent, ActivityManage& hub,
                                      const ButtonLook& look, Handler handler) {
    engine::Ref<ActivityManage> ref(&hub);
    engine::Button& button =
        WidgetKit::MakeButton(parent.transform(), look.name, look.caption, look.pos, {160, 120},
                              look.color, [ref, handler] {
                                  if (ActivityManage* h = ref.get()) (h->*handler)();
                              });
    GameObject& go = button.gameObject();
    auto& special = go.AddComponent<Map_SpecialButton>();
    special._clickBtn = &button;
    special._bgImg = go.GetComponent<engine::Image>();
    engine::Image& icon =
        WidgetKit::MakeImage(go.transform(), "Icon", {0, 10}, {90, 90}, Color{1, 1, 1, 0});
    special._iconImg = &icon;
    engine::Image& timeBg =
        WidgetKit::MakeImage(go.transform(), "TimeBg", {0, -75}, {200, 40}, Color{0, 0, 0, 0.5f});
    special._timeBgImg = &timeBg;
    special._timeText = &WidgetKit::MakeText(timeBg.transform(), "Time", "", {0, 0}, {200, 40}, 30);
    go.SetActive(false);
    return special;
}

// A filled bar across the button's foot.
void AddBar(Map_SpecialButton& b) {
    engine::Image& back =
        WidgetKit::MakeImage(b.transform(), "Bar", {0, -40}, {140, 20}, Color{0, 0, 0, 0.4f});
    engine::Image& fill = WidgetKit::MakeImage(back.transform(), "Fill", {0, 0}, {140, 20},
                                               Color{0.4f, 0.9f, 0.3f, 1});
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    b.Img_Bar = &fill;
}

// Energy displays: [0] four win pips, [1] the total-wins bar; each keeps its parts in its
// second child.
void AddEnergyDisplays(Map_SpecialButton& b) {
    GameObject& pips = WidgetKit::MakeNode(b.transform(), "OneWin", {0, 40}, {160, 30});
    WidgetKit::MakeImage(pips.transform(), "Back", {0, 0}, {160, 30}, Color{0, 0, 0, 0.3f});
    GameObject& on = WidgetKit::MakeNode(pips.transform(), "Pips", {0, 0}, {160, 30});
    for (int i = 0; i < 4; ++i)
        WidgetKit::MakeImage(on.transform(), "Pip" + std::to_string(i),
                             {-54.0f + 36.0f * static_cast<float>(i), 0}, {26, 26},
                             Color{1, 0.8f, 0.2f, 1});
    pips.SetActive(false);
    GameObject& bar = WidgetKit::MakeNode(b.transform(), "TotalWin", {0, 40}, {206, 36});
    WidgetKit::MakeImage(bar.transform(), "Back", {0, 0}, {206, 36}, Color{0, 0, 0, 0.3f});
    GameObject& holder = WidgetKit::MakeNode(bar.transform(), "Fill", {0, 0}, {206, 36});
    WidgetKit::MakeImage(holder.transform(), "Bar", {0, 0}, {0, 36}, Color{0.3f, 0.8f, 1, 1});
    bar.SetActive(false);
    b._valueGos = {&pips, &bar};
}

} // namespace

ActivityManage& BuildActivityHub(GameObject& canvas) {
    ActivityPopups::RegisterAll();
    GameObject& root = GameObject::Create("ActivityButtons", &canvas.transform());
    WidgetKit::PlaceRect(root, {0, 0}, {1080, 1920});
    auto& hub = root.AddComponent<ActivityManage>();
    auto tpl = [](const char* path) { return engine::Resources::FindTemplate(path); };
    hub.activityPopups = {tpl(ActivityPopups::kIce), tpl(ActivityPopups::kPearl),
                          tpl(ActivityPopups::kRichMan)};
    hub.activityEnergyPopups = {nullptr, tpl(ActivityPopups::kEnergyOneWin),
                                tpl(ActivityPopups::kEnergyTotalWin)};
    hub.activityDeliciousCandyPopup = tpl(ActivityPopups::kDeliciousCandy);
    hub.activityLuckyEggsPopup = tpl(ActivityPopups::kLuckyEggs);
    hub.activityCandyBoomPopup = tpl(ActivityPopups::kCandyBoom);
    hub.activityJokerPopup = tpl(ActivityPopups::kJoker);
    hub.activityLilySalePopup = tpl(ActivityPopups::kLilySale);
    hub.activityChallengeUnFullPopup = tpl(ActivityPopups::kChallengeUnFull);
    hub.activityValentineDayPopup = tpl(ActivityPopups::kValentineDay);
    hub.activityWateringTreePopup = tpl(ActivityPopups::kWateringTree);
    hub.activityFertilizerPopup = tpl(ActivityPopups::kFertilizer);
    hub.activityDoubleSweetPopup = tpl(ActivityPopups::kDoubleSweet);
    hub.MonthlyActivityCalendar = tpl(ActivityPopups::kMonthlyActivityCalendar);
    hub.activityIconCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // Two columns under the top bar's buttons, 150 apart.
    auto left = [](int row) {
        return engine::Vector2{-440, 160.0f - 150.0f * static_cast<float>(row)};
    };
    auto right = [](int row) {
        return engine::Vector2{440, 160.0f - 150.0f * static_cast<float>(row)};
    };
    const Color event{0.95f, 0.6f, 0.3f, 1}, track{0.5f, 0.7f, 0.95f, 1};
    Map_SpecialButton& solo =
        MakeActivityButton(root, hub, {"ActivityButton", "Event", left(0), track},
                           &ActivityManage::ActivityButtonClick);
    Map_SpecialButton& energy =
        MakeActivityButton(root, hub, {"ActivityEnergyButton", "Wins", right(0), track},
                           &ActivityManage::ActivityEnergyButtonClick);
    AddEnergyDisplays(energy);
    Map_SpecialButton& delicious =
        MakeActivityButton(root, hub, {"DeliciousCandyButton", "Candy", left(1), event},
                           &ActivityManage::ActivityDeliciousButtonClick);
    AddBar(delicious);
    Map_SpecialButton& eggs =
        MakeActivityButton(root, hub, {"LuckyEggsButton", "Eggs", right(1), event},
                           &ActivityManage::ActivityLuckyEggsButtonClick);
    for (int i = 0; i < 6; ++i) {
        engine::Image& mark = WidgetKit::MakeImage(eggs.transform(), "Egg" + std::to_string(i),
                                                   {-50.0f + 20.0f * static_cast<float>(i), -40},
                                                   {16, 16}, Color{1, 0.9f, 0.4f, 1});
        mark.gameObject().SetActive(false);
        eggs.LuckyEggItems.emplace_back(&mark);
    }
    Map_SpecialButton& boom =
        MakeActivityButton(root, hub, {"CandyBoomButton", "Boom", left(2), event},
                           &ActivityManage::ActivityCandyBoomButtonClick);
    AddBar(boom);
    Map_SpecialButton& joker =
        MakeActivityButton(root, hub, {"JokerButton", "Joker", right(2), event},
                           &ActivityManage::ActivityJokerButtonClick);
    for (int k = 0; k < 3; ++k) {
        engine::Image& mark = WidgetKit::MakeImage(joker.transform(), "Chest" + std::to_string(k),
                                                   {-40.0f + 40.0f * static_cast<float>(k), -40},
                                                   {30, 20}, Color{0.9f, 0.7f, 0.2f, 1});
        mark.gameObject().SetActive(false);
        joker._valueGos.emplace_back(&mark.gameObject());
    }
    Map_SpecialButton& lily =
        MakeActivityButton(root, hub, {"LilySaleButton", "Sale", left(3), event},
                           &ActivityManage::ActivityLilySaleButtonClick);
    Map_SpecialButton& replay =
        MakeActivityButton(root, hub, {"ChallengeUnFullButton", "Replay", right(3), event},
                           &ActivityManage::ActivityChallengeUnFullButtonClick);
    Map_SpecialButton& valentine =
        MakeActivityButton(root, hub, {"ValentineDayButton", "Hearts", left(4), event},
                           &ActivityManage::ActivityValentineDayButtonClick);
    Map_SpecialButton& watering =
        MakeActivityButton(root, hub, {"WateringTreeButton", "Tree", right(4), event},
                           &ActivityManage::ActivityWateringTreeButtonClick);
    Map_SpecialButton& fertilizer =
        MakeActivityButton(root, hub, {"FertilizerButton", "Flowers", left(5), event},
                           &ActivityManage::ActivityFertilizerButtonClick);
    Map_SpecialButton& sweet =
        MakeActivityButton(root, hub, {"DoubleSweetButton", "Sweet", right(5), event},
                           &ActivityManage::ActivityDoubleSweetButtonClick);
    hub.activityButton = &solo.gameObject();
    hub._activityEnergyButton = &energy.gameObject();
    hub.activityDeliciousCandyButton = &delicious.gameObject();
    hub.activityLuckyEggsButton = &eggs.gameObject();
    hub.activityCandyBoomButton = &boom.gameObject();
    hub.activityJokerButton = &joker.gameObject();
    hub.activityLilySaleButton = &lily.gameObject();
    hub.activityChallengeUnFullButton = &replay.gameObject();
    hub.activityValentineDayButton = &valentine.gameObject();
    hub.activityWateringTreeButton = &watering.gameObject();
    hub.activityFertilizerButton = &fertilizer.gameObject();
    hub.activityDoubleSweetButton = &sweet.gameObject();
    return hub;
}

} // namespace MapScene
