/*
 * Defines the vocabulary of a resource event: what moved, through which source or sink, what gold
 * was spent on, and which way it flowed. Each enum has its own name table, from which EnumName
 * takes a member's text. Since members are sent by name, changing a quoted name changes the
 * analytics data, while the numbers stay inside the program as long as the member has a table
 * entry.
 */
#pragma once

// Analytics resource-event enumerations; members are sent by name.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

enum class ResourceType : std::int32_t {
    Gold = 0,
    Heart = 1,
    Steps = 2,
    // Hammer, FlyBroom and MagicCap are 3 to 5 here but 0 to 2 in M_Tool_Type, so a cast between
    // the two enums picks the wrong member.
    Hammer = 3,
    FlyBroom = 4,
    MagicCap = 5,
    InfiniteHeart = 6,
};

template <> struct EnumInfo<ResourceType> {
    static constexpr std::array<std::pair<ResourceType, std::string_view>, 7> members = {{
        {ResourceType::Gold, "Gold"},
        {ResourceType::Heart, "Heart"},
        {ResourceType::Steps, "Steps"},
        {ResourceType::Hammer, "Hammer"},
        {ResourceType::FlyBroom, "FlyBroom"},
        {ResourceType::MagicCap, "MagicCap"},
        {ResourceType::InfiniteHeart, "InfiniteHeart"},
    }};
};

// Sources and sinks of resources.
enum class ResourceItemType : std::int32_t {
    IAP = 0,
    Task = 1,
    Daily = 2,
    Activity = 3,
    BuyHeart = 4,
    BuyTool = 5,
    UseTool = 6,
    JokerGift = 7,
    VIP = 8,
    Free = 9,
    // The spelling is part of the sent name, and EnumParse finds it only as written; the same
    // holds for Unknow in UseResourceType.
    Unkown = 10,
    GoldAds = 11,
    Test = 12,
    NoCollectionAds = 13,
};

template <> struct EnumInfo<ResourceItemType> {
    static constexpr std::array<std::pair<ResourceItemType, std::string_view>, 14> members = {{
        {ResourceItemType::IAP, "IAP"},
        {ResourceItemType::Task, "Task"},
        {ResourceItemType::Daily, "Daily"},
        {ResourceItemType::Activity, "Activity"},
        {ResourceItemType::BuyHeart, "BuyHeart"},
        {ResourceItemType::BuyTool, "BuyTool"},
        {ResourceItemType::UseTool, "UseTool"},
        {ResourceItemType::JokerGift, "JokerGift"},
        {ResourceItemType::VIP, "VIP"},
        {ResourceItemType::Free, "Free"},
        {ResourceItemType::Unkown, "Unkown"},
        {ResourceItemType::GoldAds, "GoldAds"},
        {ResourceItemType::Test, "Test"},
        {ResourceItemType::NoCollectionAds, "NoCollectionAds"},
    }};
};

// What gold is spent on.
enum class UseResourceType : std::int32_t {
    BuyHammer = 0,
    BuyFlyBroom = 1,
    BuyMagicCap = 2,
    // Has the number 3, while ResourceItemType::BuyHeart is 4; both give the text BuyHeart.
    BuyHeart = 3,
    Revive = 4,
    HelpCompleteLevel = 5,
    BuySkin = 6,
    Unknow = 7,
};

template <> struct EnumInfo<UseResourceType> {
    static constexpr std::array<std::pair<UseResourceType, std::string_view>, 8> members = {{
        {UseResourceType::BuyHammer, "BuyHammer"},
        {UseResourceType::BuyFlyBroom, "BuyFlyBroom"},
        {UseResourceType::BuyMagicCap, "BuyMagicCap"},
        {UseResourceType::BuyHeart, "BuyHeart"},
        {UseResourceType::Revive, "Revive"},
        {UseResourceType::HelpCompleteLevel, "HelpCompleteLevel"},
        {UseResourceType::BuySkin, "BuySkin"},
        {UseResourceType::Unknow, "Unknow"},
    }};
};

// Flow of a resource event: gained (source) or spent (sink).
enum class ResourceEvent : std::int32_t { Resource = 0, Sink = 1 };

// A gain is sent as Resource, not Source, since the table holds the member name.
template <> struct EnumInfo<ResourceEvent> {
    static constexpr std::array<std::pair<ResourceEvent, std::string_view>, 2> members = {{
        {ResourceEvent::Resource, "Resource"},
        {ResourceEvent::Sink, "Sink"},
    }};
};
