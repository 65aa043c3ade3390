#pragma once
// The game's widget kit: plain interface pieces for the screens that have no art of their own
// (title, result pop-ups, map and shop panels): an overlay canvas on the 1080x1920 layout,
// panels, texts and buttons. Positions and sizes are layout units, relative to the parent's
// centre. It builds on the engine's UI components alone.
//
// Its boxes have the game's look: panels, pop-up frames, buttons and bars name a stretchable
// picture ("UiPanel", "UiFrame", "UiButton", "UiBar", "UiStrip") on their image's material,
// which the window tints with the colour the caller gave. Boxes over the whole screen and
// hairlines stay plain rectangles.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace WidgetKit {

// An overlay canvas scaled to the reference layout, drawn above lower sorting orders.
engine::GameObject& MakeCanvas(std::string_view name, int sortingOrder,
                               engine::Transform* parent = nullptr);
// The same on an existing object (a template's root).
void MakeCanvasOn(engine::GameObject& go, int sortingOrder);

// A pop-up's body on a canvas: a full-screen dimmer (it also keeps taps off what lies below)
// and a panel; answers the panel.
engine::GameObject& MakePopupPanel(engine::GameObject& canvas, engine::Vector2 size);

// Gives an object a rect at a position and size (its rect when it already has one).
engine::RectTransform& PlaceRect(engine::GameObject& go, engine::Vector2 pos, engine::Vector2 size);

// An empty object with a rect, for grouping.
engine::GameObject& MakeNode(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                             engine::Vector2 size);

// A plain coloured rectangle that takes no pointer hits.
engine::Image& MakeImage(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                         engine::Vector2 size, engine::Color color);

// A plain coloured rectangle (it takes pointer hits, so it also shields what lies below).
engine::GameObject& MakePanel(engine::Transform& parent, std::string_view name, engine::Vector2 pos,
                              engine::Vector2 size, engine::Color color);

engine::Text& MakeText(engine::Transform& parent, std::string_view name, std::string_view text,
                       engine::Vector2 pos, engine::Vector2 size, int fontSize,
                       engine::Color color = engine::Color{1, 1, 1, 1});

// A coloured button with a caption; `onClick` runs on a click released over it.
engine::Button& MakeButton(engine::Transform& parent, std::string_view name,
                           std::string_view caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, std::function<void()> onClick);

} // namespace WidgetKit
