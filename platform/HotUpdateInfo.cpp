#include "platform/HotUpdateInfo.h"
#include "engine/StandIn.h"

HotUpdateInfo& HotUpdateInfo::Instance() {
    static HotUpdateInfo info;
    return info;
}

std::string HotUpdateInfo::SynRead(std::string_view fileName) {
    STAND_IN("HotUpdateInfo.SynRead");
    return "0";
}
