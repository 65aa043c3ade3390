#pragma once
// Stand-in of the bone element under bone-cookie floors: its record and the calls the floor
// hit makes.

#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"
#include "foundation/enums/M_ItemType.h"

class BoneManager;

struct BoneItem {
    engine::Ref<engine::GameObject> Bone_Go;
    int Bone_PosX = 0, Bone_PosY = 0;
    engine::Ref<BoneManager> m_Manager;
    std::vector<engine::Vector2> OccupyPos;
    M_ItemType boneType = M_ItemType::Bone2_Row;
};

class BoneManager : public engine::Component {
public:
    void RefreshBoneCookieSprites() { STAND_IN("BoneManager.RefreshBoneCookieSprites"); }
    bool CanCollectBone() {
        STAND_IN("BoneManager.CanCollectBone");
        return false;
    }
    void CollectBoneCookie() { STAND_IN("BoneManager.CollectBoneCookie"); }
    void CleanBoneCookie() { STAND_IN("BoneManager.CleanBoneCookie"); }
};
