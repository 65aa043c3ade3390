/*
 * Builds the skin catalogue in code and registers it as a resource template carrying a
 * Skin_Config. Register fills one group of skins for each of six heroes and one for each of three
 * map kinds, using the small helpers above it to make the entries and their sprites. The
 * SkinManager registers it before its own templates and reads prices, open levels and skin lists
 * from the resulting config.
 */
#include "map/SkinCatalogue.h"

#include <string>

#include "engine/Resources.h"
#include "map/Skin_Config.h"

namespace SkinCatalogue {

namespace {

engine::SpriteRef S(const std::string& name) {
    return engine::Sprite::Create(name, engine::Vector2{200, 200});
}

// Sets no m_RoleType; SkinManager::InitRoleSkin writes the hero into its own copy. Skins sold in
// the store pass price 0 and a product id instead.
RoleSkinInfo Skin(const std::string& name, int price, SkinBuyType buy = SkinBuyType::GoldBuy,
                  const std::string& product = {}) {
    RoleSkinInfo s;
    s.m_SkinName = name;
    s.m_SalePrice = price;
    s.m_kSkinBuyType = buy;
    s.m_IPAProductID = product;
    s.m_NormalImg = S("Skin " + name);
    s.m_GreylImg = S("Skin " + name + " Grey");
    s.m_LockImg = S("Skin " + name + " Locked");
    return s;
}

MapSkinInfo MapSkin(MapSkinType type, const std::string& look) {
    MapSkinInfo m;
    m.m_SkinType = type;
    m.m_MapIcon = S("Map " + look);
    // One sprite per slot, named by the slot and then the look, in the order of kSlots.
    for (std::size_t i = 0; i < MapSprites::kSlots.size(); ++i)
        m.m_MapSkinSprites.sprites[i] = S(std::string(MapSprites::kSlots[i]) + " " + look);
    return m;
}

} // namespace

void Register() {
    const std::string path = std::string("LevelRes/") + kChannel + "_Skin_Config";
    if (engine::Resources::FindTemplate(path)) return;
    engine::Resources::RegisterTemplate(path, [](engine::GameObject& root) {
        auto& c = root.AddComponent<Skin_Config>();
        // Indexed by role number: role 3 opens at 30 and is drawn locked while the last level is
        // below that.
        const int open[6] = {1, 10, 20, 30, 40, 50};
        const char* const kSummerColours[6] = {"red",  "green",  "yellow",
                                               "blue", "orange", "violet"};
        for (int r = 0; r < 6; ++r) {
            RoleSkins g;
            g.m_RoleType = static_cast<RoleType>(r);
            g.m_RoleOpenLevel = open[r];
            // The grid sells two outfits for gold beside the free one each hero starts in.
            g.m_NormalSkinList = {Skin("pf", 0), Skin("pf1", 800), Skin("pf2", 1500)};
            // The price climbs with the role number, from 3000 for role 0 to 5500 for role 5.
            g.m_RareSkinList = {Skin("gold" + std::to_string(r), 3000 + 500 * r)};
            // Three characters share the winter skin; two sell it in the store.
            if (r < 3)
                g.m_SuperSkinList = {r == 0 ? Skin("winter", 8000)
                                            : Skin("winter", 0, SkinBuyType::IPABuy,
                                                   "fizzlepop.skin.winter" + std::to_string(r))};
            // The summer skin is sold in the store, one product per character.
            g.m_SuperSkinList.push_back(
                Skin("summer", 0, SkinBuyType::IPABuy,
                     std::string("com.fizzlepop.free.skinsummer") + kSummerColours[r] + ".hw"));
            c.m_RoleSkinsGroup.push_back(std::move(g));
        }
        const char* kinds[3] = {"Sea", "Island", "Sky"};
        for (int k = 0; k < 3; ++k) {
            MapSkins m;
            m.m_MapType = static_cast<MapType>(k);
            m.m_MapSkinInfoList = {MapSkin(MapSkinType::Default, kinds[k])};
            // The first map kind has a second look to choose from; the other two have just their
            // default.
            if (k == 0) m.m_MapSkinInfoList.push_back(MapSkin(MapSkinType::Valentine, "Valentine"));
            c.m_MapSkinsGroup.push_back(std::move(m));
        }
    });
}

} // namespace SkinCatalogue
