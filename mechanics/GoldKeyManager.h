#pragma once

// The view of one key bear (stand-in for the key element: where it stands and what it
// covers; the element adds its animations and the collect flight).

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"

#include <cmath>
#include <vector>

class GoldKeyManager : public engine::Component {
public:
    bool isSmall = false;
    engine::Vector2 centre{0.0f, 0.0f};
    std::vector<engine::Vector2> cells; // the cells the bear covers
    std::string idleAnimation;

    void setKeyPosition(bool small, engine::Vector2 keyCentre) {
        STAND_IN("GoldKeyManager.setKeyPosition");
        isSmall = small;
        centre = keyCentre;
        idleAnimation = small ? "X_XH" : "XH";
        cells.clear();
        const float rz = transform().localEulerAngles.z;
        const bool upright = std::fabs(std::remainder(rz, 180.0f)) < 1.0f;
        auto add = [&](float dx, float dy) {
            cells.push_back(upright ? engine::Vector2(centre.x + dx, centre.y + dy)
                                    : engine::Vector2(centre.x + dy, centre.y + dx));
        };
        if (small) {
            add(0.0f, -0.5f);
            add(0.0f, 0.5f);
        } else {
            for (int j = -1; j <= 1; ++j) {
                add(-0.5f, static_cast<float>(j));
                add(0.5f, static_cast<float>(j));
            }
        }
    }
};
