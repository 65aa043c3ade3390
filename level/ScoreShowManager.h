#pragma once

#include "engine/Object.h"

// The floating score of a cleared piece. Stand-in with what the pool master needs: on every
// reuse it plays "UI_Score" and goes back to its pool 1.5 s later by itself.
class ScoreShowManager : public engine::Component {
public:
    static constexpr float ShowSeconds = 1.5f;
    void ShowScore();
};
