#pragma once
// The number badge that shows an item's power. Placed as a child of the item's "Item" object;
// its child "CornerText" carries the number.

#include "engine/Object.h"

class CornerManager : public engine::Component {
public:
    engine::Transform* m_transform = nullptr;

    // Adds n to the item's power, shows it and attaches the badge to the item.
    void setCorner(engine::GameObject* m_item, int n);
    // Shows the new power; below 2 the badge goes away.
    void changePower(int newPower);

    void Awake() override;
    void Start() override;

private:
    void ShowNumber(int n);
};
