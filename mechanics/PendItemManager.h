#pragma once

// The view of a pending cloud or the pending sun (stand-in for the pending element: what
// the level start tells it; the element adds its animations and the opening).

#include "engine/Object.h"
#include "engine/StandIn.h"

#include <string>
#include <vector>

class PendItemManager : public engine::Component {
public:
    bool isCloud = false;
    std::string loopAnimation;
    std::vector<std::pair<int, int>> cells; // the sun's four cells

    void setCloud() {
        STAND_IN("PendItemManager.setCloud");
        isCloud = true;
        loopAnimation = "yun_xunhuan";
    }
    void setItemPosition(int x, int y) {
        STAND_IN("PendItemManager.setItemPosition");
        cells = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    }
};
