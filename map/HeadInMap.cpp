#include "map/HeadInMap.h"

#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"
#include "platform/ZQ_SDKAgent.h"

void HeadInMap::AddGoldFly(int totalGold, ResourceItemType itemType, int type,
                           std::function<void()> callback) {
    STAND_IN("HeadInMap.AddGoldFly");
    ++goldFlyCalls;
    M_GameData::AddPlayerGold(totalGold, itemType);
    ZQ_SDKAgent::Instance().Event_Resource(ResourceType::Gold, itemType, totalGold,
                                           ResourceEvent::Resource,
                                           type == 7 ? "Activity" : "JokerGift");
    if (callback) callback();
}
