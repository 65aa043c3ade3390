#pragma once
// A level button of the map: its index in the chapter, the level number it shows, and its
// look (passed with its stars, current, locked, hard).

#include "engine/Object.h"

class Map_BgCloud;
namespace engine {
class Image;
class Text;
} // namespace engine

class Map_BtnLevel : public engine::Component {
public:
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Image> m_image;
    engine::Ref<Map_BgCloud> onCloud;
    int index = 0;
    int level = 0;

    int rwIndex() const { return index; }
    void rwIndex(int i);
    void ButtonClick();
};
