/*
 * Maps colour 1 to skin "2", 2 to "3" and other numbers to "1"; a skin the skeleton lacks is only
 * logged.
 */
#include "collect/FlyMacaroonEffect.h"

#include <string>

#include "engine/Debug.h"
#include "engine/Skeleton.h"

void FlyMacaroonEffect::SetColor(int colorID) {
    engine::SkeletonAnimation* sk = beanAnim.get();
    if (!sk || !sk->valid()) return;
    const char* skin = colorID == 1 ? "2" : colorID == 2 ? "3" : "1";
    if (sk->skeletonData->HasSkin(skin))
        sk->skeleton().SetSkin(skin);
    else
        engine::Debug::LogWarning(std::string("FlyMacaroonEffect: no skin ") + skin);
}
