/*
 * Serves skin look-ups, a pool of skin rewards and the owned-skin text for saving from one cached
 * catalogue component. Inst picks the template by store channel, and InstFor builds the tables
 * before caching it, so callers that come through either find them filled. The tables hold copies
 * of the skins in the groups, while the reward pool is filled separately:
 * RefreshCurMonthSkinRewardList must run before a key can be drawn and then removed. Ownership and
 * worn skins are asked of M_GameData at each call, not kept here.
 */
#include "map/Skin_Config.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "platform/ZQ_SDKAgent.h"

namespace {

// A channel name names a file: no folders, no way out of the resource root.
bool PlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The store channel the SDK agent found at start-up ("hw_zorbin" before).
std::string ChannelName() {
    return ZQ_SDKAgent::Instance().Channel.ChannelName();
}

} // namespace

// The position of the matching name in kSlots is also the index into sprites, so the two arrays
// must keep the same order. A sprite named "Road1" matches at 12 and gives sprites[12].
engine::SpriteRef MapSkinInfo::GetGroupSprite(const engine::SpriteRef& origSprite) const {
    if (!origSprite) return nullptr;
    for (std::size_t i = 0; i < MapSprites::kSlots.size(); ++i)
        if (origSprite->name == MapSprites::kSlots[i]) return m_MapSkinSprites.sprites[i];
    return nullptr;
}

Skin_Config* Skin_Config::Inst() {
    // A live catalogue wins without looking at the channel again, so one set through InstFor for
    // another channel stays in use until it is reset or dies.
    if (Skin_Config* live = _inst.get()) return live;
    return InstFor(ChannelName());
}

Skin_Config* Skin_Config::InstFor(const std::string& channel) {
    const engine::Template* t =
        PlainName(channel) ? engine::Resources::FindTemplate("LevelRes/" + channel + "_Skin_Config")
                           : nullptr;
    Skin_Config* config = t ? t->GetComponent<Skin_Config>() : nullptr;
    // Failure leaves _inst as it was. With nothing cached, the next Inst call searches again and
    // logs again.
    if (!config) {
        engine::Debug::LogError("no Skin_Config pfb");
        return nullptr;
    }
    config->BuildTables();
    _inst = config;
    return config;
}

// Drops only the cached reference; the component keeps its tables and built_, so finding it again
// does not rebuild them.
void Skin_Config::ResetForTests() {
    _inst.reset();
}

void Skin_Config::BuildTables() {
    // A second pass would append every skin again to the list tables. Groups changed after the
    // first build are therefore not picked up.
    if (built_) return;
    built_ = true;
    for (RoleSkins& group : m_RoleSkinsGroup) {
        // Counts along the list order below, giving super 0, rare 1 and normal 2, which must match
        // SkinRarity.
        int rarity = 0;
        for (std::vector<RoleSkinInfo>* list :
             {&group.m_SuperSkinList, &group.m_RareSkinList, &group.m_NormalSkinList}) {
            for (RoleSkinInfo& skin : *list) {
                // Stamped before the copies are made, so the table entries carry the role of their
                // group too.
                skin.m_RoleType = group.m_RoleType;
                const std::string key =
                    M_GameData::GetRoleSkinsKey(group.m_RoleType, skin.m_SkinName);
                auto it = std::find_if(RoleSkinsRarityDic.begin(), RoleSkinsRarityDic.end(),
                                       [&](const auto& p) { return p.first == key; });
                // A repeated key keeps its first place but takes the later rarity; the list tables
                // below still get both entries.
                if (it == RoleSkinsRarityDic.end())
                    RoleSkinsRarityDic.emplace_back(key, rarity);
                else
                    it->second = rarity;
                SkinListBySkinNameDic[skin.m_SkinName].push_back(skin);
                SkinListByRoleTypeDic[static_cast<int>(group.m_RoleType)].push_back(skin);
                SkinOwnKeyList.push_back(M_GameData::GetPlayerOwnSkinKeyByRoleSkinKey(key));
            }
            ++rarity;
        }
    }
    for (const MapSkins& group : m_MapSkinsGroup)
        for (const MapSkinInfo& skin : group.m_MapSkinInfoList)
            MapSkinsInfoDic[M_GameData::GetMapSkinInfoKey(group.m_MapType, skin.m_SkinType)] = skin;
}

std::vector<RoleSkinInfo> Skin_Config::GetRoleSkinInfos(RoleType type, SkinRarity rarity) const {
    const int r = static_cast<int>(type);
    // The role's number is used as an index, so groups must stand in RoleType order. The All case
    // instead looks up the m_RoleType stored in the group.
    if (type == RoleType::Null || r < 0 || r >= static_cast<int>(m_RoleSkinsGroup.size()))
        return {};
    const RoleSkins& g = m_RoleSkinsGroup[static_cast<std::size_t>(r)];
    switch (rarity) {
    case SkinRarity::Super:
        return g.m_SuperSkinList;
    case SkinRarity::Rare:
        return g.m_RareSkinList;
    case SkinRarity::Normal:
        return g.m_NormalSkinList;
    case SkinRarity::All:
        if (auto it = SkinListByRoleTypeDic.find(r); it != SkinListByRoleTypeDic.end())
            return it->second;
        return {};
    }
    return {};
}

std::vector<RoleSkinInfo> Skin_Config::GetRoleSkinBySkinName(const std::string& skinName) const {
    if (auto it = SkinListBySkinNameDic.find(skinName); it != SkinListBySkinNameDic.end())
        return it->second;
    return {};
}

std::vector<MapSkinInfo> Skin_Config::GetMapSkinInfos(int mapIndex) const {
    if (mapIndex < 0 || mapIndex >= static_cast<int>(m_MapSkinsGroup.size())) return {};
    return m_MapSkinsGroup[static_cast<std::size_t>(mapIndex)].m_MapSkinInfoList;
}

// The worn skin's rarity sets the reduction: super (0) gives 2, rare (1) gives 1, normal (2) gives
// 0. A worn name missing from the catalogue also gives 0.
int Skin_Config::GetReduceNeedCount(RoleType roleType) const {
    const std::string key =
        M_GameData::GetRoleSkinsKey(roleType, M_GameData::GetPlayerWearSkinName(roleType));
    for (const auto& [k, rarity] : RoleSkinsRarityDic)
        if (k == key) return rarity == 0 ? 2 : (rarity == 1 ? 1 : 0);
    return 0;
}

void Skin_Config::RefreshCurMonthSkinRewardList() {
    // Starting afresh brings back skins taken out by RemoveOneSkinRewardInfo if they are still not
    // owned.
    MonthRewardSkinDicList.clear();
    for (const RoleSkins& group : m_RoleSkinsGroup)
        for (const std::vector<RoleSkinInfo>* list :
             {&group.m_SuperSkinList, &group.m_RareSkinList, &group.m_NormalSkinList})
            for (const RoleSkinInfo& skin : *list) {
                if (skin.m_kSkinBuyType != SkinBuyType::GoldBuy || skin.m_SalePrice <= 0) continue;
                if (M_GameData::GetPlayerOwnSkin(group.m_RoleType, skin.m_SkinName)) continue;
                const std::string key =
                    M_GameData::GetPlayerOwnSkinKey(group.m_RoleType, skin.m_SkinName);
                auto it = std::find_if(MonthRewardSkinDicList.begin(), MonthRewardSkinDicList.end(),
                                       [&](const auto& p) { return p.first == key; });
                if (it == MonthRewardSkinDicList.end())
                    MonthRewardSkinDicList.emplace_back(key, skin.m_NormalImg);
                else
                    it->second = skin.m_NormalImg;
            }
}

std::string Skin_Config::GetOneSkinRewadKey() const {
    if (MonthRewardSkinDicList.empty()) return {};
    // The index stays in bounds only because Range is taken to leave out its upper end: three
    // entries must yield 0 to 2. The entry stays in the pool until RemoveOneSkinRewardInfo is
    // called with its key.
    const int i = engine::Random::Range(0, static_cast<int>(MonthRewardSkinDicList.size()));
    return MonthRewardSkinDicList[static_cast<std::size_t>(i)].first;
}

engine::SpriteRef Skin_Config::RemoveOneSkinRewardInfo(const std::string& key) {
    auto it = std::find_if(MonthRewardSkinDicList.begin(), MonthRewardSkinDicList.end(),
                           [&](const auto& p) { return p.first == key; });
    if (it == MonthRewardSkinDicList.end()) return nullptr;
    // Copied first, because erase invalidates the iterator.
    engine::SpriteRef s = it->second;
    MonthRewardSkinDicList.erase(it);
    return s;
}

std::string Skin_Config::GetOwnSkinInfoForSaveData() const {
    std::string out;
    // Follows the order in which keys were first added, so the text is stable for the same owned
    // skins. Owning K1 and K3 of three gives "K1 K3"; owning none gives an empty string.
    for (const auto& [key, rarity] : RoleSkinsRarityDic) {
        (void)rarity;
        if (!M_GameData::GetPlayerOwnSkin(M_GameData::GetPlayerOwnSkinKeyByRoleSkinKey(key)))
            continue;
        if (!out.empty()) out += ' ';
        out += key;
    }
    return out;
}
