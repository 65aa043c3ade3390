#pragma once
// The templates of the activity pop-ups. Each pop-up registers its own template under its
// path from its own file; the map scene registers them all and hands them to the hub.

namespace engine {
class GameObject;
}

namespace ActivityPopups {

inline constexpr const char* kIce = "LevelRes/Activity/ActivityIce";
inline constexpr const char* kPearl = "LevelRes/Activity/ActivityPearl";
inline constexpr const char* kRichMan = "LevelRes/Activity/ActivityRichMan";
inline constexpr const char* kEnergyOneWin = "LevelRes/Activity/ActivityEnergyOneWin";
inline constexpr const char* kEnergyTotalWin = "LevelRes/Activity/ActivityEnergyTotalWin";
inline constexpr const char* kDeliciousCandy = "LevelRes/Activity/ActivityDeliciousCandy";
inline constexpr const char* kLuckyEggs = "LevelRes/Activity/ActivityLuckyEggs";
inline constexpr const char* kCandyBoom = "LevelRes/Activity/ActivityCandyBoom";
inline constexpr const char* kJoker = "LevelRes/Activity/ActivityJoker";
inline constexpr const char* kLilySale = "LevelRes/Activity/ActivityLilySale";
inline constexpr const char* kChallengeUnFull = "LevelRes/Activity/ActivityChallengeUnFullLevel";
inline constexpr const char* kValentineDay = "LevelRes/Activity/ActivityValentineDay";
inline constexpr const char* kWateringTree = "LevelRes/Activity/ActivityWateringCandyTree";
inline constexpr const char* kFertilizer = "LevelRes/Activity/ActivityFertilizer";
inline constexpr const char* kDoubleSweet = "LevelRes/Activity/ActivityDoubleSweet";
inline constexpr const char* kMonthlyActivityCalendar = "LevelRes/Activity/MonthlyActivityCalendar";

// Every template below (each once; a registered path is kept).
void RegisterAll();

// One per pop-up, each defined in the pop-up's own file.
void RegisterIce();
void RegisterPearl();
void RegisterRichMan();
void RegisterEnergyOneWin();
void RegisterEnergyTotalWin();
void RegisterDeliciousCandy();
void RegisterLuckyEggs();
void RegisterCandyBoom();
void RegisterJoker();
void RegisterLilySale();
void RegisterChallengeUnFull();
void RegisterValentineDay();
void RegisterWateringTree();
void RegisterFertilizer();
void RegisterDoubleSweet();
void RegisterMonthlyActivityCalendar();
// The hub has just created the calendar from its template: hands it the chain's flags
// (isOpen: the level-start pop-up follows; bCallEndFunc: its close continues the chain).
void ShowMonthlyActivityCalendar(engine::GameObject& calendar, bool isOpen, bool bCallEndFunc);

} // namespace ActivityPopups
