#include "platform/Aux_PlatformAndroid.h"
#include "engine/StandIn.h"

#include "foundation/helpers/Glb.h"

bool Aux_PlatformAndroid::showAdInter(const std::string& EventPoint, const std::string& pageTime,
                                      std::function<void()> funcEnd) {
    (void)funcEnd;
    Record("showAdInter", {EventPoint, pageTime});
    GAEvent(EventPoint);
    return false;
}

bool Aux_PlatformAndroid::isAdInterPlaying() {
    STAND_IN("Aux_PlatformAndroid.isAdInterPlaying");
    return Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying;
}

void Aux_PlatformAndroid::Record(std::string name, std::vector<std::string> args) {
    engine::StandIns::Reach("Aux_PlatformAndroid." + name);
    Glb<Aux_PlatformAndroid>::Inst().calls.push_back({std::move(name), std::move(args)});
}
