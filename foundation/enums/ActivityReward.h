/*
 * Defines a reward as a kind and a number, with a name table for the kinds so that EnumName and
 * EnumParse can convert them to and from text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

enum class ActivityRewardType : std::int32_t {
    Gold = 0,
    Lollipop = 1,
    Rocket = 2,
    FlyingSaucer = 3,
    Heart = 4,
    FreeHeart = 5,
    PreItemCol = 6,
    PreItemCross = 7,
    PreItemFive = 8,
    Step = 9,
};

template <> struct EnumInfo<ActivityRewardType> {
    // The size must match the entries: too small does not compile, too large leaves blank pairs
    // whose value is 0, Gold.
    static constexpr std::array<std::pair<ActivityRewardType, std::string_view>, 10> members = {{
        {ActivityRewardType::Gold, "Gold"},
        {ActivityRewardType::Lollipop, "Lollipop"},
        {ActivityRewardType::Rocket, "Rocket"},
        {ActivityRewardType::FlyingSaucer, "FlyingSaucer"},
        {ActivityRewardType::Heart, "Heart"},
        {ActivityRewardType::FreeHeart, "FreeHeart"},
        {ActivityRewardType::PreItemCol, "PreItemCol"},
        {ActivityRewardType::PreItemCross, "PreItemCross"},
        {ActivityRewardType::PreItemFive, "PreItemFive"},
        {ActivityRewardType::Step, "Step"},
    }};
};

// One reward: its kind and count (minutes of unlimited lives for FreeHeart).
struct ActivityReward {
    // A default-made reward is Gold with a count of zero.
    ActivityRewardType type = ActivityRewardType::Gold;
    int number = 0;
};
