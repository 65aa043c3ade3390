/*
 * Builds the solo pop-ups' node trees in code and hands pointers to their parts to the pop-up
 * object, which works with them afterwards. MakeLadder first has MakeFrame lay out canvas,
 * curtain, panel and buttons, then sets one step after another at the places LadderPosition
 * computes. The node it returns is the one to pass to MakeMarker, which must come after the steps
 * so that the marker is the last child. RegisterSkeletonTemplate stands apart: it stores a recipe
 * that runs when a template object is built.
 */
#include "activities/SoloPopupTemplates.h"

#include "activities/ActivityPopupBase.h"
#include "activities/Activity_Config.h"
#include "activities/SoloLadderPopup.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

namespace SoloPopupTemplates {

namespace {

// Callers give tints as bare red, green and blue triples; the alpha is added here, opaque unless
// another is passed.
engine::Color Tint(engine::Vector3 t, float a = 1) {
    return engine::Color{t.x, t.y, t.z, a};
}

} // namespace

Frame MakeFrame(engine::GameObject& root, ActivityPopupBase& popup, const std::string& title,
                engine::Vector3 tint, std::function<void()> onClose, std::function<void()> onPlay) {
    WidgetKit::MakeCanvasOn(root, 230);
    // Root -> holder (curtain and scaler) -> scaler, as the pop-up mover expects.
    engine::GameObject& holder =
        WidgetKit::MakeNode(root.transform(), "Popup", {0, 0}, {1080, 1920});
    // The curtain is the scaler's sibling, not its parent, so moving, scaling or fading the scaler
    // leaves the dark backdrop as it is.
    WidgetKit::MakePanel(holder.transform(), "Curtain", {0, 0}, {1080, 1920},
                         engine::Color{0, 0, 0, 0.6f});
    engine::GameObject& scaler =
        WidgetKit::MakeNode(holder.transform(), "Scaler", {0, 0}, {1080, 1920});
    // One group on the scaler lets a single alpha fade the whole panel. Anything added to the
    // pop-up has to lie under this node to fade with it.
    scaler.AddComponent<engine::CanvasGroup>();
    popup.m_Scaler = &scaler;
    WidgetKit::MakeImage(scaler.transform(), "Bg", {0, -20}, {1000, 1560}, Tint(tint));
    WidgetKit::MakeText(scaler.transform(), "Title", title, {0, 700}, {800, 110}, 70,
                        engine::Color{1, 1, 1, 1});
    popup.headFrameBig = &WidgetKit::MakeImage(scaler.transform(), "HeadFrameBig", {-380, 700},
                                               {150, 150}, engine::Color{1, 0.85f, 0.3f, 1});
    popup.m_HeadImg = &WidgetKit::MakeImage(popup.headFrameBig->transform(), "Head", {0, 0},
                                            {120, 120}, engine::Color{1, 1, 1, 1});
    // The small frame is a child of the big one, so its offset counts from the head picture's
    // centre and both move together.
    popup.headFrameSmall =
        &WidgetKit::MakeImage(popup.headFrameBig->transform(), "HeadFrameSmall", {50, -50},
                              {50, 50}, engine::Color{1, 0.85f, 0.3f, 1});
    // The index holds two choices: 0 and 1 are the plain frame, 2 and 3 the Vip one, with even for
    // Big and odd for Small. Index 3 gives "HeadFrameVipSmall" at 50 by 50. Code that picks a
    // frame must keep to this order.
    for (int i = 0; i < 4; ++i)
        popup.headFrameSprite[static_cast<std::size_t>(i)] = engine::Sprite::Create(
            std::string(i < 2 ? "HeadFrame" : "HeadFrameVip") + (i % 2 ? "Small" : "Big"),
            i % 2 ? engine::Vector2{50, 50} : engine::Vector2{150, 150});
    Frame f;
    f.panel = &scaler;
    f.countDown = &WidgetKit::MakeText(scaler.transform(), "CountDown", "", {0, 610}, {600, 70}, 48,
                                       engine::Color{1, 1, 0.85f, 1});
    WidgetKit::MakeButton(scaler.transform(), "Close", "X", {430, 700}, {110, 110},
                          engine::Color{0.85f, 0.3f, 0.3f, 1}, std::move(onClose));
    f.play = &WidgetKit::MakeButton(scaler.transform(), "Play", "Play", {0, -690}, {420, 150},
                                    engine::Color{0.35f, 0.75f, 0.3f, 1}, std::move(onPlay))
                  .gameObject();
    return f;
}

engine::Image& MakeStep(engine::Transform& parent, int k, engine::Vector2 pos,
                        engine::Vector3 tint) {
    engine::Image& step =
        WidgetKit::MakeImage(parent, "Step" + std::to_string(k), pos, {110, 110}, Tint(tint));
    WidgetKit::MakeImage(step.transform(), "Ornament", {0, 55}, {60, 60},
                         engine::Color{1, 1, 1, 0.9f});
    return step;
}

// k counts from 1. With n = 7 there are 3 rows, 520 units apart: step 1 stands at (-300, -540),
// step 4 at (300, -20) because the second row runs right to left, and step 7 at (-300, 500).
engine::Vector2 LadderPosition(int k, int n) {
    // Up the panel in rows of three, turning at each end.
    const int row = (k - 1) / 3;
    const int col = (k - 1) % 3;
    const int x = row % 2 == 0 ? col : 2 - col;
    const float top = 500, bottom = -540;
    const int rows = (n + 2) / 3;
    // A ladder of up to three steps has a single row, where rows - 1 would divide by zero; it
    // stays at the bottom height.
    const float dy = rows > 1 ? (top - bottom) / static_cast<float>(rows - 1) : 0;
    return {-300.0f + 300.0f * static_cast<float>(x), bottom + dy * static_cast<float>(row)};
}

engine::Transform&
MakeLadder(engine::GameObject& root, SoloLadderPopup& popup, const std::string& name,
           ActivityName activity, int defaultSteps, engine::Vector3 tint, engine::Vector3 stepTint,
           std::function<void()> onClose, std::function<void()> onPlay,
           const std::function<void(int, engine::Image&, engine::Vector2)>& onStep) {
    const Frame f = MakeFrame(root, popup, name, tint, std::move(onClose), std::move(onPlay));
    popup.countDown = f.countDown;
    popup.playButton = f.play;
    // The three sprites must exist before the loop below, which puts the first of them on every
    // new step.
    for (int i = 0; i < 3; ++i)
        popup.levelSprite[static_cast<std::size_t>(i)] =
            engine::Sprite::Create(name + (i == 0   ? "_Step_Ahead"
                                           : i == 1 ? "_Step_Current"
                                                    : "_Step_Passed"),
                                   {110, 110});
    engine::GameObject& steps =
        WidgetKit::MakeNode(f.panel->transform(), "Steps", {0, 0}, {1000, 1300});
    const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(activity);
    // A missing activity record or a level count of zero or less falls back to the default, so the
    // ladder keeps its steps without a usable configuration.
    const int n = info && info->totalLevel > 0 ? info->totalLevel : defaultSteps;
    for (int k = 1; k <= n; ++k) {
        const engine::Vector2 at = LadderPosition(k, n);
        engine::Image& s = MakeStep(steps.transform(), k, at, stepTint);
        s.sprite = popup.levelSprite[0];
        // Steps are appended in order, so on a list that starts empty step k is found at index k -
        // 1.
        popup.level.emplace_back(&s);
        if (onStep) onStep(k, s, at);
    }
    return steps.transform();
}

// The marker starts at the centre of the steps' node, not on a step; it has to be placed on one
// before it means anything.
void MakeMarker(engine::Transform& steps, SoloLadderPopup& popup) {
    engine::Image& marker =
        WidgetKit::MakeImage(steps, "Marker", {0, 0}, {90, 90}, engine::Color{1, 0.9f, 0.4f, 1});
    marker.sprite = engine::Sprite::Create("Activity_Marker", {90, 90});
    popup.step = &marker.transform();
}

void RegisterSkeletonTemplate(const char* path, const char* skeleton, engine::Vector2 size,
                              engine::Vector3 tint) {
    // The lambda keeps the skeleton name as a bare pointer, so the string must live as long as the
    // template stays registered; a string literal does.
    engine::Resources::RegisterTemplate(path, [skeleton, size, tint](engine::GameObject& root) {
        WidgetKit::PlaceRect(root, {0, 0}, size);
        auto& sk = root.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(skeleton);
        sk.skeleton().color = Tint(tint);
        // The skeleton takes no pointer hits, so it does not block the controls it is drawn over.
        sk.raycastTarget = false;
    });
}

} // namespace SoloPopupTemplates
