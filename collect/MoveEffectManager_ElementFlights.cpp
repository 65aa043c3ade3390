// Element flights that the element views start; stand-ins until the pearl, gem and hen flights
// land. Each logs "[stand-in] " and its name.
#include "board/MoveEffectManager.h"
#include "engine/Debug.h"

void MoveEffectManager::PearlCollect(engine::Vector3, bool isGemBox) {
    engine::Debug::Log(isGemBox ? "[stand-in] PearlCollect gem" : "[stand-in] PearlCollect pearl");
}

void MoveEffectManager::HenLandDestroy(StoneManager*) {
    engine::Debug::Log("[stand-in] HenLandDestroy");
}

void MoveEffectManager::HenFlyEffect(StoneManager*, engine::Vector2) {
    engine::Debug::Log("[stand-in] HenFlyEffect");
}

void MoveEffectManager::HensBearEgg(StoneManager*) {
    engine::Debug::Log("[stand-in] HensBearEgg");
}
