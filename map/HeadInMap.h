#pragma once

// Stand-in for the map scene's top bar: what the saved state asks of it. There is none in a
// level, so `Instance` stays empty there; `checkTime` counts its redraws of the lives display
// and `AddGoldFly` books the gold at once (the coins' flight comes with the map).

#include <functional>

#include "engine/Object.h"
#include "engine/StandIn.h"
#include "platform/ResourceType.h"

class HeadInMap : public engine::Component {
public:
    static inline engine::Ref<HeadInMap> Instance;
    int checkTimeCalls = 0;
    int goldFlyCalls = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }
    // Redraws the lives display (unlimited-lives timer or hearts).
    void checkTime() {
        STAND_IN("HeadInMap.checkTime");
        ++checkTimeCalls;
    }
    // Shows the saved gold on the bar's counter; shows the bar's gold group again.
    void refreshGold() {
        STAND_IN("HeadInMap.refreshGold");
        ++refreshGoldCalls;
    }
    void ShowGold() { STAND_IN("HeadInMap.ShowGold"); }
    // World position of the bar's heart counter.
    engine::Vector3 GetHeartPos() {
        STAND_IN("HeadInMap.GetHeartPos");
        return transform().position();
    }
    int refreshGoldCalls = 0;
    // Adds the gold at once, reports it with its bonus id (6 "JokerGift", 7 "Activity"), then
    // flies the coins to the counter.
    void AddGoldFly(int totalGold, ResourceItemType itemType, int type,
                    std::function<void()> callback);
};
