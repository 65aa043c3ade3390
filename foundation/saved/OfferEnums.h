#pragma once
// Enumerations of the offers and daily-reward families; saved by number or member name.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// VIP when not Not_Subscribed (a cancelled subscription still counts).
enum class VIPState : std::int32_t {
    Not_Subscribed = 0,
    Cancelled_Subscription = 1,
    Subscribe = 2,
};

enum class SantaClausAwardType : std::int32_t {
    Empty = 0,
    IsTempVip = 1,
    ShopPreferences = 2,
    AddOneMove = 3,
};

template <> struct EnumInfo<SantaClausAwardType> {
    static constexpr std::array<std::pair<SantaClausAwardType, std::string_view>, 4> members = {{
        {SantaClausAwardType::Empty, "Empty"},
        {SantaClausAwardType::IsTempVip, "IsTempVip"},
        {SantaClausAwardType::ShopPreferences, "ShopPreferences"},
        {SantaClausAwardType::AddOneMove, "AddOneMove"},
    }};
};

// Rewarded-video cooldown kinds.
enum class AdsCDType : std::int32_t {
    Ads_AddHeart = 0,
    Ads_AddGold = 1,
    Ads_PreGift = 2,
};

// Content of a daily-bonus box.
enum class BonusType : std::int32_t {
    Null = 0,
    Gold = 1,
    Tool_Hammer = 2,
    Tool_Broom = 3,
    Tool_Hat = 4,
    Tool_Hand = 5,
    Tool_Mirror = 6,
};
