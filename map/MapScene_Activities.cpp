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

// Packs the looks of one button so MakeActivityButton can take them as a single argument. The
// strings are plain pointers and are not copied; kButtons points them at literals, which live as
// long as the program.
struct ButtonLook {
    const char* name;
    const char* caption;
    engine::Vector2 pos;
    Color color;
};

// Builds one button under `parent` and wires its image, icon and countdown into a new
// Map_SpecialButton. The component is returned so that BuildActivityHub can add the row's extra
// display and store the button's object in the hub.
Map_SpecialButton& MakeActivityButton(GameObject& parent, ActivityManage& hub,
                                      const ButtonLook& look, Handler handler) {
    // The click handler is kept long after this call returns, so it captures a Ref instead of the
    // `hub` reference and tests it on each click. With no hub behind it, a click does nothing.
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
    // White with alpha 0: the icon draws nothing until its colour is changed.
    engine::Image& icon =
        WidgetKit::MakeImage(go.transform(), "Icon", {0, 10}, {90, 90}, Color{1, 1, 1, 0});
    special._iconImg = &icon;
    engine::Image& timeBg =
        WidgetKit::MakeImage(go.transform(), "TimeBg", {0, -75}, {200, 40}, Color{0, 0, 0, 0.5f});
    special._timeBgImg = &timeBg;
    // The text hangs under the strip, not under the button, so moving or hiding the strip takes
    // the countdown with it.
    special._timeText = &WidgetKit::MakeText(timeBg.transform(), "Time", "", {0, 0}, {200, 40}, 30);
    // Every button starts hidden, and BuildActivityHub leaves it so. Showing it is up to the code
    // that holds the hub's reference to it.
    go.SetActive(false);
    return special;
}

// A filled bar across the button's foot.
void AddBar(Map_SpecialButton& b) {
    // The backing is the parent of the fill and has the same size, so a full bar covers it exactly
    // and an emptier one lets it show.
    engine::Image& back =
        WidgetKit::MakeImage(b.transform(), "Bar", {0, -40}, {140, 20}, Color{0, 0, 0, 0.4f});
    engine::Image& fill = WidgetKit::MakeImage(back.transform(), "Fill", {0, 0}, {140, 20},
                                               Color{0.4f, 0.9f, 0.3f, 1});
    // A Filled image is cropped by fillAmount, from 0 to 1, and its rect stays as it is: 0.5 shows
    // 70 of the 140 units. It starts empty.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    b.Img_Bar = &fill;
}

// Energy displays: [0] four win pips, [1] the total-wins bar; each keeps its parts in its
// second child.
void AddEnergyDisplays(Map_SpecialButton& b) {
    // The order of the children matters here: "Back" is made first, so the node that holds the
    // parts is child 1. A node added before it would shift that index.
    GameObject& pips = WidgetKit::MakeNode(b.transform(), "OneWin", {0, 40}, {160, 30});
    WidgetKit::MakeImage(pips.transform(), "Back", {0, 0}, {160, 30}, Color{0, 0, 0, 0.3f});
    GameObject& on = WidgetKit::MakeNode(pips.transform(), "Pips", {0, 0}, {160, 30});
    // The pips stand at x = -54, -18, 18 and 54. At 26 wide and 36 apart they leave gaps of 10,
    // and the row is centred.
    for (int i = 0; i < 4; ++i)
        WidgetKit::MakeImage(on.transform(), "Pip" + std::to_string(i),
                             {-54.0f + 36.0f * static_cast<float>(i), 0}, {26, 26},
                             Color{1, 0.8f, 0.2f, 1});
    pips.SetActive(false);
    // It has the same position as the pips, so the two would cover each other if shown together.
    // Both start hidden.
    GameObject& bar = WidgetKit::MakeNode(b.transform(), "TotalWin", {0, 40}, {206, 36});
    WidgetKit::MakeImage(bar.transform(), "Back", {0, 0}, {206, 36}, Color{0, 0, 0, 0.3f});
    GameObject& holder = WidgetKit::MakeNode(bar.transform(), "Fill", {0, 0}, {206, 36});
    // This bar starts with width 0 inside a holder 206 wide, so it is grown by widening its rect,
    // not through fillAmount as in AddBar.
    WidgetKit::MakeImage(holder.transform(), "Bar", {0, 0}, {0, 36}, Color{0.3f, 0.8f, 1, 1});
    bar.SetActive(false);
    // The assignment replaces the whole list, while AddChestMarks appends to it. No row of
    // kButtons uses both, which keeps the indices fixed for each button.
    b._valueGos = {&pips, &bar};
}

// Six marks along the foot, one per lucky item found.
void AddEggMarks(Map_SpecialButton& b) {
    // The marks run from x = -50 to 50 in steps of 20, each 16 wide. They are appended from left
    // to right, so index i is the mark at -50 + 20 * i.
    for (int i = 0; i < 6; ++i) {
        engine::Image& mark = WidgetKit::MakeImage(b.transform(), "Egg" + std::to_string(i),
                                                   {-50.0f + 20.0f * static_cast<float>(i), -40},
                                                   {16, 16}, Color{1, 0.9f, 0.4f, 1});
        mark.gameObject().SetActive(false);
        b.LuckyEggItems.emplace_back(&mark);
    }
}

// Three chest marks along the foot.
void AddChestMarks(Map_SpecialButton& b) {
    for (int k = 0; k < 3; ++k) {
        engine::Image& mark = WidgetKit::MakeImage(b.transform(), "Chest" + std::to_string(k),
                                                   {-40.0f + 40.0f * static_cast<float>(k), -40},
                                                   {30, 20}, Color{0.9f, 0.7f, 0.2f, 1});
        mark.gameObject().SetActive(false);
        // The chest marks share the list that holds the energy displays on another button, so what
        // an index means depends on the button: here 0 to 2 are the chests from left to right.
        b._valueGos.emplace_back(&mark.gameObject());
    }
}

// The buttons, in the order they are made: two columns under the top bar's buttons, 150 apart,
// rows from the top.
struct ActivityButton {
    const char* name;
    const char* caption;
    bool right;
    // Counts from 0 at the top. Two entries with the same side and row would lie on top of each
    // other.
    int row;
    bool track; // the solo and energy tracks' colour, else the events'
    Handler handler;
    // A pointer to member that names the hub field which receives the button. It lets one loop
    // fill a different field for each entry.
    engine::Ref<GameObject> ActivityManage::*slot;
    // Adds the progress display to the finished button; null for a button without one.
    void (*extra)(Map_SpecialButton&);
};

// The twelve entries alternate left and right and fill rows 0 to 5. A new entry needs a free side
// and row, a click method and a field in the hub to land in.
const ActivityButton kButtons[] = {
    {"ActivityButton", "Event", false, 0, true, &ActivityManage::ActivityButtonClick,
     &ActivityManage::activityButton, nullptr},
    {"ActivityEnergyButton", "Wins", true, 0, true, &ActivityManage::ActivityEnergyButtonClick,
     &ActivityManage::_activityEnergyButton, AddEnergyDisplays},
    {"DeliciousCandyButton", "Candy", false, 1, false,
     &ActivityManage::ActivityDeliciousButtonClick, &ActivityManage::activityDeliciousCandyButton,
     AddBar},
    {"LuckyEggsButton", "Eggs", true, 1, false, &ActivityManage::ActivityLuckyEggsButtonClick,
     &ActivityManage::activityLuckyEggsButton, AddEggMarks},
    {"CandyBoomButton", "Boom", false, 2, false, &ActivityManage::ActivityCandyBoomButtonClick,
     &ActivityManage::activityCandyBoomButton, AddBar},
    {"JokerButton", "Joker", true, 2, false, &ActivityManage::ActivityJokerButtonClick,
     &ActivityManage::activityJokerButton, AddChestMarks},
    {"LilySaleButton", "Sale", false, 3, false, &ActivityManage::ActivityLilySaleButtonClick,
     &ActivityManage::activityLilySaleButton, nullptr},
    {"ChallengeUnFullButton", "Replay", true, 3, false,
     &ActivityManage::ActivityChallengeUnFullButtonClick,
     &ActivityManage::activityChallengeUnFullButton, nullptr},
    {"ValentineDayButton", "Hearts", false, 4, false,
     &ActivityManage::ActivityValentineDayButtonClick, &ActivityManage::activityValentineDayButton,
     nullptr},
    {"WateringTreeButton", "Tree", true, 4, false, &ActivityManage::ActivityWateringTreeButtonClick,
     &ActivityManage::activityWateringTreeButton, nullptr},
    {"FertilizerButton", "Flowers", false, 5, false, &ActivityManage::ActivityFertilizerButtonClick,
     &ActivityManage::activityFertilizerButton, nullptr},
    {"DoubleSweetButton", "Sweet", true, 5, false, &ActivityManage::ActivityDoubleSweetButtonClick,
     &ActivityManage::activityDoubleSweetButton, nullptr},
};

} // namespace

// Creates the root with its own canvas, gives the hub its popup templates, then makes the buttons.
// The returned hub is a component of the root object, so it belongs to that object and not to the
// caller.
ActivityManage& BuildActivityHub(GameObject& canvas) {
    // Comes first so that the popups are registered by the time the lookups below ask for them by
    // path.
    ActivityPopups::RegisterAll();
    GameObject& root = GameObject::Create("ActivityButtons", &canvas.transform());
    WidgetKit::PlaceRect(root, {0, 0}, {1080, 1920});
    // A canvas of its own: on the map's canvas the columns would sort under the panels and
    // the sky curtains, which override their order.
    auto& columns = root.AddComponent<engine::Canvas>();
    columns.overrideSorting = true;
    columns.sortingOrder = kActivityColumnsOrder;
    auto& hub = root.AddComponent<ActivityManage>();
    auto tpl = [](const char* path) { return engine::Resources::FindTemplate(path); };
    hub.activityPopups = {tpl(ActivityPopups::kIce), tpl(ActivityPopups::kPearl),
                          tpl(ActivityPopups::kRichMan)};
    // Slot 0 is deliberately null, which puts the one-win popup at 1 and the total-win popup at 2.
    // The matching displays in _valueGos sit one lower, at 0 and 1.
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

    const Color event{0.95f, 0.6f, 0.3f, 1}, track{0.5f, 0.7f, 0.95f, 1};
    for (const ActivityButton& b : kButtons) {
        // The Joker entry, on the right in row 2, lands at x = 440 and y = 160 - 300 = -140.
        const engine::Vector2 pos{b.right ? 440.0f : -440.0f,
                                  160.0f - 150.0f * static_cast<float>(b.row)};
        Map_SpecialButton& made = MakeActivityButton(
            root, hub, {b.name, b.caption, pos, b.track ? track : event}, b.handler);
        if (b.extra) b.extra(made);
        // Writes the button's object into the field the entry names; for the Joker entry this is
        // hub.activityJokerButton.
        hub.*b.slot = &made.gameObject();
    }
    return hub;
}

} // namespace MapScene
