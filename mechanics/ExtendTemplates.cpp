// The templates of the extend covers and bombs, and the decoration table.
#include <string>

#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "mechanics/ExtendBlock.h"
#include "mechanics/ExtendBombManager.h"
#include "mechanics/Extend_Config.h"

using engine::GameObject;
using engine::Ref;
using engine::SpriteRenderer;

namespace {
// Slot k stands for the same corner in insideFrame, notHorn, haveHorn, spriteRenderer and
// frameRenderer. The names also end up in sprite and child names, so a changed order here moves
// all five arrays together.
const char* const kCorner[4] = {"TL", "TR", "BL", "BR"};

engine::SpriteRef Pic(const std::string& name, float w = 80, float h = 80) {
    return engine::Sprite::Create(name, {w, h});
}

// Only the place in the hierarchy is made here: the renderer has no sprite yet, and the caller
// decides whether the object starts active.
Ref<SpriteRenderer> Child(GameObject& root, const std::string& name, bool active) {
    GameObject& g = GameObject::Create(name, &root.transform());
    auto& sr = g.AddComponent<SpriteRenderer>();
    g.SetActive(active);
    return Ref<SpriteRenderer>(&sr);
}

// The name is used twice: "UpAndLeft" gives a child of that name and the sprite
// "Extend_UpAndLeft", 20 by 20. A connector starts inactive, so a cover shows none until one is
// switched on.
Ref<GameObject> Connector(GameObject& root, const std::string& name) {
    GameObject& g = GameObject::Create(name, &root.transform());
    g.AddComponent<SpriteRenderer>().sprite = Pic("Extend_" + name, 20, 20);
    g.SetActive(false);
    return Ref<GameObject>(&g);
}
} // namespace

void ExtendBombManager::RegisterTemplate(const std::string& path) {
    // The builder captures nothing, so it holds no reference to path or to other locals of this
    // call.
    engine::Resources::RegisterTemplate(path, [](GameObject& root) {
        root.AddComponent<engine::Canvas>();
        auto& b = root.AddComponent<ExtendBombManager>();
        static const engine::Color kColours[6] = {{0.35f, 0.8f, 0.3f}, {1.0f, 0.85f, 0.2f},
                                                  {0.3f, 0.55f, 1.0f}, {0.95f, 0.25f, 0.25f},
                                                  {0.7f, 0.35f, 0.9f}, {1.0f, 0.55f, 0.15f}};
        // Sprite names count from 1 and slots from 0: slot 0 holds "ExtendTarget1", slot 5
        // "ExtendTarget6". Text and frame share one colour per slot.
        for (std::size_t k = 0; k < 6; ++k) {
            b.textColor[k] = kColours[k];
            b.frameColor[k] = kColours[k];
            b.targetSprite[k] = Pic("ExtendTarget" + std::to_string(k + 1), 90, 90);
        }
        GameObject& ani = GameObject::Create("Ani", &root.transform());
        auto& sk = ani.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/ExtendBomb");
        sk.animationName = "xh";
        sk.loop = true;
        b.colorBoardAni = Ref<engine::SkeletonAnimation>(&sk);
        GameObject& target = GameObject::Create("TargetItem", &root.transform());
        // The target picture and the number sit 40 units left and right of the root at the same
        // height; the frame keeps its default position.
        target.transform().localPosition = {-40, 20, 0};
        b.targetItem = Ref<engine::Image>(&target.AddComponent<engine::Image>());
        GameObject& frameObject = GameObject::Create("Frame", &root.transform());
        b.frame = Ref<engine::Image>(&frameObject.AddComponent<engine::Image>());
        GameObject& num = GameObject::Create("NeedNum", &root.transform());
        num.transform().localPosition = {40, 20, 0};
        b.needNumText = Ref<engine::Text>(&num.AddComponent<engine::Text>());
        num.AddComponent<engine::Outline>();
    });
}

void RegisterExtendTemplates(const std::string& blockPath, const std::string& bombPath) {
    engine::Resources::RegisterTemplate(blockPath, [](GameObject& root) {
        auto& e = root.AddComponent<ExtendBlock>();
        // Unlike the bomb's six different colours, a cover gets white in each slot, so the colour
        // index makes no difference to its tint.
        for (std::size_t k = 0; k < 6; ++k) {
            e.imageColor[k] = engine::Color::white();
            e.frameColor[k] = engine::Color::white();
        }
        // The eight names run row by row with the centre left out, so index 3 is "L" and index 4
        // is "R".
        static const char* const kAbroad[8] = {"TL", "T", "TR", "L", "R", "BL", "B", "BR"};
        for (std::size_t k = 0; k < 8; ++k)
            e.abroadFrame[k] = Pic(std::string("ExtendFrame_") + kAbroad[k], 24, 24);
        // Pieces start active and frames inactive. The inside frames are 24 by 24, while both horn
        // variants take the 80 by 80 default of Pic.
        for (std::size_t k = 0; k < 4; ++k) {
            e.insideFrame[k] = Pic(std::string("ExtendInside_") + kCorner[k], 24, 24);
            e.notHorn[k] = Pic(std::string("ExtendFlat_") + kCorner[k]);
            e.haveHorn[k] = Pic(std::string("ExtendHorn_") + kCorner[k]);
            e.spriteRenderer[k] = Child(root, std::string("Piece_") + kCorner[k], true);
            e.frameRenderer[k] = Child(root, std::string("Frame_") + kCorner[k], false);
        }
        e.upAndLeftConnect = Connector(root, "UpAndLeft");
        e.upAndRightConnect = Connector(root, "UpAndRight");
        // The pairing of field and edge is made only here: the right edge goes to m_kUpAndYbian,
        // the left one to m_kUpAndZbian.
        e.m_kUpAndYbian = Connector(root, "UpAndRightEdge");
        e.m_kUpAndZbian = Connector(root, "UpAndLeftEdge");
        e.m_kRightAndSbian = Connector(root, "RightAndTopEdge");
        e.m_kRightAndXbian = Connector(root, "RightAndBottomEdge");
        e.m_ColorPicture = Child(root, "Picture", true);
    });
    // One call registers all three templates; the table takes no path argument because it uses its
    // own kPath.
    ExtendBombManager::RegisterTemplate(bombPath);
    Extend_Config::RegisterTemplate();
}
