#pragma once
// The string pieces between the flowers of one flower string: each flower shows the pieces
// its connection code asks for, and hides them when it flies to its goal.

#include "engine/Object.h"
#include "engine/Render.h"

class FlowerStringItem : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> upRenderer, downRenderer, leftRenderer, rightRenderer;

    void Awake() override;
    // num >= 0: four decimal flags (thousands up, hundreds down, tens left, units right),
    // shown 0.1 s later; num < 0: the one piece toward the head of the cell's group, at once.
    void InitConnection(int num, int x, int y);
    void SplitConnection();

private:
    void Show(bool up, bool down, bool left, bool right);
};
