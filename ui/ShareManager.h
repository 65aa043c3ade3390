#pragma once
// The level's goals as the loading curtain shows them: up to three counts and their pictures.

#include <memory>
#include <vector>

#include "engine/Render.h"

class ShareManager {
public:
    struct TaskTargetData {
        std::vector<int> counts;
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;

        int spritesCount() const { return static_cast<int>(sprites.size()); }
        bool IsNull() const { return sprites.empty(); }
    };
};
