#pragma once
// The touch component on the sprite child of every candy: reports the press and the release
// of its collider to the level controller. Its parent is the item object.

#include "engine/Object.h"

class LevelRules;

class AnimationPlay : public engine::Component {
public:
    engine::Transform* m_tranform = nullptr; // own transform, taken at start
    engine::Ref<LevelRules> m_levelManager;

    void Start() override;
    void OnMouseDown() override { Press(); }
    void OnMouseUp() override { Release(); }
    void Press();
    void Release();

private:
    engine::GameObject* Item() const;
    bool OutsideGuideRect(engine::Vector2 p) const;
};
