#pragma once
// One line of what a level brings or would lose: an icon with a text (the quit-level pop-up's
// loss list and the victory summary share it).
#include <memory>
#include <string>

#include "engine/Object.h"

namespace engine {
class Image;
struct Sprite;
class Text;
} // namespace engine

struct ExitLevelLoseItemData {
    std::shared_ptr<const engine::Sprite> _iconSpr;
    std::string _name;
    float _scale = 1;
};

class ExitLevelLoseItem : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/ExitLevelLoseItem";
    static void RegisterTemplate();

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _text;

    void Init(const ExitLevelLoseItemData& data);
};
