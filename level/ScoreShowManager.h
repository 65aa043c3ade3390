#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

// The pooled floating score number. On every spawn it plays "UI_Score" and goes back to its
// pool 1.5 s later by itself.
class ScoreShowManager : public engine::Component {
public:
    static constexpr float ShowSeconds = 1.5f;
    engine::Ref<engine::Text> Text_Score; // a child "Text_Score" is made when missing

    void setScore(int Count, engine::Color baseColor);
    void ShowScore();

private:
    engine::Text& ScoreText();
};
