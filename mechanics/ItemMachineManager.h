#pragma once
// The view of an item machine: it counts the releases down to its own item and shows the
// item's icon; in the bonus phase it stops making its item.

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"

struct ItemMachineInfo;

class ItemMachineManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_ItemMachineSa;
    engine::Ref<engine::MeshRenderer> m_ItemMachine;
    engine::Ref<engine::Animation> m_ItemAnimation;
    engine::Ref<engine::TextMesh> Text_Step;
    engine::Ref<engine::TextMesh> Text_ItemFlag;
    engine::Ref<engine::SpriteRenderer> Image_Item;
    engine::AnimationCurve m_RototeCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int step = 8;
    int maxStep = 8;
    std::vector<engine::SpriteRef> Sprite_CrossMarchItems, Sprite_FourMarch_ColumnItems,
        Sprite_FourMarch_RowItems, Sprite_SpecialItems, Sprite_ColorBooks, Sprite_NormalItems;
    static inline const std::string ANIM_IDLE = "ItemMachineItemIdle";
    static inline const std::string ANIM_MOVEOUT = "ItemMachineItemMoveOut";
    static inline const std::string ANIM_MOVEIN = "ItemMachineItemMoveIn";
    std::shared_ptr<ItemMachineInfo> m_MachineInfo;
    bool isStop = false;
    float angle = 180;

    void InitMachine(std::shared_ptr<ItemMachineInfo> info);
    void SetItemMachineItemSprite(int newItemID);
    // A machine makes its own item at most this many times in one move (a column's height):
    // past that its releases are ordinary items until the next move. A machine that is the
    // only source of its column and makes its item at every release would otherwise fill the
    // column with pieces that clear by themselves (three puddings, three candies of one
    // colour), refill it with the same, and never give the turn back.
    static constexpr int kMaxMadePerMove = 9;
    int m_madeThisMove = 0;

    // Counts one release; true when this release is the machine's own item.
    bool PassStep();
    void StopCreate();
    // A new move starts: the machine may make its item again.
    void NewMove() { m_madeThisMove = 0; }

private:
    void ShowStep();
};
