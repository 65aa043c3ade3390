// The win-streak strip's look, shared by the level-start and level-fail pop-ups: the sliding
// part with its background and title, four steps with their fills and effects, two gifts per
// step and the three lines between the steps.
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "foundation/widgets/WidgetKit.h"

using engine::Color;
using engine::GameObject;

// Builds the strip under the given parent and returns it switched off, with pointers to its parts
// stored in the component for later animation. The visible parts hang under one child, Pos, so
// moving _posRect moves them together, while the root carries the fade. The loop puts a step, its
// fill and its effect on one spot, sets two gifts above them and draws a line towards the next
// step. Fills and effects start inactive, so nothing looks reached yet; the caller must activate
// the strip before it can be seen.
GameObject& PopupCanvas_Start_Bottom::Build(engine::Transform& parent) {
    GameObject& strip = WidgetKit::MakeNode(parent, "Bottom", {0, 0}, {1080, 360});
    // The host fades the strip with itself when it leaves.
    strip.AddComponent<engine::CanvasGroup>();
    auto& b = strip.AddComponent<PopupCanvas_Start_Bottom>();
    b.showMaterial.name = "Shine"; // the gifts still to win glow
    GameObject& pos = WidgetKit::MakeNode(strip.transform(), "Pos", {0, -1600}, {1080, 360});
    b._posRect = &static_cast<engine::RectTransform&>(pos.transform());
    b._bgImg = &WidgetKit::MakeImage(pos.transform(), "Bg", {0, 0}, {1080, 360},
                                     {0.2f, 0.15f, 0.35f, 0.95f});
    b._TitleText = &WidgetKit::MakeText(pos.transform(), "Title", "", {0, 130}, {900, 70}, 44);
    for (int i = 0; i < 4; ++i) {
        // Four steps 260 apart and centred on zero: x is -390, -130, 130 and 390.
        const float x = -390.0f + 260.0f * static_cast<float>(i);
        b._stepImgs[static_cast<std::size_t>(i)] = &WidgetKit::MakeImage(
            pos.transform(), "Step" + std::to_string(i), {x, -20}, {90, 90}, {0.6f, 0.6f, 0.7f, 1});
        engine::Image& fill = WidgetKit::MakeImage(pos.transform(), "StepFill" + std::to_string(i),
                                                   {x, -20}, {90, 90}, {1, 0.8f, 0.2f, 1});
        fill.type = engine::Image::Type::Filled;
        b._fillStepImgs[static_cast<std::size_t>(i)] = &fill;
        fill.gameObject().SetActive(false);
        GameObject& fx = WidgetKit::MakeNode(pos.transform(), "Effect" + std::to_string(i),
                                             {x, -20}, {120, 120});
        fx.SetActive(false);
        b._effectGos[static_cast<std::size_t>(i)] = &fx;
        for (int g = 0; g < 2; ++g) {
            engine::Image& gift = WidgetKit::MakeImage(
                pos.transform(), "Gift" + std::to_string(i) + "_" + std::to_string(g),
                {x - 30 + 60.0f * static_cast<float>(g), 60}, {50, 50}, {0.95f, 0.45f, 0.5f, 1});
            const auto step = static_cast<std::size_t>(i);
            const auto at = static_cast<std::size_t>(g);
            b._rewardGos[step][at] = &gift.gameObject();
            // Same x as the gift, but y 90 against the gift's 60, so the point lies 30 above its
            // centre.
            b.flyPos[step][at] = engine::Vector3{x - 30 + 60.0f * static_cast<float>(g), 90, 0};
        }
        if (i < 3) {
            const float lx = x + 130;
            b._lineImgs[static_cast<std::size_t>(i)] =
                &WidgetKit::MakeImage(pos.transform(), "Line" + std::to_string(i), {lx, -20},
                                      {250, 50}, {0.4f, 0.4f, 0.5f, 1});
            engine::Image& fl =
                WidgetKit::MakeImage(pos.transform(), "LineFill" + std::to_string(i),
                                     {lx - 125, -20}, {250, 50}, {1, 0.8f, 0.2f, 1});
            // With the pivot on the left edge, a change of width makes the fill grow to the right
            // from a fixed start. That is why it sits at lx - 125, half of the 250 width: the
            // first line has lx -260, so its fill starts at -385.
            static_cast<engine::RectTransform&>(fl.transform()).pivot = {0, 0.5f};
            fl.gameObject().SetActive(false);
            b._fillLineImgs[static_cast<std::size_t>(i)] = &fl;
        }
    }
    strip.SetActive(false);
    return strip;
}
