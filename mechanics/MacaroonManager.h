#pragma once
// Stand-in of the macaroon plate (2x2 element): its record and its set-up call.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"

class MacaroonManager;

struct MacaroonItem {
    engine::Ref<engine::GameObject> Macaroon_Go;
    int Macaroon_PosX = 0;
    int Macaroon_PosY = 0;
    engine::Ref<MacaroonManager> m_Manager;
    std::vector<engine::Vector2> Destroy_PosList;
};

class MacaroonManager : public engine::Component {
public:
    void InitMacaroon(const std::shared_ptr<MacaroonItem>& item) {
        STAND_IN("MacaroonManager.InitMacaroon");
        m_item = item;
    }
    std::shared_ptr<MacaroonItem> m_item;
};
