#pragma once
// Shared pieces of the activity pop-ups built in code: the shell the base slides (root canvas,
// backdrop and panel), the player's framed picture, the button sound, and the few calls into
// the map's hub and manager that every pop-up makes only when the map scene holds them.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

class ActivityPopupBase;

namespace ActivityPopupKit {

// Root canvas at `sortingOrder`, a holder with the "Curtain" backdrop and the animated panel
// "Scaler" of `size`; the pop-up's m_Scaler is set to the panel, which is answered.
engine::GameObject& MakeShell(engine::GameObject& root, ActivityPopupBase& popup,
                              engine::Vector2 size, int sortingOrder, engine::Color panelColor);
// The player's picture in its two frame parts, centred at `pos` under `parent`; sets the
// pop-up's m_HeadImg, headFrameBig and headFrameSmall and answers the picture's holder.
engine::GameObject& MakeHead(engine::Transform& parent, ActivityPopupBase& popup,
                             engine::Vector2 pos, float size);
// A button whose click runs `handler` on the pop-up while it exists.
template <class P>
engine::Button& MakeButton(engine::Transform& parent, const std::string& name,
                           const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                           engine::Color color, P& popup, void (P::*handler)());
engine::Button& MakeButtonFn(engine::Transform& parent, const std::string& name,
                             const std::string& caption, engine::Vector2 pos, engine::Vector2 size,
                             engine::Color color, std::function<void()> onClick);

// The button sound ("UI_PushButton").
void ButtonSound();
// The text in the current language's font.
void SetFont(engine::Text* text);

// The map's hub flag that makes the energy pop-up run the daily draw when it closes.
bool TakeRefreshEnergy();
void SetRefreshEnergy();
// The map's daily activity draw, when the map scene runs.
void RefreshAllActivityNew();

} // namespace ActivityPopupKit

// ---- template definitions ------------------------------------------------------------------

#include "engine/Object.h"

template <class P>
engine::Button& ActivityPopupKit::MakeButton(engine::Transform& parent, const std::string& name,
                                             const std::string& caption, engine::Vector2 pos,
                                             engine::Vector2 size, engine::Color color, P& popup,
                                             void (P::*handler)()) {
    engine::Ref<P> ref(&popup);
    return MakeButtonFn(parent, name, caption, pos, size, color, [ref, handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}
