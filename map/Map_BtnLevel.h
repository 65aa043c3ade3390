#pragma once
// A level button of the map. Setting its slot turns it into a level number and draws the
// level: passed (with its stars), current, locked, and hard levels with their own sprites; it
// carries the level's new-item tag and, on chest days, a gold chest, and plays the unlock
// sequence of a newly opened level.

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

class Map_BgCloud;
class NewItemInMap;
namespace CommonCode {
class Tween;
}
namespace engine {
class Animation;
class Image;
class Template;
class Text;
} // namespace engine

// Colours and sprites shared by every level button (entry 1 of a pair for hard levels).
struct Map_BtnLevelCfg {
    engine::Color _colorPassed{0.55f, 0.3f, 0.05f, 1};
    engine::Color _colorCur{1, 1, 1, 1};
    engine::SpriteRef _starSprGet;
    std::array<engine::SpriteRef, 2> _frameSprPassed{}, _frameSprCur{}, _frameSprHardLevel_Lock{};
    // The game's own set (named sprites the window draws as tiles).
    static const Map_BtnLevelCfg& Default();
};

class Map_BtnLevel : public engine::Component {
public:
    engine::Ref<engine::Image> _frame;
    engine::Ref<engine::Text> _mapId;
    engine::Ref<engine::Image> _lock;
    std::vector<engine::Ref<engine::Image>> _stars;
    Map_BtnLevelCfg _cfg = Map_BtnLevelCfg::Default();
    engine::Ref<Map_BgCloud> _onCloud;
    std::vector<engine::Ref<CommonCode::Tween>> _in; // entrance tween templates
    engine::Ref<engine::Animation> _anim;
    const engine::Template* Go_goldChest = nullptr;
    engine::Ref<engine::GameObject> goldChest;
    int goldChestId = 0;
    int lastLevel = 0;
    int _index = -1;
    const engine::Template* ChallengeFlag = nullptr;
    const engine::Template* NewItemTagTemplate = nullptr;
    engine::Ref<NewItemInMap> NewItemTag;

    int rwIndex() const { return _index; }
    void rwIndex(int slot);
    Map_BgCloud* rwOnCloud() const { return _onCloud.get(); }
    void rwOnCloud(Map_BgCloud* cloud) { _onCloud = cloud; }
    int sortingOrder() const;
    bool IsGoldChestLevel() const { return static_cast<bool>(goldChest); }

    void ButtonClick();
    void CheckNewItemTag();
    engine::Routine CheckNewItemChange();
    void ShowNewItemFirstTime();
    void ShowGoldChest(int Id);
    void ShowChallengeIcon();

    // The delays given to the entrance copies (tests).
    std::vector<float> entranceDelays;

private:
    int hardIndex() const;
    void showStars();
};
