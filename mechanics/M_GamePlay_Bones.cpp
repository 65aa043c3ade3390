// Bones under bone-cookie floors: built at the level start, their covers redrawn.
#include <memory>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Object.h"
#include "mechanics/BoneManager.h"

void M_GamePlay::CreateBone(int x, int y, M_ItemType kind) {
    // Without template 18 a bare object stands in, and the BoneManager it lacks is added below.
    const engine::Template* t = m_SpecialItems.size() > 18 ? m_SpecialItems[18] : nullptr;
    engine::Transform* board = m_transform ? m_transform : &transform();
    engine::GameObject& go =
        t ? engine::Instantiate(*t, board) : engine::GameObject::Create("Bone", board);
    go.transform().localScale = engine::Vector3(1, 1, 1);
    // Cell (4, 4) is the board's origin, so column 0 lies at -4 * UnitScale.
    go.transform().localPosition = engine::Vector3((x - 4) * UnitScale, (y - 4) * UnitScale, 0);
    BoneManager* view = go.GetComponent<BoneManager>();
    if (!view) view = &go.AddComponent<BoneManager>();
    view->m_gamePlay = this;

    auto bone = std::make_shared<BoneItem>();
    bone->Bone_Go = &go;
    bone->Bone_PosX = x;
    bone->Bone_PosY = y;
    bone->boneType = kind;
    bone->m_Manager = view;
    for (const engine::Vector2& c : BoneManager::Cells(kind, x, y)) {
        bone->OccupyPos.push_back(c);
        // A cell off the board has no square and never counts as covered.
        if (SquareManager* sq = SquareAt(static_cast<int>(c.x), static_cast<int>(c.y)))
            sq->m_BoneItem = bone;
    }
    // Called once the cells are listed and their squares point at the bone, so the view starts
    // from a complete record. The squares and m_BoneItemList share that one record.
    view->InitBone(bone);
    m_BoneItemList.push_back(std::move(bone));
}

void M_GamePlay::RefreshBoneItemsSprite() {
    // A null record or a view that is gone is passed over, so the list may hold bones that were
    // already removed.
    for (const auto& bone : m_BoneItemList)
        if (BoneManager* view = bone ? bone->m_Manager.get() : nullptr)
            view->RefreshBoneCookieSprites();
}
