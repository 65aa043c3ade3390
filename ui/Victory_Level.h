#pragma once
// The short summary between the victory pose and the victory pop-up: what this win brought to
// the running activities (a step, the piggy bank's coins, collected pieces, a lucky egg, a
// Valentine heart), read from the level's uncommitted task counters. Skipped when nothing
// applies. It also decides, and saves, whether a Valentine heart drops.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/ExitLevelLoseItem.h"

namespace engine {
class RectTransform;
struct Sprite;
} // namespace engine

class Victory_Level : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/VictoryLevel";
    static void RegisterTemplate();

    // Template references.
    engine::Ref<engine::GameObject> _allGo, loseItemsGo;
    engine::Ref<engine::RectTransform> _bgRect;
    std::vector<std::shared_ptr<const engine::Sprite>> _iconActivitySprs; // 0 Ice .. 10 Fertilizer
    std::shared_ptr<const engine::Sprite> _specialStarSpr;

    float bgHeight = 400;
    float bgHeightBig = 600;
    float bgHeightBigAdd = 380;
    float normalScale = 1.5f;
    float specialStarScale = 1;
    float pigScale = 1.5f;
    std::vector<ExitLevelLoseItemData> victoryLevelLoseItemDatas;
    std::function<void()> _victoryFun;
    // Valentine misses in a row since the process started.
    static inline int valentineHeartCounter = 0;

    void Awake() override;

    // Builds the lines; none: false (the caller destroys the summary and opens the pop-up);
    // else keeps the callback, shows the lines and answers true.
    bool IsShow(std::function<void()> callback);

    // Anchored position of line i of n.
    static engine::Vector2 LinePosition(int n, int i);

private:
    void Add(int icon, std::string text, float scale);
    void Show();
};
