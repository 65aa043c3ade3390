#pragma once
// The level-start pop-up, between the player and a level: the level's number, the stars won,
// the normal or hard look, the pre-level gift box and, while the one-win track runs, the
// win-streak strip. Play checks the hearts, saves the level and enters it behind the loading
// curtain (which shows the level's goals and, from the map, holds the new scene until it has
// loaded and they have stood 2 s); Close leaves (from the level scene, back to the map).
//
// Gift box: each rewarded video of the day opens a bigger box (one booster, two, then all
// three); while the free-booster counter has uses, a free box gives one or two at random.
// Opening grants the boosters (M_GameData::m_PreItemUse) and enters the level.
//
// Template (TemplatePath): the root holds this controller; under it "Popup" (the view, which
// the mover destroys after the move-out) -> "Scaler" (moves in and out) -> "Scaler" ->
// "Background_Level" -> {"Button_Close", "Play", "Stars_lighting"/"Star1".."Star3", the gift
// area "Gift" ...}, and the strip "Bottom". The controller outlives the view so that the
// curtain, which hands over a second after it has closed, still finds it.

#include <array>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

class PopupCanvas_Start_Bottom;
namespace engine {
class Image;
class RectTransform;
class SkeletonGraphic;
class Template;
class Text;
class Transform;
} // namespace engine

// The host of the win-streak strip.
enum class BottomActivityType : int { Null = -1, Start = 0, Fail = 1 };

class PopupManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/PopupStart";
    static constexpr const char* GiftSkeletonPath = "LevelRes/Skeletons/PreGiftBox";
    static constexpr const char* GuideTemplatePath = "LevelRes/UI/GuideCanvas_GiftAds";
    static void RegisterTemplate();

    // ---- the pop-up ---------------------------------------------------------------------
    int m_level = 0;
    bool isEnd = false;
    bool isCloseClick = false;
    bool isFailQuit = false;
    bool isLoadedLeve = false;
    bool isBannerShow = true;
    int collegeSkillIndex = 100;
    float preItemLayoutDis = 360;
    std::array<engine::Color, 2> textDescribeColor{
        engine::Color{88 / 255.f, 217 / 255.f, 10 / 255.f, 1},
        engine::Color{86 / 255.f, 50 / 255.f, 29 / 255.f, 1}};
    std::array<engine::Color, 2> xvLightColor{engine::Color{142 / 255.f, 1, 41 / 255.f, 1},
                                              engine::Color{1, 252 / 255.f, 2 / 255.f, 1}};
    std::array<engine::Color, 2> playTextOutlineColor{
        engine::Color{174 / 255.f, 13 / 255.f, 56 / 255.f, 128 / 255.f},
        engine::Color{4 / 255.f, 172 / 255.f, 45 / 255.f, 128 / 255.f}};
    engine::AsyncOperation async;
    static inline bool isBooss = false;
    BottomActivityType m_type = BottomActivityType::Start;

    // Template parts.
    std::vector<engine::Ref<engine::GameObject>> HardImages, _titleBgs;
    std::array<engine::Ref<engine::Text>, 2> _textLevel{};
    engine::Ref<engine::Image> _titleBg_B, xvLight;
    std::array<engine::SpriteRef, 2> _titleBg_BSprs{}, _buttonPlaySprs{};
    engine::Ref<engine::Text> Text_Play, Text_Describe, m_AdsTips;
    engine::Ref<engine::GameObject> _bottomActivityGos, _LuckyEgg, m_DoubleSweetGo;
    const engine::Template* GetMore = nullptr; // the lives pop-up
    engine::Ref<engine::GameObject> Scaler;    // hidden when a gift video is closed
    engine::Ref<engine::GameObject> m_Scaler;  // the part that moves in and out
    engine::Ref<engine::GameObject> Button_Close, Button_Play;
    std::array<engine::Ref<engine::GameObject>, 3> Stars{};

    // ---- the gift box -------------------------------------------------------------------
    int GiftCount = 0;
    int CDTime = 0;
    engine::Vector2 SizeCDBar{944, 40};
    bool _isGiftReady = false;
    bool isGiftOpened = false;
    bool isWaitingAdsPlay = false;
    bool isExit = false;
    engine::Ref<engine::Transform> m_MaxBoxEffect;
    std::vector<engine::Ref<engine::Image>> Ads_Images;
    engine::Ref<engine::Text> Ads_text;
    std::array<engine::Ref<engine::GameObject>, 4> Giftbag{};
    std::array<engine::SpriteRef, 2> boosSprites{};
    engine::Ref<engine::GameObject> _imgNoGift;
    engine::Ref<engine::SkeletonGraphic> _aniGift;
    engine::Ref<engine::GameObject> m_AdsRewardGo;
    engine::Ref<engine::RectTransform> m_AdsProgress;
    std::array<engine::Ref<engine::Image>, 6> m_AdsRewardImg{};
    std::array<engine::Ref<engine::GameObject>, 3> m_AdsRewardItem{};
    engine::Material m_LightingMat;
    engine::Ref<engine::Text> Text_GiftCount, Text_CDTime;
    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::RectTransform> CDBar;
    engine::Ref<engine::GameObject> NoNetwork;
    engine::Ref<engine::Image> noNetCutain;
    const engine::Template* _guideCanvas = nullptr;
    std::array<engine::Ref<engine::Image>, 3> _preitems{};
    std::array<engine::SpriteRef, 4> _preItemSprs{}; // by booster number 1..3

    void Awake() override;
    void Start() override;

    void InitLevel(int n, BottomActivityType type);
    void InitLevel(int n, int type) { InitLevel(n, static_cast<BottomActivityType>(type)); }
    void OnButtonClick(engine::GameObject& button);
    void EnterGame();
    void loadLevel();
    void LoadLevelScene();
    int getProgress() const;
    void BeginSwitchLevelScene(bool value);

    void InitLevelInfo();
    void showGift();
    void refreshCDTime();
    void SelectGiftbag(int value);
    void _selectVipGiftbag();
    void ui_btnGift();
    void showGiftBagAdVideo();
    void CompleteGiftBagAdVideo();
    void CancelGiftBagAdVideo();
    void openGift();
    void exitGift();

    // What it was opened with (the level and the strip's host).
    int initLevel = 0;
    int initType = 0;
    int initCalls = 0;

private:
    void initCanvas();
    void moveOut();
    engine::Routine loadSence();
    engine::Routine coGiftColor();
    void showNoNetwork(float seconds);
    void grant();
    void showPreItems(const std::vector<int>& chosen);
    void takeBox(engine::GameObject* box);
    bool exited_ = false;
    bool entered_ = false;
};
