#pragma once
// Debug harness of the data server: logs in with its id when its scene starts and, each
// frame, sends one request per debug switch that is set (then clears it) and logs the answer.
// No part of the game's flows.

#include <string>

#include "engine/Object.h"

namespace DataNet {

class DataNetTest : public engine::Component {
public:
    void Start() override;
    void Update() override;

    // Activity and alias requests with fixed test values.
    void TestActivityInfo();
    void TestActivityUserData();
    void TestSetAlias();

    std::string userId = "test";
    bool debugGetData = false;
    bool debugSetData = false;
    bool debugGetDateTime = false;
    bool debugSendView = false;
    bool debug = false; // the alias
    bool debugCheckVersion = false;
};

} // namespace DataNet
