#pragma once
// The catalogue of character skins and map skins: one template per store channel
// ("LevelRes/" + channel + "_Skin_Config") holding this component, turned into look-up tables
// on first use.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/enums/MapSkinType.h"
#include "foundation/enums/MapType.h"
#include "foundation/enums/RoleSkinInfo.h"
#include "foundation/enums/RoleType.h"

enum class SkinRarity : int { Super = 0, Rare = 1, Normal = 2, All = 3 };
struct RoleSkins {
    RoleType m_RoleType = RoleType::Null;
    int m_RoleOpenLevel = 0;
    std::vector<RoleSkinInfo> m_SuperSkinList, m_RareSkinList, m_NormalSkinList;
};

// One sprite per slot name of a map skin.
struct MapSprites {
    static constexpr std::array<const char*, 17> kSlots{
        "Bg_Far",      "Obj_B_1",       "Obj_B_2",  "Obj_B_3",  "Obj_B_4", "Obj_Far_Left",
        "Obj_Far_Mid", "Obj_Far_Right", "Obj_S_1",  "Obj_S_2",  "Obj_S_3", "Obj_S_4",
        "Road1",       "Road2",         "Bg_Clip3", "Bg_Clip2", "Bg_Clip1"};
    std::array<engine::SpriteRef, 17> sprites{}; // in slot order
};

struct MapSkinInfo {
    engine::SpriteRef m_MapIcon;
    MapSkinType m_SkinType = MapSkinType::Default;
    int m_SkinBornTime = 0;
    int m_SalePrice = 0;
    engine::SpriteRef m_NormalImg, m_GreylImg, m_LockImg;
    MapSprites m_MapSkinSprites;

    // The skin's sprite for the slot named like origSprite; none for other names or an empty
    // slot.
    engine::SpriteRef GetGroupSprite(const engine::SpriteRef& origSprite) const;
};

struct MapSkins {
    MapType m_MapType = MapType::Null;
    std::vector<MapSkinInfo> m_MapSkinInfoList;
};

class Skin_Config : public engine::Component {
public:
    std::vector<RoleSkins> m_RoleSkinsGroup;
    std::vector<MapSkins> m_MapSkinsGroup;

    // Role-skin key -> rarity, in the order the keys were first added.
    std::vector<std::pair<std::string, int>> RoleSkinsRarityDic;
    std::map<std::string, std::vector<RoleSkinInfo>> SkinListBySkinNameDic;
    std::map<int, std::vector<RoleSkinInfo>> SkinListByRoleTypeDic;
    std::map<std::string, MapSkinInfo> MapSkinsInfoDic;
    std::vector<std::pair<std::string, engine::SpriteRef>> MonthRewardSkinDicList;
    std::vector<std::string> SkinOwnKeyList;

    // The catalogue of the store channel the Android side reports; null with the error "no
    // Skin_Config pfb" when there is none (a channel name that is not a plain file name counts
    // as none).
    static Skin_Config* Inst();
    // The same for a channel name given (tests, other channels).
    static Skin_Config* InstFor(const std::string& channel);
    static void ResetForTests();

    std::vector<RoleSkinInfo> GetRoleSkinInfos(RoleType type, SkinRarity rarity) const;
    std::vector<RoleSkinInfo> GetRoleSkinBySkinName(const std::string& skinName) const;
    std::vector<MapSkinInfo> GetMapSkinInfos(int mapIndex) const;
    int GetReduceNeedCount(RoleType roleType) const;
    void RefreshCurMonthSkinRewardList();
    std::string GetOneSkinRewadKey() const;
    engine::SpriteRef RemoveOneSkinRewardInfo(const std::string& key);
    std::string GetOwnSkinInfoForSaveData() const;

    // Builds the tables from the groups (once, on first use).
    void BuildTables();

private:
    static inline engine::Ref<Skin_Config> _inst;
    bool built_ = false;
};
