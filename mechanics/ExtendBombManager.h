#pragma once
// The bomb of an extend area: a counter of the candies its area still needs, fed by the
// clearing ("CollectItem", "RefreshText" messages), and the blast that takes the cover away
// block by block and opens the area once the board has settled.

#include <array>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"

class ExtendBlock;

class M_GamePlay;

class ExtendBombManager : public engine::Component {
public:
    // The board the bomb stands on, given when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    std::array<engine::Color, 6> textColor{};
    std::array<engine::Color, 6> frameColor{};
    std::array<engine::SpriteRef, 6> targetSprite{};
    engine::Ref<engine::Image> targetItem;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Text> needNumText;
    engine::Ref<engine::SkeletonAnimation> colorBoardAni;
    std::map<int, engine::Ref<ExtendBlock>> extendBlockDic; // key X·10 + Y
    int needCollectNum = 0;
    bool canDestory = false;

    void Awake() override;

    void Init(const std::vector<engine::Ref<ExtendBlock>>& block, int targetColor, int needNum);
    void CollectItem(int num) { needCollectNum -= num; }
    void RefreshText();
    engine::Vector3 GetTargetPos() const;
    void Blast();

    // The skins of the colours 1 to 6.
    static constexpr std::array<const char*, 6> kSkins{"lv", "huang", "lan", "hong", "zi", "cheng"};
    // The bomb's template: canvas, counter, skeleton.
    static void RegisterTemplate(const std::string& path);

private:
    engine::Routine BlastRoutine();
    void OnAnimEvent(const engine::SkeletonEvent& e);
    bool subscribed_ = false;
};
