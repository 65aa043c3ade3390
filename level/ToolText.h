#pragma once
// A text of the booster area: it remembers where it stands and hides itself when its scene
// starts.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class ToolText : public engine::Component {
public:
    bool isActive = false;
    engine::Vector2 ActivePos{};
    engine::Ref<engine::Transform> m_transform;

    void Start() override {
        m_transform = &transform();
        ActivePos = engine::Vector2{transform().localPosition.x, transform().localPosition.y};
        gameObject().SetActive(false);
    }
};
