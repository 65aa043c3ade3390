#include "board/ItemTemplates.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/AnimationPlay.h"
#include "board/CornerManager.h"
#include "board/ItemManager.h"
#include "board/SquareManager.h"
#include "engine/Animation.h"
#include "engine/Collider2D.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "foundation/pools/PoolMaster.h"
#include "match/Item_SquareMarchManager.h"
#include "mechanics/DragonManager.h"

using engine::GameObject;
using engine::Vector3;

namespace ItemTemplates {
namespace {

// The pooled plain candies Item_G (colour 1) to Item_Bless (colour 7), built as the board
// builds its own; one spawned again is a plain idle candy.
[[maybe_unused]] const bool kPooled = [] {
    for (PoolType type : {PoolType::Item_G, PoolType::Item_Y, PoolType::Item_B, PoolType::Item_R,
                          PoolType::Item_V, PoolType::Item_O, PoolType::Item_Bless}) {
        const auto color = static_cast<M_ItemColor>(static_cast<int>(type) -
                                                    static_cast<int>(PoolType::Item_G) + 1);
        PoolMaster::RegisterKind(
            type, {[color](GameObject& root) { BuildClipItem(root, M_ItemType::Normal, color); },
                   [](engine::Transform& inst) {
                       if (auto* item = inst.gameObject().GetComponent<ItemManager>())
                           item->ResetNormalItem();
                   },
                   {}});
    }
    return true;
}();

// Clips of the child "Item" with their lengths in seconds (template data).
const std::vector<std::pair<const char*, float>>& ItemClips() {
    static const std::vector<std::pair<const char*, float>> clips = {
        {"ItemIdle", 1.0f},       {"Droping", 0.5f},        {"DropingL", 0.5f},
        {"DropingR", 0.5f},       {"DropingS", 0.5f},       {"Drop1", 0.5f},
        {"Drop2", 0.5f},          {"Drop3", 0.5f},          {"Drop4", 0.5f},
        {"Drop5", 0.5f},          {"Drop6", 0.5f},          {"Drop7", 0.5f},
        {"Drop8", 0.5f},          {"Drop9", 0.5f},          {"NewItemDrop", 0.5f},
        {"Punch1", 0.4f},         {"Punch3", 0.4f},         {"ClickStart", 0.2f},
        {"ItemClicked", 0.6f},    {"ClickEnd", 0.2f},       {"HenDestroyItem", 0.5f},
        {"ExplosionWave1", 0.4f}, {"ExplosionWave2", 0.4f}, {"ExplosionWave3", 0.4f},
        {"FiveMarchDance", 0.5f}, {"Punch_5March", 0.4f},   {"Punch_5March_NoMove", 0.4f},
    };
    return clips;
}

const char* TypeName(M_ItemType t) {
    switch (t) {
    case M_ItemType::FiveMarch:
        return "FiveMarch";
    case M_ItemType::CrossMarch:
        return "CrossMarch";
    case M_ItemType::FourMarch_Row:
        return "FourMarch_Row";
    case M_ItemType::FourMarch_Column:
        return "FourMarch_Column";
    case M_ItemType::SquareMarch:
        return "SquareMarch";
    default:
        return "Normal";
    }
}

// Clips and sprites never change once made: every item of a kind shares one set.
const engine::AnimationClipSet& SharedItemClips() {
    static const engine::AnimationClipSet clips = [] {
        std::vector<engine::AnimationClipRef> out;
        for (const auto& [name, length] : ItemClips())
            out.push_back(engine::AnimationClip::Create(name, length));
        return engine::AnimationClipSet(out);
    }();
    return clips;
}

// The eight candy pictures of a kind, indexed by the colour table of setSprite.
std::vector<engine::SpriteRef> MakeCandySprites(std::string_view kind) {
    std::vector<engine::SpriteRef> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(engine::Sprite::Create(std::string(kind) + "_" + std::to_string(i)));
    return out;
}

// Every kind's pictures are made at the first ask, as the level's first items are built: a
// kind first seen in play (a cross made by a match) then finds its pictures made.
const std::vector<engine::SpriteRef>& CandySprites(std::string_view kind) {
    static constexpr std::string_view kKinds[] = {
        "Normal", "FiveMarch", "CrossMarch", "FourMarch_Row", "FourMarch_Column", "SquareMarch"};
    static const auto lists = [] {
        std::array<std::vector<engine::SpriteRef>, std::size(kKinds)> out;
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = MakeCandySprites(kKinds[k]);
        return out;
    }();
    for (std::size_t k = 0; k < lists.size(); ++k)
        if (kKinds[k] == kind) return lists[k];
    static std::map<std::string, std::vector<engine::SpriteRef>, std::less<>> others;
    auto it = others.find(kind);
    if (it == others.end()) it = others.emplace(std::string(kind), MakeCandySprites(kind)).first;
    return it->second;
}

// The pictures under a square's items, indexed by ShowFloor's first argument. Sprites are
// never changed once made, so every square shares them, as items share theirs.
const std::vector<engine::SpriteRef>& FloorSprites() {
    static const std::vector<engine::SpriteRef> sprites = [] {
        static const char* const kFloors[9] = {"Frozen1",    "Frozen2", "Frozen3", "Frozen4",   "",
                                               "MagicGrass", "Cookie1", "Cookie2", "BoneCookie"};
        std::vector<engine::SpriteRef> out;
        for (const char* n : kFloors)
            out.push_back(engine::Sprite::Create(n));
        return out;
    }();
    return sprites;
}

const std::vector<engine::SpriteRef>& SymbolSprites() {
    static const std::vector<engine::SpriteRef> sprites = {
        engine::Sprite::Create("symbol_watering"), engine::Sprite::Create("symbol_fertilizer")};
    return sprites;
}

ItemManager& AddItem(GameObject& root, M_ItemType type, M_ItemColor color) {
    root.tag = "Items";
    auto& im = root.AddComponent<ItemManager>();
    im.ItemType = type;
    im.m_Color = color;
    return im;
}

GameObject& AddChild(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform());
}

void BuildSkeletonChild(GameObject& obj, const std::string& skeleton) {
    auto& sk = obj.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = LevelSkeleton(skeleton);
}

} // namespace

engine::SkeletonDataRef LevelSkeleton(std::string_view name) {
    static constexpr std::string_view kFolder = "LevelRes/Skeletons/";
    std::array<char, 96> room{};
    if (kFolder.size() + name.size() > room.size())
        return engine::SkeletonData::Load(std::string(kFolder) + std::string(name));
    const auto end = std::copy(name.begin(), name.end(),
                               std::copy(kFolder.begin(), kFolder.end(), room.begin()));
    return engine::SkeletonData::Load(
        std::string_view(room.data(), static_cast<std::size_t>(end - room.begin())));
}

std::string CandyPath(int colour) {
    return "LevelRes/Items/Candy_" + std::to_string(colour);
}

std::string SpecialPath(M_ItemType type) {
    return std::string("LevelRes/Items/") + TypeName(type);
}

namespace {

// A candy turned into a line special in place (a pre-level gift, a hero's skill, the
// five-match's conversion) takes the row [0] or column [1] picture of its colour.
void SetLinePictures(ItemManager& im, M_ItemColor color) {
    static constexpr int kSlot[8] = {0, 1, 5, 0, 3, 4, 2, 6}; // setSprite's colour table
    const int c = static_cast<int>(color);
    const std::size_t slot = static_cast<std::size_t>(c >= 1 && c <= 7 ? kSlot[c] : 0);
    // Every candy of a colour shares its pair.
    static const std::array<std::array<engine::SpriteRef, 2>, 8> pairs = [] {
        std::array<std::array<engine::SpriteRef, 2>, 8> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {CandySprites("FourMarch_Row")[i], CandySprites("FourMarch_Column")[i]};
        return out;
    }();
    im.m_newSprChange = pairs[slot];
}

} // namespace

void RecolourCandy(ItemManager& im, M_ItemColor color) {
    im.m_Color = color;
    im.setSprite();
    SetLinePictures(im, color);
}

void BuildClipItem(GameObject& root, M_ItemType type, M_ItemColor color) {
    GameObject& item = AddChild(root, "Item");
    auto& sr = item.AddComponent<engine::SpriteRenderer>();
    sr.sortingOrder = 100;
    // The touch of the candy: a cell-sized collider reporting presses to the board.
    item.AddComponent<engine::BoxCollider2D>().size = engine::Vector2{160, 160};
    if (type == M_ItemType::SquareMarch)
        item.AddComponent<Item_SquareMarchManager>();
    else
        item.AddComponent<AnimationPlay>();
    // The player shares the clips; it makes a clip's state when the item first plays it.
    item.AddComponent<engine::Animation>().AddClips(SharedItemClips());
    ItemManager& im = AddItem(root, type, color);
    im.m_spriteRenderer = &sr;
    im.m_sprites = CandySprites(TypeName(type));
    im.setSprite();
    if (type == M_ItemType::Normal) SetLinePictures(im, color);
    // The bonus symbol of the activities, hidden until a refill shows it.
    GameObject& symbol = AddChild(root, "Symbol");
    symbol.AddComponent<engine::SpriteRenderer>();
    symbol.SetActive(false);
    im.m_SymbolGo = &symbol;
    im.m_SymbolSprite = SymbolSprites();
}

void BuildSkeletalItem(GameObject& root, M_ItemType type, M_ItemColor color,
                       const std::string& skeleton) {
    GameObject& item = AddChild(root, "Item");
    auto& sr = item.AddComponent<engine::SpriteRenderer>();
    ItemManager& im = AddItem(root, type, color);
    im.m_spriteRenderer = &sr;
    switch (type) {
    case M_ItemType::CookieDog: {
        GameObject& dog = AddChild(item, "Dog");
        BuildSkeletonChild(dog, skeleton);
        break;
    }
    case M_ItemType::Dragon:
    case M_ItemType::BirdEgg: {
        if (type == M_ItemType::Dragon) AddChild(item, "DragonNest");
        AddChild(item, "DragonEgg");
        GameObject& dragon = AddChild(item, "Dragon");
        BuildSkeletonChild(dragon, skeleton);
        dragon.AddComponent<DragonManager>();
        // The shell-break effect's skeleton file is read as the egg is made (with the level,
        // mostly), not at its first break in play; it stays read for the program.
        LevelSkeleton("DragonEggBreak");
        break;
    }
    case M_ItemType::BombBox: {
        BuildSkeletonChild(item, skeleton);
        GameObject& power = AddChild(root, "Power");
        GameObject& text = AddChild(power, "Text");
        text.AddComponent<engine::TextMesh>();
        text.AddComponent<engine::MeshRenderer>();
        break;
    }
    default:
        BuildSkeletonChild(item, skeleton);
        break;
    }
}

void BuildSquare(GameObject& root) {
    auto& sq = root.AddComponent<SquareManager>();
    GameObject& floor = AddChild(root, "Floor");
    sq.m_floorSprite = &floor.AddComponent<engine::SpriteRenderer>();
    GameObject& lower = AddChild(root, "Lower");
    sq.m_lowerSpriteRender = &lower.AddComponent<engine::SpriteRenderer>();
    sq.m_lowerSpriteRender->SetEnabled(false);
    GameObject& lower2 = AddChild(root, "Lower2");
    sq.m_lowerSpriteRender2 = &lower2.AddComponent<engine::SpriteRenderer>();
    sq.m_lowerSpriteRender2->SetEnabled(false);
    sq.m_sprite_root = &lower;
    sq.m_lowerSprites = FloorSprites();
    // Resting colour, then the candy colours 1..7 and the multi-colour entry 8.
    sq.FloorColors = {engine::Color{1, 1, 1, 1},       engine::Color{0.6f, 1, 0.6f, 1},
                      engine::Color{1, 1, 0.5f, 1},    engine::Color{0.6f, 0.7f, 1, 1},
                      engine::Color{1, 0.6f, 0.6f, 1}, engine::Color{0.8f, 0.6f, 1, 1},
                      engine::Color{1, 0.8f, 0.5f, 1}, engine::Color{1, 1, 0.8f, 1},
                      engine::Color{1, 0.9f, 1, 1}};
}

void RegisterAll() {
    using engine::Resources;
    for (int c = 1; c <= 6; ++c) {
        Resources::RegisterTemplate(CandyPath(c), [c](GameObject& root) {
            BuildClipItem(root, M_ItemType::Normal, static_cast<M_ItemColor>(c));
        });
    }
    for (M_ItemType t : {M_ItemType::FiveMarch, M_ItemType::CrossMarch, M_ItemType::FourMarch_Row,
                         M_ItemType::FourMarch_Column, M_ItemType::SquareMarch}) {
        Resources::RegisterTemplate(SpecialPath(t), [t](GameObject& root) {
            BuildClipItem(root, t,
                          t == M_ItemType::FiveMarch ? M_ItemColor::Color_Multy
                                                     : M_ItemColor::Color_G);
        });
    }
    Resources::RegisterTemplate(kBombBox, [](GameObject& root) {
        // Its element code as its colour: three bomb boxes in a line are no run of colourless
        // candies.
        BuildSkeletalItem(root, M_ItemType::BombBox,
                          static_cast<M_ItemColor>(static_cast<int>(M_SquareState::BombBox)),
                          "BombBox");
    });
    Resources::RegisterTemplate(kMagicBottle, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::Specail, M_ItemColor::Color_G, "MagicBottle");
    });
    Resources::RegisterTemplate(kCookieDog, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::CookieDog, M_ItemColor::Color_CookieDog, "CookieDog");
    });
    Resources::RegisterTemplate(kCookieClown, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::CookieClown, M_ItemColor::Color_CookieClown,
                          "CookieClown");
    });
    Resources::RegisterTemplate(kDragon, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::Dragon, M_ItemColor::Color_Dragon1, "Dragon");
    });
    Resources::RegisterTemplate(kDragon2, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::Dragon, M_ItemColor::Color_Dragon2, "Dragon");
    });
    Resources::RegisterTemplate(kBirdEgg, [](GameObject& root) {
        BuildSkeletalItem(root, M_ItemType::BirdEgg, M_ItemColor::Color_BirdEgg, "Dragon");
    });
    Resources::RegisterTemplate(kDoughnut, [](GameObject& root) {
        BuildClipItem(root, M_ItemType::Doughnut, M_ItemColor::Color_Doughnut);
        GameObject& fx = AddChild(root, "Effect");
        root.GetComponent<ItemManager>()->m_kEffectObj = &fx;
    });
    Resources::RegisterTemplate(kCorner, [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        root.AddComponent<CornerManager>();
        GameObject& text = AddChild(root, "CornerText");
        text.AddComponent<engine::TextMesh>();
        text.AddComponent<engine::MeshRenderer>();
    });
    Resources::RegisterTemplate(kSquare, [](GameObject& root) { BuildSquare(root); });
}

} // namespace ItemTemplates
