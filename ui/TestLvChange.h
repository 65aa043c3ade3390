#pragma once

// A developer's level-jump panel: the next or the previous level, or the current one, loaded
// straight into the level scene without the curtain. Its buttons are bound in the editor.

#include "engine/Object.h"

class TestLvChange : public engine::Component {
public:
    void GoToNextLv();
    void GoToLastLv();
    void StartLevel();

private:
    void GoTo(int level);
};
