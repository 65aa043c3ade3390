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
    // Counts one release; true when this release is the machine's own item.
    bool PassStep();
    void StopCreate();

private:
    void ShowStep();
};
