/*
 * Numbers the full set of activities and, separately, the energy ones, and gives both enums the
 * name tables that EnumName and EnumParse search. Members found in both have the same name but not
 * the same number. A new member needs a table entry and a larger array size; without the entry
 * EnumName returns its number as text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/enums/EnumInfo.h"

// Timed activities; member names form saved keys and analytics texts.
enum class ActivityName : std::int32_t {
    Ice = 0,
    Pearl = 1,
    RichMan = 2,
    Challenge = 3,
    // Not zero: a zero value is Ice, so code that means no activity has to say Empty, as
    // ActivityInfo's default does.
    Empty = 4,
    OneWin = 5,
    TotalWin = 6,
    DeliciousCandy = 7,
    LuckyEggs = 8,
    CandyBoom = 9,
    Joker = 10,
    LilySale = 11,
    ChallengeUnFullLevel = 12,
    ValentineDay = 13,
    Watering = 14,
    Fertilizer = 15,
    DoubleSweet = 16,
    // Equals the count of the members above, which run from 0 without gaps; it is in the name
    // table as well, so EnumParse can return it.
    MAX = 17,
};

template <> struct EnumInfo<ActivityName> {
    static constexpr std::array<std::pair<ActivityName, std::string_view>, 18> members = {{
        {ActivityName::Ice, "Ice"},
        {ActivityName::Pearl, "Pearl"},
        {ActivityName::RichMan, "RichMan"},
        {ActivityName::Challenge, "Challenge"},
        {ActivityName::Empty, "Empty"},
        {ActivityName::OneWin, "OneWin"},
        {ActivityName::TotalWin, "TotalWin"},
        {ActivityName::DeliciousCandy, "DeliciousCandy"},
        {ActivityName::LuckyEggs, "LuckyEggs"},
        {ActivityName::CandyBoom, "CandyBoom"},
        {ActivityName::Joker, "Joker"},
        {ActivityName::LilySale, "LilySale"},
        {ActivityName::ChallengeUnFullLevel, "ChallengeUnFullLevel"},
        {ActivityName::ValentineDay, "ValentineDay"},
        {ActivityName::Watering, "Watering"},
        {ActivityName::Fertilizer, "Fertilizer"},
        {ActivityName::DoubleSweet, "DoubleSweet"},
        {ActivityName::MAX, "MAX"},
    }};
};

// Energy activities.
enum class ActivityEnergyName : std::int32_t {
    None = 0,
    // Not to be cast to ActivityName: OneWin is 1 here and 5 there, where 1 is Pearl.
    OneWin = 1,
    TotalWin = 2,
    DeliciousCandy = 3,
};

template <> struct EnumInfo<ActivityEnergyName> {
    static constexpr std::array<std::pair<ActivityEnergyName, std::string_view>, 4> members = {{
        {ActivityEnergyName::None, "None"},
        {ActivityEnergyName::OneWin, "OneWin"},
        {ActivityEnergyName::TotalWin, "TotalWin"},
        {ActivityEnergyName::DeliciousCandy, "DeliciousCandy"},
    }};
};
