#pragma once
// The store products sold by the shop and the offers, with what each one grants.
#include <string>
#include <vector>

#include "shop/GoldFlyType.h"

struct RewardClaimItemData;

struct ShopProduct {
    const char* id;
    int gold;
    int lollipops, rockets, saucers;
    GoldFlyType fly;
    bool adsOff;
    bool showsBoosters; // the claim pop-up lists the boosters (beginnerspack grants them unseen)
    const char* event;  // counted event of the grant
};

// The coin shop's products; null for another id.
const ShopProduct* FindShopProduct(const std::string& id);
// The claim lines of a coin-shop product: gold, lollipops, rockets, flying saucers.
std::vector<RewardClaimItemData> ShopProductLines(const ShopProduct& p, int magnification);
