#pragma once
// Item templates built by code: an item object (tag "Items") carrying ItemManager, with a
// child "Item" that holds the picture and either the clip player with the item clips or a
// skeleton with the element's animations. Registered under "LevelRes/Items/".

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"

class ItemManager;

namespace ItemTemplates {

inline constexpr const char* kBombBox = "LevelRes/Items/BombBox";
inline constexpr const char* kMagicBottle = "LevelRes/Items/MagicBottle";
inline constexpr const char* kCookieDog = "LevelRes/Items/CookieDog";
inline constexpr const char* kCookieClown = "LevelRes/Items/CookieClown";
inline constexpr const char* kDragon = "LevelRes/Items/Dragon";
// A dragon egg one stage on, as the level's rates can drop it in.
inline constexpr const char* kDragon2 = "LevelRes/Items/Dragon2";
inline constexpr const char* kBirdEgg = "LevelRes/Items/BirdEgg";
inline constexpr const char* kDoughnut = "LevelRes/Items/Doughnut";
inline constexpr const char* kCorner = "LevelRes/Items/Corner";
inline constexpr const char* kSquare = "LevelRes/Items/Square";

// The skeleton "LevelRes/Skeletons/" + name. Templates are built in play, so the path is put
// together on the stack (a name too long for the room gets a string of its own).
engine::SkeletonDataRef LevelSkeleton(std::string_view name);

// "LevelRes/Items/Candy_" + colour (1..6).
std::string CandyPath(int colour);
// "LevelRes/Items/" + FiveMarch, CrossMarch, FourMarch_Row, FourMarch_Column, SquareMarch.
std::string SpecialPath(M_ItemType type);

// Builds a candy-like item (clip player) of a kind and colour on `root`.
void BuildClipItem(engine::GameObject& root, M_ItemType type, M_ItemColor color);
// Gives a plain candy built by BuildClipItem another colour: its picture and the line-special
// pictures it would take in place follow.
void RecolourCandy(ItemManager& im, M_ItemColor color);
// Builds an element item whose child "Item" carries a skeleton named `skeleton`.
void BuildSkeletalItem(engine::GameObject& root, M_ItemType type, M_ItemColor color,
                       const std::string& skeleton);
// Builds a board square with its floor pictures.
void BuildSquare(engine::GameObject& root);

// Registers every template above (again after an engine reset is harmless).
void RegisterAll();

} // namespace ItemTemplates
