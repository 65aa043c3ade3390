#include "platform/HotUpdateInfo.h"

HotUpdateInfo& HotUpdateInfo::Instance() {
    static HotUpdateInfo info;
    return info;
}

std::string HotUpdateInfo::SynRead(std::string_view fileName) {
    return "0";
}
