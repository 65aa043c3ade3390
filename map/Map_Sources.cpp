/*
 * Builds the table of new items by level, keeps it in a registered template and answers lookups on
 * it. _Inst caches the table in a shared reference and registers the template on first use if
 * nothing is there yet. The lookups read ItemPair, which must stay in ascending level order.
 */
#include "map/Map_Sources.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace {

// The items in the order the levels bring them.
constexpr const char* kItems[] = {
    "Row Stripe",   "Wrapped",       "Colour Bomb",   "Jelly",    "Stone",      "Cookie",
    "Donut",        "Macaroon",      "Ice Cream",     "Pearl",    "Gem Box",    "Flower",
    "Hen",          "Lamp",          "Dragon",        "Bottle",   "Cookie Dog", "Clown",
    "Jam",          "Gum",           "Pudding",       "Cream",    "Bone",       "Coco",
    "Gopher",       "Ice Bear",      "Key",           "Sun",      "Rope",       "Doughnut",
    "Cookie Maker", "Yellow Flower", "Flower String", "Calendar",
};

} // namespace

void Map_Sources::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        auto& m = root.AddComponent<Map_Sources>();
        // Entry i gets level 4 + 3 * i, so the first items come at 4, 7 and 10, and entry 33, the
        // last, at 103.
        int level = 4;
        for (const char* item : kItems) {
            m.ItemPair.push_back({level, engine::Sprite::Create(item, engine::Vector2{120, 120})});
            level += 3;
        }
    });
}

Map_Sources* Map_Sources::_Inst() {
    if (Map_Sources* live = _inst.get()) return live;
    static bool registered = false;
    // A template already at the path is kept; the static flag limits this check to the first
    // lookup.
    if (!registered && !engine::Resources::FindTemplate(TemplatePath)) RegisterTemplate();
    registered = true;
    const engine::Template* t = engine::Resources::FindTemplate(TemplatePath);
    _inst = t ? t->GetComponent<Map_Sources>() : nullptr;
    if (!_inst) engine::Debug::LogError("no Map_Sources pfb");
    return _inst.get();
}

void Map_Sources::ResetForTests() {
    _inst.reset();
}

engine::SpriteRef Map_Sources::GetLevelIcon(int level) const {
    // The scan from the back relies on the ascending order: for level 8 it passes 103 down to 10
    // and stops at 7.
    for (auto it = ItemPair.rbegin(); it != ItemPair.rend(); ++it) {
        if (it->Level < level) break;
        if (it->Level == level) return it->Icon;
    }
    return nullptr;
}

int Map_Sources::GetLevel(int i) const {
    if (i < 0 || i >= static_cast<int>(ItemPair.size())) return -1;
    return ItemPair[static_cast<std::size_t>(i)].Level;
}
