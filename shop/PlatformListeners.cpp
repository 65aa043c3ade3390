// The coin shop's answers to the store (platform/PlatformSignals.h): a redeemed gift's gold
// shown in the open shop.
#include "engine/Math.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/PlatformSignals.h"
#include "shop/ShopManager.h"

namespace {

// The coin shop, while it is open.
ShopManager* OpenShop() {
    ShopManager* shop = Aux_PlatformAndroid::m_shop.get();
    return shop && M_Functions::isShopOpen ? shop : nullptr;
}

bool Listen() {
    PlatformSignals::redeemedGoldSaved().AddListener([] {
        if (ShopManager* shop = OpenShop()) shop->refreshGold();
    });
    PlatformSignals::redeemedGoldFlies().AddListener([](int gold, GoldFlyType fly, bool lockClose) {
        ShopManager* shop = OpenShop();
        if (!shop) return;
        shop->flyingGold += gold;
        shop->refreshGold();
        shop->GiftGoldFly(engine::Vector3{0, 0, 0}, fly, nullptr, false, true);
        if (lockClose) (void)Common_Expand::isTimeLock("lockCloseButton", 1.0f);
    });
    return true;
}

[[maybe_unused]] const bool kListening = Listen();

} // namespace
