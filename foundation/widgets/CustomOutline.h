#pragma once
// Small interface pieces of the widget kit: a picture or a set of text colours switched between
// the normal and the hard-level look, and a text outline drawn in eight directions.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"

struct UIImg_Spr_Pairs {
    engine::Ref<engine::Image> _image;
    std::vector<engine::SpriteRef> _sprites; // 0 normal, 1 hard level
    void RefreshSpr(int index, bool isReset);
};

struct UIText_Color_Pairs {
    std::vector<engine::Ref<engine::Text>> _texts;
    std::vector<engine::Color> _colors; // 0 normal, 1 hard level
    void RefreshColor(int index);
};

class CustomOutline : public engine::BaseMeshEffect {
public:
    engine::Color effectColor{0, 0, 0, 1};
    bool useGraphicAlpha = true;
    float m_size = 3;
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
