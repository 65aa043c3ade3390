#pragma once
// A bone buried under bone-cookie floor: its record (one per bone, shared by the squares it
// lies under) and its view, which draws the floor's cover pieces and, once no cell of the
// bone is bone cookie any more, digs it out (a flight to its goal slot, or it just vanishes).

#include <array>
#include <memory>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/enums/M_ItemType.h"

class BoneManager;
class M_GamePlay;

struct BoneItem {
    engine::Ref<engine::GameObject> Bone_Go;
    int Bone_PosX = 0, Bone_PosY = 0;
    engine::Ref<BoneManager> m_Manager;
    std::vector<engine::Vector2> OccupyPos;
    M_ItemType boneType = M_ItemType::Bone2_Row;
};

class BoneManager : public engine::Component {
public:
    // The bone picture of each kind (index kind − 91) and the eleven cover pieces.
    std::vector<engine::Ref<engine::GameObject>> m_Bones;
    std::array<engine::SpriteRef, 11> m_BonesCookieSprite{};
    engine::AnimationCurve m_Curve_Move = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve m_Curve_Scale = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::shared_ptr<BoneItem> m_curBoneItem;
    engine::Ref<engine::GameObject> m_FlyBone;
    engine::Vector2 targetPos{0, 0};
    int collectIndex = 0;
    engine::Ref<engine::Transform> m_BoneFlyAni;
    engine::Ref<M_GamePlay> m_gamePlay; // the board the bone lies under, given when it is made

    // The cells a bone of this kind covers, (X, Y) its lower-left cell; none for another code.
    static std::vector<engine::Vector2> Cells(M_ItemType kind, int X, int Y);
    // The cover piece and its x scale for a cell with these covered neighbours (left, right,
    // up, down); piece −1 keeps the sprite shown (all four covered).
    struct Cover {
        int piece;
        float mirror;
    };
    static Cover CoverPiece(bool L, bool R, bool U, bool D);

    void InitBone(std::shared_ptr<BoneItem> oneBone);
    void RefreshBoneCookieSprites();
    bool bIsBoneCookie(int x, int y) const;
    bool CanCollectBone() const;
    void CollectBoneCookie();
    void CleanBoneCookie();
    void FlyBone();
};
