#pragma once

// A developer's panel on the map (test mode only): jump to a typed level, start it, or take
// 1000 gold.

#include "engine/Object.h"

namespace engine {
class InputField;
} // namespace engine

class TestUI : public engine::Component {
public:
    engine::Ref<engine::InputField> TestLevel;

    void Start() override;
    void ChangeTestLevel();
    void StartLevel();
    void TestGold();
};
