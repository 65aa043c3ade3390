#pragma once
// Small interface pieces: a picture or a set of text colours switched between the normal and
// the hard-level look, a text outline drawn in eight directions, and the particle effect that
// aims its collisions at the level's plane and goes back to its pool.

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {
class ParticleSystem;
}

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

class AddPlane : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleArray;
    void Awake() override;
    void OnEnable() override;
    void despawn();

private:
    void aim();
    bool awake_ = false;
};
