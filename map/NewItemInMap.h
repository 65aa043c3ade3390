#pragma once
// The new-item tag on the button of a level that introduces an item: it shows the item's
// icon, grows in when the joker reveals it, and breaks open when the level opens (handing the
// icon to the top bar on the piggy-bank and calendar levels).

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class Image;
} // namespace engine

class NewItemInMap : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/Map/NewItemInMap";
    static void RegisterTemplate();

    engine::Ref<engine::Image> _Icon;
    engine::Ref<engine::Animation> _anim;
    engine::Ref<engine::GameObject> _animBreak;
    engine::AnimationCurve _moveInCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void SetIcon(const engine::SpriteRef& icon, bool isTool);
    void NewItemMoveIn();
    engine::Routine UnlockNewItem();
};
