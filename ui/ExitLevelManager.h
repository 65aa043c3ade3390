#pragma once
// The quit-level pop-up: asks before leaving a running level and lists the activity progress
// that leaving throws away. Confirm discards the level's task counters and goes to the map (or
// hands back to the out-of-moves offer that opened it); Close returns to the level, which holds
// still while the pop-up is open.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "ui/ExitLevelLoseItem.h"

namespace engine {
class RectTransform;
struct Sprite;
class Text;
} // namespace engine

class ExitLevelManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/ExitLevelCanvas";
    static void RegisterTemplate();
    // The open pop-up, none otherwise.
    static inline engine::Ref<ExitLevelManager> inst;
    // Opens the pop-up from its template (the open one when there is one).
    static ExitLevelManager& Open();

    bool isEnd = false;
    bool heldBoard = false; // the board was waiting for a move and holds until the close
    engine::Ref<engine::Text> Text_Describe;
    std::function<void()> endFun;
    std::function<void()> _callBack;
    engine::Ref<engine::RectTransform> _bgRect;
    engine::Ref<engine::GameObject> textCloseBigGo, loseItemsGo, scaler;
    float bgHeight = 420, bgHeightBig = 920, bgHeightBigAdd = 310;
    std::array<std::shared_ptr<const engine::Sprite>, 9> _iconActivitySprs; // 0 Ice .. 8 Fertilizer
    std::vector<ExitLevelLoseItemData> exitLevelLoseItemDatas;
    float normalScale = 1.5f, specialStarScale = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ui_btnClose();
    void ui_btnExit();
    void ui_destroy();
    void SetCallBack(std::function<void()> callBack) { _callBack = std::move(callBack); }
    // Called by the curtain once closed.
    void LoadLevelScene();
    void InitOrder();
    void InitUI();

private:
    void PlayOut();
    // Keeps the question at the panel's top and the buttons at its bottom.
    void FitToBackground();
    static void PlayAds();
};
