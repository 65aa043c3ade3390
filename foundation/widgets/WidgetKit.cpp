#include "foundation/widgets/WidgetKit.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

namespace WidgetKit {
namespace {

// The kit's look: each image names the picture it is drawn with on its material (its sprite
// stays the caller's: callers read it, size images to it and compare its name). The window
// stretches the picture over the box and tints it with the image's colour; an image given a
// sprite of its own shows that instead.
void Dress(engine::Image& img, const char* picture) {
    img.material.name = picture;
}

// The picture a plain box gets from its name and size (null: a plain rectangle).
const char* PictureFor(std::string_view name, engine::Vector2 size) {
    // The curtain's spinner and the shadow under it.
    if (name == "Img_Loading") return "UiSpinner";
    if (name == "Img_LoadingShadow") return "UiShadow";
    const float w = size.x, h = size.y;
    if (w >= 1080 && h >= 1920) return nullptr; // dimmers and covers over the whole screen
    if (h > 0 && h < 16) return nullptr;        // hairlines and dividers
    if (w >= 1080) return "UiStrip";            // bars across the screen
    if (h <= 64 && (w <= 0 || w >= 2.5f * h)) return "UiBar"; // tracks and their fills
    return "UiPanel";
}

} // namespace

engine::RectTransform& PlaceRect(engine::GameObject& go, engine::Vector2 pos,
                                 engine::Vector2 size) {
    auto* rt = go.transform().isRect() ? &static_cast<engine::RectTransform&>(go.transform())
                                       : &go.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return *rt;
}

engine::GameObject& MakeNode(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                             engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    PlaceRect(go, pos, size);
    return go;
}

engine::Image& MakeImage(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                         engine::Vector2 size, engine::Color color) {
    auto* img = MakePanel(parent, name, pos, size, color).GetComponent<engine::Image>();
    img->raycastTarget = false;
    return *img;
}

engine::GameObject& MakeCanvas(std::string_view name, int sortingOrder, engine::Transform* parent) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    MakeCanvasOn(go, sortingOrder);
    return go;
}

void MakeCanvasOn(engine::GameObject& go, int sortingOrder) {
    PlaceRect(go, engine::Vector2{0, 0}, engine::Vector2{1080, 1920});
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    go.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
}

engine::GameObject& MakePopupPanel(engine::GameObject& canvas, engine::Vector2 size) {
    engine::GameObject& curtain = MakePanel(canvas.transform(), "Curtain", {0, 0}, {1080, 1920},
                                            engine::Color{0, 0, 0, 0.6f});
    engine::GameObject& panel = MakePanel(curtain.transform(), "Scaler", {0, 0}, size,
                                          engine::Color{0.96f, 0.90f, 0.80f, 1});
    Dress(*panel.GetComponent<engine::Image>(), "UiFrame");
    return panel;
}

engine::GameObject& MakePanel(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                              engine::Vector2 size, engine::Color color) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    PlaceRect(go, pos, size);
    auto& img = go.AddComponent<engine::Image>();
    img.color = color;
    if (const char* picture = PictureFor(name, size)) Dress(img, picture);
    return go;
}

engine::Text& MakeText(engine::Transform& parent, std::string_view name, std::string_view text,
                       engine::Vector2 pos, engine::Vector2 size, int fontSize,
                       engine::Color color) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    PlaceRect(go, pos, size);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

engine::Button& MakeButton(engine::Transform& parent, std::string_view name,
                           std::string_view caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick) {
    engine::GameObject& go = MakePanel(parent, name, pos, size, color);
    // A caption longer than its button shrinks to fit rather than breaking mid-word.
    // The caption keeps a margin inside the button's edges.
    const engine::Vector2 inner{std::max(size.x * 0.5f, size.x - 32.0f), size.y};
    engine::Text& text =
        MakeText(go.transform(), "Text", caption, engine::Vector2{0, 0}, inner, 64);
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = 64;
    text.resizeTextMinSize = 24;
    Dress(*go.GetComponent<engine::Image>(), "UiButton");
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = go.GetComponent<engine::Image>();
    button.onClick.AddListener(std::move(onClick));
    return button;
}

} // namespace WidgetKit
