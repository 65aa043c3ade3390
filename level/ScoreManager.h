#pragma once

// The level scene's combo counter and praise: every explosion group or blast of one swap adds
// a combo; long combos get a big word over the board and a voice line. It also makes the
// star effects that the top bar and the victory pop-up light.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"

#include <array>

class ScoreManager : public engine::Component {
public:
    static inline engine::Ref<ScoreManager> Instance;

    int Combos = 0;
    // 0: praise for 15-19 combos; 1: praise for 20 or more; 3: the top bar's star effect;
    // 4: the victory pop-up's star effect. A missing template makes a bare object.
    std::array<const engine::Template*, 5> m_evaluates{};

    void Awake() override;
    void OnDestroy() override;

    void resetCombos() { Combos = 0; }
    void addCombos();
    void evaluateCombos();
    engine::GameObject& LightingAUIStar(engine::Vector2 m_pos, engine::Vector3 m_rot);
    engine::GameObject& LightingAVictoryStar(engine::Vector2 m_pos, engine::Vector3 m_rot);

private:
    engine::GameObject& Make(int index, const char* name, engine::Vector2 pos, engine::Vector3 rot);
};
