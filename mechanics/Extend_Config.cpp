/*
 * Finds the picture for a cell of an extend cover in a table that is built in code and kept as a
 * template. Inst makes one instance on first use and shares it through Loaded until Reset empties
 * that reference. A template must be registered under kPath before the first Inst.
 */
#include "mechanics/Extend_Config.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Resources.h"

namespace {
engine::Ref<Extend_Config>& Loaded() {
    static engine::Ref<Extend_Config> inst;
    return inst;
}
} // namespace

Extend_Config& Extend_Config::Inst() {
    if (Extend_Config* c = Loaded().get()) return *c;
    const engine::Template* t = engine::Resources::FindTemplate(kPath);
    if (!t) throw std::runtime_error(std::string("missing template ") + kPath);
    // The table lives on an object of its own that survives scene loads.
    engine::GameObject& go = engine::Instantiate(*t);
    engine::DontDestroyOnLoad(go);
    auto* c = go.GetComponent<Extend_Config>();
    if (!c) throw std::runtime_error(std::string("template ") + kPath + " has no table");
    Loaded() = engine::Ref<Extend_Config>(c);
    return *c;
}

void Extend_Config::Reset() {
    Loaded() = {};
}

engine::SpriteRef Extend_Config::GetExtendDecorateSprite(int x, int y, int colorIdx) const {
    // Keys are unique only while y stays within 0 to 9: (0, 10) and (1, 0) would both give 10.
    const int key = x * 10 + y;
    // The first entry that lists the key decides, even when its group or colour is out of range
    // and the result is null.
    for (const ExtendDecorateSprite& e : m_kExtendSpritesList) {
        if (std::find(e.posList.begin(), e.posList.end(), key) == e.posList.end()) continue;
        if (e.colorGoupID == -1) return e.decorateSprite;
        const int g = e.colorGoupID - 1;
        if (g < 0 || g >= static_cast<int>(m_kExtendSpritesGroupList.size())) return nullptr;
        const auto& sprites = m_kExtendSpritesGroupList[static_cast<std::size_t>(g)].sprites;
        if (colorIdx < 0 || colorIdx >= static_cast<int>(sprites.size())) return nullptr;
        return sprites[static_cast<std::size_t>(colorIdx)];
    }
    return nullptr;
}

void Extend_Config::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kPath, [](engine::GameObject& root) {
        auto& c = root.AddComponent<Extend_Config>();
        DecorateSpriteGroup bombPicture;
        for (int k = 1; k <= 6; ++k)
            bombPicture.sprites.push_back(
                engine::Sprite::Create("ExtendBombPicture" + std::to_string(k), {320, 160}));
        c.m_kExtendSpritesGroupList.push_back(std::move(bombPicture));
        // Key 8 is cell (0, 8). Group 1 becomes index 0 of the group list, so colorIdx 0 returns
        // "ExtendBombPicture1".
        c.m_kExtendSpritesList.push_back({nullptr, {0 * 10 + 8}, 1});
    });
}
