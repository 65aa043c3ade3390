#pragma once
// The kinds and lines of the reward-claim pop-up. They live below the interface so that the
// activity pop-ups, which may not reach up into ui/, can fill the lines they hand it.
#include <memory>

#include "engine/Render.h"

enum class RewardClaimItemType : int {
    Gold = 0,
    Lollipop = 1,
    Rocket = 2,
    FlyingSaucer = 3,
    Heart = 4,
    FreeHeart = 5,
    FreeLollipop = 6,
    FreeRocket = 7,
    FreeFlyingSaucer = 8,
    Item_0 = 9,
    Item_1 = 10,
    Item_2 = 11,
    Item_3 = 12,
    Item_4 = 13,
    Item_5 = 14,
    ValentineDay = 15,
    NoAds = 16,
    RoleSkin = 999,
};

struct RewardClaimItemData {
    RewardClaimItemType type = RewardClaimItemType::Gold;
    int number = 0;                              // minutes for the Free* kinds
    int id = 0;                                  // the caller's own tag, handed back unchanged
    std::shared_ptr<const engine::Sprite> param; // RoleSkin: the sprite to show
};
