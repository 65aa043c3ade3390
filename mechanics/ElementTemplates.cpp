/*
 * Registers, path by path, the builders that turn an empty root object into a board element,
 * overlay or effect, and then hands the resulting templates to the game. RegisterAll comes first;
 * the two Assign functions afterwards look the templates up by the same paths and store them at
 * fixed indexes in the tables of M_GamePlay and LevelRules. The small helpers at the top make the
 * parts many elements share: the tagged root with its ItemManager, the "Item" picture child and
 * the skeletons. Picture tables that several instances read are static, so they are made once and
 * outlive the objects that refer to them.
 */
#include "mechanics/ElementTemplates.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "collect/DecorEffects.h"
#include "collect/DragonEggEffect.h"
#include "engine/Animation.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "rules/LevelRules.h"
#include "mechanics/BoneManager.h"
#include "mechanics/cocofield/CocoFieldManager.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/ExtendBlock.h"
#include "mechanics/FlowerStringItem.h"
#include "mechanics/GoldKeyManager.h"
#include "mechanics/gophers/GopherCandyManager.h"
#include "mechanics/IceBearManager.h"
#include "mechanics/ItemMachineManager.h"
#include "mechanics/jam/JamManager.h"
#include "mechanics/lamp/LampManager.h"
#include "mechanics/pudding/PuddingMechineManager.h"
#include "mechanics/LockManager.h"
#include "mechanics/MacaroonManager.h"
#include "mechanics/PendItemManager.h"
#include "mechanics/rockets/PushRocketManager.h"
#include "mechanics/stonemaker/StoneMakerManager.h"
#include "mechanics/StoneManager.h"
#include "mechanics/gum/TataGum.h"
#include "rules/LevelRules.h"
#include "foundation/helpers/EffectLook.h"

using engine::GameObject;
using engine::Resources;

namespace ElementTemplates {
namespace {

// An element carries its element code as its colour, never a candy colour (Color_Null is
// one for the match finder): three elements in a line are no run. Codes without a named
// colour are used as they stand.
M_ItemColor ElementCode(M_SquareState s) {
    return static_cast<M_ItemColor>(static_cast<int>(s));
}

// Registration and lookup both go through this prefix, so a name has to be spelled the same in
// RegisterAll and in Assign for the template to be found.
std::string Path(const std::string& name) {
    return "LevelRes/Board/" + name;
}

// Pictures prefix + first .. prefix + (first + N - 1), made once for the program: a sprite is
// never changed once made, so every element built in play reads the same table.
template <std::size_t N>
std::array<engine::SpriteRef, N> NumberedSprites(const char* prefix, int first,
                                                 engine::Vector2 size = {100, 100}) {
    // The array index always starts at 0 whatever the first picture number is: with N = 3, prefix
    // "Block" and first = 1, out[0] is Block1 and out[2] is Block3.
    std::array<engine::SpriteRef, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = engine::Sprite::Create(prefix + std::to_string(first + static_cast<int>(i)), size);
    return out;
}

// Gives a root the tag, type and colour code that mark it as a board item. The ItemManager is
// returned so that the caller can hang a picture on it with ItemChild; until then m_spriteRenderer
// is not set here.
ItemManager& Root(GameObject& root, M_ItemType type, M_ItemColor colour) {
    root.tag = "Items";
    auto& im = root.AddComponent<ItemManager>();
    im.ItemType = type;
    im.m_Color = colour;
    return im;
}

// The element's picture child "Item"; with a skeleton name it also plays that skeleton.
GameObject& ItemChild(GameObject& root, ItemManager& im, const std::string& skeleton) {
    GameObject& item = GameObject::Create("Item", &root.transform());
    auto& sr = item.AddComponent<engine::SpriteRenderer>();
    sr.sortingOrder = 100;
    // The item keeps a plain pointer to this renderer, and callers such as Pictured write their
    // sprite through it, so ItemChild has to run before they do.
    im.m_spriteRenderer = &sr;
    // An empty name means a still element: it gets the renderer but no skeleton component.
    if (!skeleton.empty()) {
        auto& sk = item.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = ItemTemplates::LevelSkeleton(skeleton);
    }
    return item;
}

// Registers an element that is drawn by a skeleton on its "Item" child. The builder captures
// copies of the arguments because it is kept by the resources and can run after this call, and the
// caller's temporary strings, are gone.
void Skeletal(const std::string& name, M_ItemType type, M_ItemColor colour,
              const std::string& skeleton) {
    Resources::RegisterTemplate(Path(name), [type, colour, skeleton](GameObject& root) {
        ItemManager& im = Root(root, type, colour);
        ItemChild(root, im, skeleton);
        root.AddComponent<StoneManager>();
    });
}

// A still element: its picture, named as the element, on "Item" (a state change may swap it).
void Pictured(const std::string& name, M_ItemType type, M_ItemColor colour) {
    Resources::RegisterTemplate(Path(name), [name, type, colour](GameObject& root) {
        ItemManager& im = Root(root, type, colour);
        ItemChild(root, im, "");
        // Set after ItemChild, which is what creates the renderer behind m_spriteRenderer.
        im.m_spriteRenderer->sprite = engine::Sprite::Create(name);
        root.AddComponent<StoneManager>();
    });
}

// Adds a skeleton to any object, without the renderer and item link that ItemChild makes. No
// animation is chosen here; callers that want an idle loop set animationName and loop on the
// returned component.
engine::SkeletonAnimation& SkeletonOn(GameObject& go, const std::string& skeleton) {
    auto& sk = go.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = ItemTemplates::LevelSkeleton(skeleton);
    return sk;
}

// The views the level start and the squares make: rope locks, key bears, the sun, clouds.
void RegisterViews() {
    // Rope lock: its animation on "Item", its still picture on "Image".
    Resources::RegisterTemplate(Path("Lock"), [](GameObject& root) {
        SkeletonOn(GameObject::Create("Item", &root.transform()), "Lock");
        GameObject& image = GameObject::Create("Image", &root.transform());
        image.AddComponent<engine::SpriteRenderer>().sortingOrder = 150;
        // The still picture starts hidden, so a new lock shows its animated child. Its order of
        // 150 lies above the element pictures at 100.
        image.SetActive(false);
        root.AddComponent<LockManager>();
    });
    Resources::RegisterTemplate(Path("GoldKey"), [](GameObject& root) {
        root.tag = "GoldKey";
        SkeletonOn(GameObject::Create("Bear", &root.transform()), "GoldKey");
        root.AddComponent<GoldKeyManager>();
    });
    // Ice bear: the three bears' skeletons, one ice tile per cell of the big shape (the small
    // shapes use big cells 0 and 1, or 0 and 2), a side and a corner renderer on each of
    // those cells, and the outer border.
    Resources::RegisterTemplate(Path("IceBear"), [](GameObject& root) {
        auto& m = root.AddComponent<IceBearManager>();
        constexpr float U = 160.0f;
        // Each bear stands at the middle of the ice cells it covers. The six big cells span x from
        // -80 to 80 and y from -80 to 240, so their middle is (0, 80); cells 0 and 1 meet at (0,
        // -80), and cells 0 and 2 at (-80, 0).
        const engine::Vector3 bearAt[3] = {{0, 0.5f * U, 0}, {0, -0.5f * U, 0}, {-0.5f * U, 0, 0}};
        const char* const bearNames[3] = {"Bear_D", "Bear_XRow", "Bear_XCol"};
        const char* const idle[3] = {"D_XH", "X_XH", "X_XH"};
        for (int k = 0; k < 3; ++k) {
            GameObject& b = GameObject::Create(bearNames[k], &root.transform());
            b.transform().localPosition = bearAt[k];
            auto& sk = SkeletonOn(b, "IceBear");
            sk.animationName = idle[k];
            sk.loop = true;
            m.bears.emplace_back(&b);
        }
        // Makes one child with a renderer and returns the renderer, from which the caller can
        // reach the object. The orders passed in stack the parts: ice at 110, sides and corners at
        // 111, the outer border at 112.
        auto renderer = [&](const std::string& name, engine::Vector3 at, int order) {
            GameObject& g = GameObject::Create(name, &root.transform());
            g.transform().localPosition = at;
            auto& sr = g.AddComponent<engine::SpriteRenderer>();
            sr.sortingOrder = order;
            return &sr;
        };
        for (int k = 0; k < 6; ++k) {
            // Cells are numbered two to a row from the lower left, and k / 2 is an integer
            // division. Cell 0 lies at (-80, -80), cell 3 at (80, 80) and cell 5 at (80, 240).
            const engine::Vector3 at{(k % 2 - 0.5f) * U, (k / 2 - 0.5f) * U, 0};
            engine::SpriteRenderer* ice = renderer("Ice_" + std::to_string(k), at, 110);
            m.bigColIces.emplace_back(&ice->gameObject());
            m.mainSprite.emplace_back(ice);
            m.unactiveSide.emplace_back(renderer("Side_" + std::to_string(k), at, 111));
            m.unactiveAngle.emplace_back(renderer("Angle_" + std::to_string(k), at, 111));
        }
        // The small shapes refer to the same tile objects as the big one, not to copies, so hiding
        // or changing a tile through one list shows in the others. This has to follow the loop
        // that fills bigColIces.
        m.smallRowIces = {m.bigColIces[0], m.bigColIces[1]};
        m.smallColIces = {m.bigColIces[0], m.bigColIces[2]};
        m.sidesObj = engine::Ref<GameObject>(&renderer("Sides", {0, 0, 0}, 112)->gameObject());
        // The pictures run from 0 to 33, 34 in all, and are pushed in order so that the index
        // equals the picture number.
        for (int i = 0; i <= 33; ++i)
            m.iceBearSprite.push_back(engine::Sprite::Create("IceBear_" + std::to_string(i)));
    });
    // Board edge tiles, one per corner pattern 1 to 14 of the square mask.
    for (int p = 1; p <= 14; ++p)
        Resources::RegisterTemplate(Path("Edge_" + std::to_string(p)), [p](GameObject& root) {
            root.tag = "Edges";
            auto& sr = root.AddComponent<engine::SpriteRenderer>();
            // A cell wide, centred on the corner: neighbouring tiles meet without a gap.
            sr.sprite = engine::Sprite::Create("Edge_" + std::to_string(p), {160, 160});
            // The negative order keeps the edge tiles below the other renderers given an order
            // here, the lowest of which are the bones at 2 and the jam at 5.
            sr.sortingOrder = -10;
        });
    Resources::RegisterTemplate(Path("PendSun"), [](GameObject& root) {
        auto& sk = SkeletonOn(root, "PendSun");
        sk.animationName = "taiyang_xunhuan";
        sk.loop = true;
        root.AddComponent<PendItemManager>();
    });
    Resources::RegisterTemplate(Path(PendItemManager::kCloudPrefix), [](GameObject& root) {
        SkeletonOn(root, "PendCloud");
        // Body and face have separate skeleton components built from the same data, so each can
        // play its own animation.
        SkeletonOn(GameObject::Create("Face", &root.transform()), "PendCloud");
        root.AddComponent<PendItemManager>();
    });
}

// The flower of a coco field cell: its clips (each raising the receiver that picks the next
// one) and four petals.
GameObject& CocoFlower(GameObject& parent, std::array<engine::Ref<GameObject>, 4>& petals,
                       engine::Ref<YellowFlowerAnim>& anim) {
    // Petals and receiver are written straight into the caller's slots. That lets the single
    // piece, which keeps them itself, and the grown field, which keeps them in a CocoFieldFlower,
    // use the same builder.
    GameObject& flower = GameObject::Create("Flower", &parent.transform());
    auto& clips = flower.AddComponent<engine::Animation>();
    // No clip starts by itself; the flower waits until some code plays one by name.
    clips.playAutomatically = false;
    // Clips never change once made: every flower of every level shares these.
    struct FlowerClip {
        const char* name;
        engine::AnimationClipRef clip;
    };
    static const std::array<FlowerClip, 7> kClips = [] {
        auto clip = [](const char* name, float length, const char* event, engine::WrapMode wrap) {
            std::vector<engine::AnimationEvent> events;
            // The event sits at the very end of the clip: "cf2" lasts 0.4 seconds and raises
            // "CFAnimEvent" at 0.4. Clips given a null event, "xs2" and the looping "xh", raise
            // nothing, so no follow-up is triggered from them.
            if (event) events.push_back({length, event, "", 0, 0});
            return FlowerClip{name,
                              engine::AnimationClip::Create(name, length, wrap, std::move(events))};
        };
        return std::array<FlowerClip, 7>{clip("cf0", 0.3f, "CFAnimEvent", engine::WrapMode::Once),
                                         clip("cf1-1", 0.3f, "AnimEvent", engine::WrapMode::Once),
                                         clip("cf1-2", 0.3f, "CFAnimEvent", engine::WrapMode::Once),
                                         clip("cf2", 0.4f, "CFAnimEvent", engine::WrapMode::Once),
                                         clip("xs1", 0.3f, "XSAnim", engine::WrapMode::Once),
                                         clip("xs2", 0.3f, nullptr, engine::WrapMode::Once),
                                         clip("xh", 1.0f, nullptr, engine::WrapMode::Loop)};
    }();
    for (const FlowerClip& c : kClips)
        clips.AddClip(c.clip, c.name);
    auto& receiver = flower.AddComponent<YellowFlowerAnim>();
    receiver.m_animation = engine::Ref<engine::Animation>(&clips);
    anim = engine::Ref<YellowFlowerAnim>(&receiver);
    static const float kPetal[4][2] = {{0, 30}, {30, 0}, {0, -30}, {-30, 0}};
    // Petals go round from the top: 0 above, 1 to the right, 2 below and 3 to the left, each 30
    // units from the middle. They start hidden, and their index in the caller's array is the same
    // k.
    for (int k = 0; k < 4; ++k) {
        GameObject& p = GameObject::Create("Petal" + std::to_string(k), &flower.transform());
        p.transform().localPosition = {kPetal[k][0], kPetal[k][1], 0};
        auto& sr = p.AddComponent<engine::SpriteRenderer>();
        sr.sprite = engine::Sprite::Create("CocoPetal", {40, 40});
        sr.sortingOrder = 120;
        p.SetActive(false);
        petals[static_cast<std::size_t>(k)] = engine::Ref<GameObject>(&p);
    }
    return flower;
}

std::span<const engine::SpriteRef> CocoImages() {
    // The table has to be static: the returned span only points at it, and a local array would
    // leave every cocoImage dangling. The 29 pictures are numbered 0 to 28, matching their index.
    static const auto images = NumberedSprites<29>("CocoField", 0, {80, 80});
    return images;
}

// One field piece: four quadrants, four links, its junction mark and `lineSlots` lines.
SingleCocoManager& CocoPiece(GameObject& root, int lineSlots) {
    root.tag = "Items";
    // This item gets no "Item" child, so m_spriteRenderer is not set here. The piece is drawn by
    // its quadrants, links, cross and lines instead.
    auto& im = root.AddComponent<ItemManager>();
    im.ItemType = M_ItemType::CocoField;
    im.m_Color = M_ItemColor::Color_CocoField;
    root.AddComponent<StoneManager>();
    auto& piece = root.AddComponent<SingleCocoManager>();
    piece.cocoImage = CocoImages();
    // Quadrant q and link q share an index. The quadrants get no sprite at this point, only a
    // renderer, while the links have their picture but start hidden.
    for (int q = 0; q < 4; ++q) {
        GameObject& quad = GameObject::Create("Quadrant" + std::to_string(q), &root.transform());
        auto& sr = quad.AddComponent<engine::SpriteRenderer>();
        sr.sortingOrder = 20;
        piece.objImg[static_cast<std::size_t>(q)] = engine::Ref<engine::SpriteRenderer>(&sr);
        GameObject& link = GameObject::Create("Link" + std::to_string(q), &root.transform());
        link.AddComponent<engine::SpriteRenderer>().sprite =
            engine::Sprite::Create("CocoFieldLink", {40, 40});
        link.SetActive(false);
        piece.links[static_cast<std::size_t>(q)] = engine::Ref<GameObject>(&link);
    }
    GameObject& cross = GameObject::Create("Cross", &root.transform());
    // Half a cell right and half a cell up from the centre, which is the top-right corner of a
    // 160-unit cell. RegisterCocoFields relies on this spot when it picks the junction marks of
    // the grown field.
    cross.transform().localPosition = {80, 80, 0};
    cross.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create("CocoFieldCross", {40, 40});
    cross.SetActive(false);
    piece.cross = engine::Ref<GameObject>(&cross);
    piece.lines.reserve(static_cast<std::size_t>(lineSlots));
    // The caller decides the number of lines: two for the level's single piece, four for a piece
    // of the grown field. Order 21 puts them just above the quadrants at 20.
    for (int l = 0; l < lineSlots; ++l) {
        GameObject& line = GameObject::Create("Line" + std::to_string(l), &root.transform());
        auto& sr = line.AddComponent<engine::SpriteRenderer>();
        sr.sortingOrder = 21;
        piece.lines.emplace_back(&sr);
    }
    return piece;
}

// Macaroon plate with its cakes and the colour-wheel bomb with its slices.
void RegisterPlatesAndBombs() {
    Resources::RegisterTemplate(Path("MacaroonCake"), [](GameObject& root) {
        SkeletonOn(root, "MacaroonCake");
        root.AddComponent<MacaroonCake>();
    });
    Resources::RegisterTemplate(Path("Macaroon"), [](GameObject& root) {
        root.tag = "Items";
        auto& clips = root.AddComponent<engine::Animation>();
        // The plate's clip must not start on creation, because its last moment, at 0.5 seconds,
        // raises "DestroyMacaroonPlate".
        clips.playAutomatically = false;
        clips.AddClip(engine::AnimationClip::Create("panzi", 0.5f, engine::WrapMode::Once,
                                                    {{0.5f, "DestroyMacaroonPlate", "", 0, 0}}),
                      "panzi");
        root.AddComponent<engine::SpriteRenderer>().sprite =
            engine::Sprite::Create("MacaroonPlate", {320, 320});
        auto& m = root.AddComponent<MacaroonManager>();
        m.plateAnim = engine::Ref<engine::Animation>(&clips);
        // The cake is looked up while a plate is being built, so "MacaroonCake" has to be
        // registered by then; it is registered just above.
        m.macaroonCake = Resources::FindTemplate(Path("MacaroonCake"));
    });
    Resources::RegisterTemplate(Path("ColorBomb"), [](GameObject& root) {
        root.tag = "Items";
        auto& bomb = root.AddComponent<ColorBombManager>();
        bomb.m_BombAnim = engine::Ref<engine::SkeletonAnimation>(
            &SkeletonOn(GameObject::Create("Bomb", &root.transform()), "ColorBomb"));
        GameObject& slices = GameObject::Create("Slices", &root.transform());
        bomb.m_Slices = engine::Ref<GameObject>(&slices);
        // There are seven colours for six slices: entry 0 is a grey, and the six strong colours
        // follow from entry 1.
        bomb.m_SliceColors = {
            engine::Color{0.4f, 0.4f, 0.4f, 1.0f}, engine::Color{0.2f, 0.8f, 0.2f, 1.0f},
            engine::Color{1.0f, 0.9f, 0.1f, 1.0f}, engine::Color{0.2f, 0.4f, 1.0f, 1.0f},
            engine::Color{1.0f, 0.2f, 0.2f, 1.0f}, engine::Color{0.7f, 0.3f, 0.9f, 1.0f},
            engine::Color{1.0f, 0.6f, 0.1f, 1.0f}};
        for (int k = 0; k < 6; ++k) {
            GameObject& s = GameObject::Create("Slice" + std::to_string(k), &slices.transform());
            // Six slices 60 degrees apart fill the circle. Slice 0 is unturned, slice 1 stands at
            // -60 and slice 5 at -300.
            s.transform().localEulerAngles = {0, 0, -60.0f * static_cast<float>(k)};
            auto& sr = s.AddComponent<engine::SpriteRenderer>();
            sr.sprite = engine::Sprite::Create("ColorBombSlice", {140, 140});
            sr.sortingOrder = 110;
            bomb.m_SliceImages[static_cast<std::size_t>(k)] =
                engine::Ref<engine::SpriteRenderer>(&sr);
        }
    });
}

// The level's field piece (one cell) and the grown field of nine pieces with their flowers.
void RegisterCocoFields() {
    Resources::RegisterTemplate(Path("CocoField"), [](GameObject& root) {
        // The level's own piece keeps its flower directly: the petals and the receiver go into the
        // piece's fields, and the flower is a child of the same root.
        SingleCocoManager& piece = CocoPiece(root, 2);
        CocoFlower(root, piece.petals, piece.yellowFlowerAnim);
    });
    Resources::RegisterTemplate(Path("CocoFieldGrown"), [](GameObject& root) {
        auto& field = root.AddComponent<CocoFieldManager>();
        field.cocoImage = CocoImages();
        for (int k = 0; k < cells::kSize; ++k) {
            GameObject& p = GameObject::Create("Piece" + std::to_string(k), &root.transform());
            // Pieces are laid out row by row from the top left: piece 0 at (-160, 160), piece 4 at
            // the centre and piece 8 at (160, -160).
            p.transform().localPosition = {(k % 3 - 1) * 160.0f, (1 - k / 3) * 160.0f, 0};
            // A grown piece's lines: top, left, right, bottom.
            SingleCocoManager& piece = CocoPiece(p, 4);
            field.cocoFields[static_cast<std::size_t>(k)] = engine::Ref<SingleCocoManager>(&piece);
            // In the grown field the flower belongs to a CocoFieldFlower on its own child. The
            // piece's own petals and receiver are left unset here, unlike in the single piece.
            GameObject& f = GameObject::Create("FieldFlower" + std::to_string(k), &p.transform());
            auto& flower = f.AddComponent<CocoFieldFlower>();
            CocoFlower(f, flower.petals, flower.yellowFlowerAnim);
            field.flowers[static_cast<std::size_t>(k)] = engine::Ref<CocoFieldFlower>(&flower);
        }
        // Each junction is the top-right mark of the lower-left of its four pieces.
        static const int kLowerLeft[4] = {3, 4, 6, 7};
        // Runs after the loop because it reads the finished pieces. Piece 3 lies at (-160, 0) and
        // its mark 80 right and 80 up of that, at (-80, 80), which is the point where pieces 0, 1,
        // 3 and 4 meet.
        for (int j = 0; j < 4; ++j)
            field.cross[static_cast<std::size_t>(j)] =
                field.cocoFields[static_cast<std::size_t>(kLowerLeft[j])]->cross;
    });
}

// The position in this list is added to base numbers in RegisterAll and Assign, so the order ties
// names, codes and table slots together. Entry 3 gives "Book_R" with colour code 57 in block slot
// 8, and "PushRocket_R" with code 204 in block slot 26.
const char* const kColourNames[6] = {"G", "Y", "B", "R", "V", "O"};

} // namespace

// Registers all the templates of this namespace. Each builder receives a bare root and adds the
// children and components. It has to run before the Assign functions, which only look up what is
// registered under these paths.
void RegisterAll() {
    // Chocolate block: "Item" with the level picture on its child "Image".
    Resources::RegisterTemplate(Path("Stone"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::Stone, M_ItemColor::Color_Null);
        GameObject& item = ItemChild(root, im, "");
        GameObject& image = GameObject::Create("Image", &item.transform());
        image.AddComponent<engine::SpriteRenderer>().sortingOrder = 100;
        auto& s = root.AddComponent<StoneManager>();
        // Made when the first block is built and reused by the later ones. Index 0 is "Block1", so
        // the picture number is one more than the index.
        static const auto blocks = NumberedSprites<3>("Block", 1);
        s.m_sprites = blocks;
    });
    Pictured("Book", M_ItemType::Book, M_ItemColor::Color_Book);
    Skeletal("SantaGift", M_ItemType::SantaGift, ElementCode(M_SquareState::SantaGift),
             "SantaGift");
    for (int k = 0; k < 6; ++k) {
        // Coloured books share one type and differ only in colour code, 54 to 59. Coloured stones
        // differ in both: type and colour are the same number, 61 to 66. For k = 2 that is colour
        // 56 for the book and 63 twice for the stone.
        Pictured(std::string("Book_") + kColourNames[k], M_ItemType::Book,
                 static_cast<M_ItemColor>(54 + k));
        Pictured(std::string("Stone_") + kColourNames[k], static_cast<M_ItemType>(61 + k),
                 static_cast<M_ItemColor>(61 + k));
    }
    // Jelly: its picture, and a second child with the spreading animation (shown on spread).
    Resources::RegisterTemplate(Path("Jelly"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::Jelly, M_ItemColor::Color_Jelly);
        ItemChild(root, im, "");
        im.m_spriteRenderer->sprite = engine::Sprite::Create("Jelly");
        GameObject& spread = GameObject::Create("Spread", &root.transform());
        spread.AddComponent<engine::SkeletonAnimation>().skeletonData =
            engine::SkeletonData::Load("LevelRes/Skeletons/Jelly");
        // Hidden from the start, so that a resting jelly shows only the still picture on "Item".
        spread.SetActive(false);
        root.AddComponent<StoneManager>();
    });
    Pictured("Pudding", M_ItemType::Pudding, M_ItemColor::Color_Pudding);
    // Chemical bottle: its animation is on the child "Ani".
    Resources::RegisterTemplate(Path("ChemicalBottle"), [](GameObject& root) {
        // The type and the colour go by different names here: the item is a CreamBox by type and a
        // Color_ChemicalBottle by colour. Code that tests one of them has to be read together with
        // code that tests the other.
        ItemManager& im = Root(root, M_ItemType::CreamBox, M_ItemColor::Color_ChemicalBottle);
        ItemChild(root, im, "");
        GameObject& ani = GameObject::Create("Ani", &root.transform());
        ani.AddComponent<engine::SkeletonAnimation>().skeletonData =
            engine::SkeletonData::Load("LevelRes/Skeletons/ChemicalBottle");
        root.AddComponent<StoneManager>();
    });
    Skeletal("DeriveBox", M_ItemType::DeriveBox, M_ItemColor::Color_DeriveBox, "DeriveBox");
    Skeletal("PearlShell", M_ItemType::PearlShell, M_ItemColor::Color_PearlShell, "PearlShell");
    Skeletal("Hen", M_ItemType::Item_Hen, M_ItemColor::Color_Item_Hen, "Hen");
    Skeletal("IceCream", M_ItemType::IceCream, M_ItemColor::Color_IceCream, "IceCream");
    // Doughnut: its common effect, shown once it takes a colour.
    Resources::RegisterTemplate(Path("Doughnut"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::Doughnut, M_ItemColor::Color_Doughnut);
        ItemChild(root, im, "Doughnut");
        GameObject& fx = GameObject::Create("Effect", &root.transform());
        fx.SetActive(false);
        // The item keeps a pointer to the hidden child, so the effect can be switched on without
        // searching for it by name.
        im.m_kEffectObj = &fx;
        root.AddComponent<StoneManager>();
    });
    Skeletal("CookieMaker", M_ItemType::CookieMaker, M_ItemColor::Color_CookieMaker, "CookieMaker");
    Skeletal("GemBox", M_ItemType::GemBoxClose, M_ItemColor::Color_GemBox, "GemBox");
    Resources::RegisterTemplate(Path("Lamp"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::Lamp, M_ItemColor::Color_Lamp);
        GameObject& item = ItemChild(root, im, "Lamp");
        root.AddComponent<StoneManager>();
        // LampManager sits on the "Item" child beside the skeleton, not on the root. A component
        // lookup on the root object alone does not find it.
        item.AddComponent<LampManager>();
    });
    // The shell of a hatching egg, gone when its animation completes.
    Resources::RegisterTemplate(kDragonEggBreak, [](GameObject& root) {
        // Registered under the constant itself, without Path, because DragonManager::Bind looks
        // the template up by that same constant.
        auto& sk = root.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/DragonEggBreak");
        sk.animationName = "posui";
        root.AddComponent<DragonEggEffect>();
    });
    // The lightning over a candy the magic bottle takes.
    Resources::RegisterTemplate(kLightning, [](GameObject& root) {
        // This template is also found by its constant: Assign stores it in m_lightning. No
        // animation is named here.
        root.AddComponent<engine::SkeletonAnimation>().skeletonData =
            engine::SkeletonData::Load("LevelRes/Skeletons/Lightning");
    });
    // Jam overlay: a board-sized rectangle with its edge picture, decoration and the four
    // inner-corner pieces.
    Resources::RegisterTemplate(Path("Jam"), [](GameObject& root) {
        auto& rt = root.AddComponent<engine::RectTransform>();
        // The rectangle starts at the size of one cell, 160 by 160.
        rt.sizeDelta = engine::Vector2{160, 160};
        auto& jam = root.AddComponent<JamManager>();
        auto& main = root.AddComponent<engine::SpriteRenderer>();
        // The edge picture is drawn at 5, and the decoration and corner pieces at 6, so these lie
        // over it while all of them stay below the element pictures at 100.
        main.sortingOrder = 5;
        jam.JamMain = &main;
        static const auto edges = NumberedSprites<16>("Jam", 0);
        static const auto decorations = NumberedSprites<4>("Jamdd", 0);
        jam.JamArray = edges;
        jam.JamddArray = decorations;
        GameObject& dd = GameObject::Create("JamDD", &root.transform());
        dd.AddComponent<engine::SpriteRenderer>().sortingOrder = 6;
        jam.JamDD = &dd;
        static const char* const kCorners[4] = {"Turning_BottomToRight", "Turning_BottomToLeft",
                                                "Turning_TopToRight", "Turning_TopToLeft"};
        // The index in JamTurningObject follows the order of the names in kCorners, so reordering
        // the names would change which corner each slot means. All four start hidden.
        for (int k = 0; k < 4; ++k) {
            GameObject& c = GameObject::Create(kCorners[k], &root.transform());
            c.AddComponent<engine::SpriteRenderer>().sortingOrder = 6;
            c.SetActive(false);
            jam.JamTurningObject[static_cast<std::size_t>(k)] = &c;
        }
    });
    // A flower of a flower string: its four string pieces, shown by its connection code.
    Resources::RegisterTemplate(Path("FlowerString"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::FlowerState1, M_ItemColor::Color_FlowerState1);
        ItemChild(root, im, "Flower");
        root.AddComponent<StoneManager>();
        auto& f = root.AddComponent<FlowerStringItem>();
        static const char* const kSides[4] = {"Up", "Down", "Left", "Right"};
        // Each string piece is centred half a cell out, on the edge towards its neighbour: "Up" at
        // (0, 80), "Left" at (-80, 0). The names, the offsets and the field pointers run in
        // parallel and have to stay in the same order.
        static const float kDx[4] = {0, 0, -80, 80}, kDy[4] = {80, -80, 0, 0};
        // The four renderers are separate fields of the item, so the loop reaches them through a
        // table of pointers to those fields.
        engine::Ref<engine::SpriteRenderer>* pieces[4] = {&f.upRenderer, &f.downRenderer,
                                                          &f.leftRenderer, &f.rightRenderer};
        for (int k = 0; k < 4; ++k) {
            GameObject& s =
                GameObject::Create(std::string("String") + kSides[k], &root.transform());
            s.transform().localPosition = {kDx[k], kDy[k], 0};
            auto& sr = s.AddComponent<engine::SpriteRenderer>();
            sr.sprite = engine::Sprite::Create(std::string("FlowerString") + kSides[k], {80, 80});
            sr.sortingOrder = 90;
            s.SetActive(false);
            *pieces[k] = engine::Ref<engine::SpriteRenderer>(&sr);
        }
    });
    Skeletal("YellowFlower", M_ItemType::YellowFlower, M_ItemColor::Color_YellowFlower,
             "YellowFlower");
    // The paths are passed in so that the templates are found again by Assign, which puts them in
    // block slots 18 and 19.
    RegisterExtendTemplates(Path("ExtendBlock"), Path("ExtendBomb"));
    // Bone: a picture per kind (91..97), centred on its cells from the lower-left one, and
    // the eleven cover pieces of the bone-cookie floor over it.
    Resources::RegisterTemplate(Path("Bone"), [](GameObject& root) {
        auto& bone = root.AddComponent<BoneManager>();
        // Width and height in cells for kinds 91 to 97, in that order. Kind 94 is k = 3 with 3 by
        // 2 cells.
        static const int kSize[7][2] = {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {4, 2}, {2, 4}};
        for (int k = 0; k < 7; ++k) {
            GameObject& pic =
                GameObject::Create("Bone" + std::to_string(91 + k), &root.transform());
            const float w = static_cast<float>(kSize[k][0]), h = static_cast<float>(kSize[k][1]);
            // The root stands on the lower-left cell, and the picture moves half a cell, 80 units,
            // for each further cell. A 3 by 2 bone is therefore centred at (160, 80), with a
            // picture of 420 by 280; a size of 1 gives no shift in that direction.
            pic.transform().localPosition = {(w - 1) * 80.0f, (h - 1) * 80.0f, 0};
            auto& sr = pic.AddComponent<engine::SpriteRenderer>();
            sr.sprite =
                engine::Sprite::Create("Bone" + std::to_string(91 + k), {w * 140.0f, h * 140.0f});
            sr.sortingOrder = 2;
            // A bone is built with the pictures of all seven kinds, each hidden, so the one for
            // the kind in use still has to be switched on.
            pic.SetActive(false);
            bone.m_Bones.emplace_back(&pic);
        }
        for (std::size_t i = 0; i < bone.m_BonesCookieSprite.size(); ++i)
            bone.m_BonesCookieSprite[i] =
                engine::Sprite::Create("BoneCookieCover" + std::to_string(i), {160, 160});
    });
    // Gum piece: its flat picture with the cut clips, and the rolled head's skeleton (shown
    // on heads, and on corners while they turn).
    Resources::RegisterTemplate(Path("TataGum"), [](GameObject& root) {
        auto& gum = root.AddComponent<TataGum>();
        GameObject& image = GameObject::Create("GumImage", &root.transform());
        auto& sr = image.AddComponent<engine::SpriteRenderer>();
        sr.sortingOrder = 90;
        auto& clips = image.AddComponent<engine::Animation>();
        clips.AddClip(engine::AnimationClip::Create("TailCut", 0.15f), "TailCut");
        clips.AddClip(engine::AnimationClip::Create("TailCut_End", 0.15f), "TailCut_End");
        clips.AddClip(engine::AnimationClip::Create("Tail_Active", 0.5f), "Tail_Active");
        clips.AddClip(engine::AnimationClip::Create("TailMake_straight", 0.2f),
                      "TailMake_straight");
        // The flat picture starts hidden and the skeleton child below is left active, so a new
        // piece first shows the rolled look in its idle loop.
        image.SetActive(false);
        gum.gumImage_rect = &image.transform();
        gum.gumImage = &sr;
        gum.gumImage_Anim = &clips;
        GameObject& head = GameObject::Create("GumAnim", &root.transform());
        auto& sk = head.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/TataGum");
        sk.animationName = "T_XH1";
        sk.loop = true;
        gum.gumAnim = &sk;
        static const char* const kPieces[4] = {"GumStraight1", "GumStraight2", "GumTail",
                                               "GumCorner"};
        // The slots of gumSprites follow kPieces: 0 and 1 are the two straight pieces, 2 the tail
        // and 3 the corner.
        for (std::size_t k = 0; k < 4; ++k)
            gum.gumSprites[k] = engine::Sprite::Create(kPieces[k], {160, 160});
    });
    // Gopher hole: the hole item with its skeleton on "Item", and the gopher's view.
    Resources::RegisterTemplate(Path("GopherHole"), [](GameObject& root) {
        ItemManager& im = Root(root, M_ItemType::GopherBaseHole, M_ItemColor::Color_GopherCandy);
        GameObject& item = ItemChild(root, im, "Gopher");
        root.AddComponent<StoneManager>();
        auto& hole = root.AddComponent<GopherCandyManager>();
        // The skeleton is there to be found because ItemChild was given a name; with an empty name
        // it would have added none.
        hole.GopherAnim = item.GetComponent<engine::SkeletonAnimation>();
    });
    // Item machine: its body skeleton, the icon of its item with the icon clips, the counter
    // and the extra label (bomb boxes).
    Resources::RegisterTemplate(Path("ItemMachine"), [](GameObject& root) {
        auto& m = root.AddComponent<ItemMachineManager>();
        GameObject& body = GameObject::Create("Machine", &root.transform());
        auto& sk = body.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/ItemMachine");
        m.m_ItemMachineSa = &sk;
        // Looked up after the skeleton is added, since this builder adds no MeshRenderer of its
        // own to the body.
        m.m_ItemMachine = body.GetComponent<engine::MeshRenderer>();
        GameObject& icon = GameObject::Create("Icon", &root.transform());
        auto& sr = icon.AddComponent<engine::SpriteRenderer>();
        sr.sortingOrder = 11;
        m.Image_Item = &sr;
        auto& clips = icon.AddComponent<engine::Animation>();
        // The clips are registered under the manager's own name constants, so playing a clip by
        // one of those constants finds it. The loop goes over pointers to avoid copying the
        // strings.
        for (const std::string* c :
             {&ItemMachineManager::ANIM_IDLE, &ItemMachineManager::ANIM_MOVEOUT,
              &ItemMachineManager::ANIM_MOVEIN})
            clips.AddClip(engine::AnimationClip::Create(*c, 0.2f), *c);
        m.m_ItemAnimation = &clips;
        GameObject& step = GameObject::Create("Step", &root.transform());
        step.transform().localPosition = {0, -50, 0};
        m.Text_Step = &step.AddComponent<engine::TextMesh>();
        GameObject& flag = GameObject::Create("Flag", &root.transform());
        flag.transform().localPosition = {40, 40, 0};
        m.Text_ItemFlag = &flag.AddComponent<engine::TextMesh>();
        // The extra label starts hidden, while the step counter, 50 units below the centre, is
        // visible at once.
        flag.SetActive(false);
        // Appends name0 to name(n - 1), so the index equals the picture number as long as the
        // vector was empty before. With n = 9, "MachineIcon_Row" gives MachineIcon_Row0 to
        // MachineIcon_Row8; the special items have 14 pictures, 0 to 13.
        auto sprites = [](std::vector<engine::SpriteRef>& v, const std::string& name, int n) {
            for (int k = 0; k < n; ++k)
                v.push_back(engine::Sprite::Create(name + std::to_string(k), {90, 90}));
        };
        sprites(m.Sprite_NormalItems, "MachineIcon_Candy", 9);
        sprites(m.Sprite_CrossMarchItems, "MachineIcon_Cross", 9);
        sprites(m.Sprite_FourMarch_RowItems, "MachineIcon_Row", 9);
        sprites(m.Sprite_FourMarch_ColumnItems, "MachineIcon_Column", 9);
        sprites(m.Sprite_SpecialItems, "MachineIcon_Special", 14);
        sprites(m.Sprite_ColorBooks, "MachineIcon_Book", 9);
    });
    // Pudding machine: the machine's picture over its square.
    Resources::RegisterTemplate(Path("PuddingMechine"), [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>().sprite =
            engine::Sprite::Create("PuddingMechine", {160, 160});
        root.AddComponent<PuddingMechineManager>();
    });
    // Chocolate machine: its skeleton, whose data follows the machine's direction.
    Resources::RegisterTemplate(Path("StoneMaker"), [](GameObject& root) {
        auto& maker = root.AddComponent<StoneMakerManager>();
        GameObject& anim = GameObject::Create("Anim", &root.transform());
        auto& sk = anim.AddComponent<engine::SkeletonAnimation>();
        // Loaded once per machine and put both on the skeleton and in every slot of skeletonDatas,
        // so a lookup for any direction yields the same data at the start.
        const auto data = engine::SkeletonData::Load("LevelRes/Skeletons/StoneMaker");
        sk.skeletonData = data;
        maker._makerAnim = &sk;
        maker.skeletonDatas.fill(data);
    });
    // Push rockets, one per colour: the up, down and sideways looks, each with its skeleton and
    // count, the trail, and the flight and charge particles; the start effect of the colour.
    static const int kStartEffect[6] = {2, 0, 1, 4, 5, 3};
    // Each builder copies its own k, while kStartEffect is static and needs no capture. For k = 3
    // the template is "PushRocket_R", type and colour are both 204, and the start effect is 4.
    for (int k = 0; k < 6; ++k) {
        Resources::RegisterTemplate(
            Path(std::string("PushRocket_") + kColourNames[k]), [k](GameObject& root) {
                Root(root, static_cast<M_ItemType>(201 + k), static_cast<M_ItemColor>(201 + k));
                root.AddComponent<StoneManager>();
                auto& m = root.AddComponent<PushRocketManager>();
                static const char* const kLooks[3] = {"Up", "Down", "Side"};
                // The index is the look: 0 up, 1 down, 2 sideways. All three are built and hidden,
                // each with its own "Num" text, so whoever turns the rocket has to show one and
                // fill in the count of that one.
                for (std::size_t i = 0; i < 3; ++i) {
                    GameObject& look = GameObject::Create(kLooks[i], &root.transform());
                    SkeletonOn(look, "PushRocket");
                    GameObject::Create("Num", &look.transform()).AddComponent<engine::TextMesh>();
                    look.SetActive(false);
                    m.rocketObjs[i] = &look;
                }
                m.pushRocketEffect = &GameObject::Create("Trail", &root.transform());
                // The loop goes over pointers to the two fields, so the address tells which effect
                // is being made and the last statement stores the object in the right field.
                for (auto* slot : {&m.effectRun, &m.effectStart}) {
                    GameObject& fx = GameObject::Create(slot == &m.effectRun ? "Run" : "Start",
                                                        &root.transform());
                    EffectLook::Sparks(fx.AddComponent<engine::ParticleSystem>(),
                                       engine::Color{1, 0.6f, 0.2f, 1}, 40, 40);
                    fx.SetActive(false);
                    *slot = &fx;
                }
                m.mRocketColorIndex = kStartEffect[k];
            });
    }
    // The dug-out bone in flight (pooled).
    Resources::RegisterTemplate("LevelRes/Effects/BoneFly", [](GameObject& root) {
        // This path is written out in full because it lies under the effects folder, outside the
        // prefix that Path adds.
        root.AddComponent<engine::SkeletonAnimation>().skeletonData =
            engine::SkeletonData::Load("LevelRes/Skeletons/BoneFly");
    });
    RegisterViews();
    RegisterCocoFields();
    RegisterPlatesAndBombs();
}

// Fills the element tables of a board with the registered templates. A slot that already holds a
// template is kept, except for the slots cleared in this function, which are looked up anew on
// each call. The indexes are fixed, and a table too short for them is grown with null entries.
void Assign(M_GamePlay& gp) {
    auto set = [](std::vector<const engine::Template*>& v, std::size_t i, const std::string& p) {
        // Growing first makes the write below valid for any index. Setting slot 3 of an empty
        // table makes four entries, the first three of them null.
        if (v.size() <= i) v.resize(i + 1, nullptr);
        if (!v[i]) v[i] = Resources::FindTemplate(p);
    };
    auto& b = gp.m_Blocks;
    // Rebound after registration: a replaced template must not be held under its old address.
    if (!b.empty()) b[0] = nullptr;
    if (b.size() > 17) b[17] = nullptr;
    set(b, 0, Path("Stone"));
    set(b, 1, Path("Lock"));
    set(b, 2, Path("Book"));
    set(b, 3, Path("SantaGift"));
    set(b, 4, ItemTemplates::kBombBox);
    // Two runs of six lie side by side: books in slots 5 to 10 and stones in 11 to 16, directly
    // before the jelly in 17. For k = 2 the slots are 7 and 13.
    for (std::size_t k = 0; k < 6; ++k) {
        set(b, 5 + k, Path(std::string("Book_") + kColourNames[k]));
        set(b, 11 + k, Path(std::string("Stone_") + kColourNames[k]));
    }
    set(b, 17, Path("Jelly"));
    set(b, 18, Path("ExtendBlock"));
    set(b, 19, Path("ExtendBomb"));
    set(b, 20, Path("Pudding"));
    set(b, 21, Path("ChemicalBottle"));
    // The lines below write to slots 22 to 29 directly, before set could grow the table, so it
    // must have 30 entries by now.
    if (b.size() < 30) b.resize(30, nullptr);
    b[29] = nullptr;
    set(b, 29, Path("GopherHole"));
    for (std::size_t k = 0; k < 6; ++k) {
        // Cleared so that set looks the rocket up again instead of keeping the old pointer. The
        // rockets take slots 23 to 28, between the grown field in 22 and the gopher hole in 29.
        b[23 + k] = nullptr;
        set(b, 23 + k, Path(std::string("PushRocket_") + kColourNames[k]));
    }
    b[22] = nullptr;
    set(b, 22, Path("CocoFieldGrown"));
    // Special items follow the same scheme in a table of their own. Slot 17 uses the very template
    // that is also in block slot 20, the pudding.
    auto& s = gp.m_SpecialItems;
    // These are the slots that set fills below, apart from 22. The size check matters because the
    // table may still be shorter than the highest index. Slots left out of the list, such as 4 and
    // 10, are not given a template here.
    for (std::size_t i : {3u, 5u, 8u, 9u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u})
        if (i < s.size()) s[i] = nullptr;
    set(s, 3, Path("DeriveBox"));
    set(s, 5, Path("PearlShell"));
    set(s, 8, Path("Hen"));
    set(s, 9, Path("IceCream"));
    set(s, 11, Path("Doughnut"));
    set(s, 12, Path("CookieMaker"));
    set(s, 13, Path("IceBear"));
    set(s, 14, Path("GemBox"));
    set(s, 15, Path("PuddingMechine"));
    set(s, 16, Path("Lamp"));
    set(s, 17, Path("Pudding")); // the pudding an item machine releases
    set(s, 18, Path("Bone"));
    set(s, 19, Path("FlowerString"));
    set(s, 20, Path("YellowFlower"));
    set(s, 21, Path("CocoField"));
    // Slot 22 is written directly in the next line, so the table needs at least 23 entries first.
    if (s.size() < 23) s.resize(23, nullptr);
    s[22] = nullptr;
    set(s, 22, Path("Jam"));
    if (!gp.m_lightning) gp.m_lightning = Resources::FindTemplate(kLightning);
    // The gum template belongs to the level rules, and the other Assign does not set it. If there
    // is no LevelRules instance at this moment, the step is skipped; otherwise the old value is
    // replaced each time.
    if (LevelRules* lm = LevelRules::Instance.get())
        lm->m_TataGum = Resources::FindTemplate(Path("TataGum"));
}

// Gives the level rules their key, edge, sun and cloud templates. Only empty slots are filled
// here, so templates that were set before stay, even after a new registration.
void Assign(LevelRules& lm) {
    auto set = [](const engine::Template*& slot, const std::string& p) {
        if (!slot) slot = Resources::FindTemplate(p);
    };
    set(lm.m_GoldKey, Path("GoldKey"));
    // A longer list keeps its length and its further entries; only a shorter one is grown, with
    // nulls that the loop then fills.
    if (lm.m_Edges.size() < 14) lm.m_Edges.resize(14, nullptr);
    // Edge patterns are numbered from 1 and the list from 0, so pattern 1 is in slot 0 and pattern
    // 14 in slot 13. Code that starts from a pattern number has to subtract one.
    for (std::size_t p = 0; p < 14; ++p)
        set(lm.m_Edges[p], Path("Edge_" + std::to_string(p + 1)));
    set(lm.m_PendingItem_Sun, Path("PendSun"));
    set(lm.m_PendingItem_Cloud, Path(PendItemManager::kCloudPrefix));
}

} // namespace ElementTemplates
