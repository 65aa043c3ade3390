// Skin ownership: which role and map skins the player owns and wears. Every key is built from
// enumerator names, so those names are part of the saved format.
#include <map>
#include <stdexcept>
#include <string>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Skeleton.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"

namespace {

using engine::Prefs;

// These literals begin the saved preference keys, so changing one would make the values already
// stored under it unreachable.
const std::string kRoleAlreadyWearSkin = "RoleAlreadyWearSkin";
const std::string kRoleOwnRoleSkin = "RoleOwnRoleSkin";
const std::string kRoleOwnMapSkin = "RoleOwnMapSkin";
const std::string kMapWearSkinType = "MapWearSkinType";
const std::string kDefaultWearSkin = "pf";

// "RoleAlreadyWearSkin" and the role's name, built once per role (the board's pieces read it).
const std::string& WearSkinKey(RoleType role) {
    // try_emplace inserts an empty text only when the role is absent, so the key is joined once.
    // Map nodes do not move, so a returned reference stays valid while other roles are added.
    static std::map<RoleType, std::string> keys;
    auto [it, added] = keys.try_emplace(role);
    if (added) it->second = kRoleAlreadyWearSkin + EnumName(role);
    return it->second;
}

} // namespace

// There is no separator: for skin "pf" the result is the role's name directly followed by "pf".
// RestoreOwnSkins needs its list entries in this same form.
std::string M_GameData::GetRoleSkinsKey(RoleType role, const std::string& skinName) {
    return EnumName(role) + skinName;
}

std::string M_GameData::GetPlayerOwnSkinKey(RoleType role, const std::string& skinName) {
    return kRoleOwnRoleSkin + GetRoleSkinsKey(role, skinName);
}

// Gives the same key as GetPlayerOwnSkinKey when the argument was made by GetRoleSkinsKey.
std::string M_GameData::GetPlayerOwnSkinKeyByRoleSkinKey(const std::string& roleSkinKey) {
    return kRoleOwnRoleSkin + roleSkinKey;
}

std::string M_GameData::GetMapSkinInfoKey(MapType map, MapSkinType skinType) {
    return EnumName(map) + EnumName(skinType);
}

std::string M_GameData::GetPlayerWearSkinName(RoleType role) {
    return Prefs::GetString(WearSkinKey(role), kDefaultWearSkin);
}

// Wearing and owning are stored under separate keys, so this call does not grant the skin.
void M_GameData::SetPlayerWearSkinName(RoleType role, const std::string& skinName) {
    Prefs::SetString(WearSkinKey(role), skinName);
}

bool M_GameData::GetPlayerOwnSkin(RoleType role, const std::string& skinName) {
    return GetPlayerOwnSkin(GetPlayerOwnSkinKey(role, skinName));
}

void M_GameData::SetPlayerOwnSkin(RoleType role, const std::string& skinName) {
    SetPlayerOwnSkin(GetPlayerOwnSkinKey(role, skinName));
}

// Owned means a stored value of exactly 1; a missing key reads as 0, not owned.
bool M_GameData::GetPlayerOwnSkin(const std::string& key) {
    return Prefs::GetInt(key, 0) == 1;
}

void M_GameData::SetPlayerOwnSkin(const std::string& key) {
    Prefs::SetInt(key, 1);
}

bool M_GameData::GetMapOwnSkin(MapType map, MapSkinType skinType) {
    return Prefs::GetInt(kRoleOwnMapSkin + GetMapSkinInfoKey(map, skinType), 0) == 1;
}

void M_GameData::SetMapOwnSkin(MapType map, MapSkinType skinType) {
    Prefs::SetInt(kRoleOwnMapSkin + GetMapSkinInfoKey(map, skinType), 1);
}

// The enumerator's number is saved here, while the map goes into the key by name, so MapSkinType
// values must not be renumbered.
void M_GameData::SetMapWearSkinType(MapType map, MapSkinType skinType) {
    Prefs::SetInt(kMapWearSkinType + EnumName(map), static_cast<int>(skinType));
}

MapSkinType M_GameData::GetMapWearSkinType(MapType map) {
    // The map draws the skin the player chose; Default until one is chosen.
    return static_cast<MapSkinType>(
        Prefs::GetInt(kMapWearSkinType + EnumName(map), static_cast<int>(MapSkinType::Default)));
}

// A std::invalid_argument from SetSkin is logged and goes no further, so the caller carries on;
// the saved choice is left as it was.
void M_GameData::SetRoleWearSkin(RoleType role, engine::SkeletonAnimation& animation) {
    const std::string skin = GetPlayerWearSkinName(role);
    try {
        animation.skeleton().SetSkin(skin);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError("SetRoleWearSkin " + EnumName(role) + ": " + e.what());
    }
}

// Splits the list at spaces and marks each piece as owned. For "a b", start goes 0, 2, 4 and the
// pieces are "a" and "b". Skins missing from the list keep their state.
void M_GameData::RestoreOwnSkins(const std::string& ownSkinsSaveInfoStr) {
    if (ownSkinsSaveInfoStr.empty()) return;
    std::size_t start = 0;
    // Equality is allowed because a trailing space puts start at the size, where substr still
    // yields an empty text.
    while (start <= ownSkinsSaveInfoStr.size()) {
        std::size_t space = ownSkinsSaveInfoStr.find(' ', start);
        if (space == std::string::npos) space = ownSkinsSaveInfoStr.size();
        const std::string key = ownSkinsSaveInfoStr.substr(start, space - start);
        // Two spaces in a row leave an empty key, which names no skin.
        if (!key.empty()) SetPlayerOwnSkin(GetPlayerOwnSkinKeyByRoleSkinKey(key));
        start = space + 1;
    }
}
