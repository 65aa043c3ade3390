#pragma once
// The daily bonus's claim pop-up: today's prizes, the claim, then (without VIP, a video ready)
// the same prizes again for a video. A VIP player gets six free pre-level gift boxes and half
// an hour of unlimited lives with every claim. Its pure-VIP mode only shows the VIP gifts once
// after the VIP offer was bought.
#include <array>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "shop/DailyBonus.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class PopupBonus : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/PopupBonus";
    static void RegisterTemplate();
    // Creates the pop-up at the origin (not yet opened).
    static PopupBonus* Create();

    // Template.
    engine::Ref<engine::GameObject> m_Scaler, m_light;
    std::array<engine::Ref<engine::GameObject>, 3> Go_Bonus{};
    std::array<engine::Ref<engine::Text>, 3> Bonus_Numbers{};
    std::array<engine::Ref<engine::Image>, 3> Bonus_Icons{};
    std::vector<engine::SpriteRef> Sprite_Icons; // by BonusType - 1
    engine::Ref<engine::Text> Describe, GetBonus, VIPDescribe, VIPGetBonus;
    engine::Ref<engine::GameObject> Ordinary, VIP, VIPPure, VIPGiftBox;
    std::vector<engine::Ref<engine::GameObject>> VIPGifts, VIPPureGifts;
    engine::Ref<engine::GameObject> Button_Claim, Button_Ads, Button_Close;

    // Run time.
    engine::Ref<DailyBonus> m_Manager;
    std::vector<BonusData> m_bonus;
    int count = 1;
    int currentDay = 0;
    std::array<engine::Vector2, 3> Poses{engine::Vector2{-256, 150}, engine::Vector2{87, 150},
                                         engine::Vector2{456, 150}};
    bool isShowAds = true;
    bool isAdsEnd = false;
    bool isCanCloseClick = true;
    bool isVIPPure = false;
    // The map chain's next step with its delay (none: the pop-up only closes).
    std::function<void(float)> _onClose;

    void OpenBonus(std::vector<BonusData> bonus, DailyBonus* manager);
    // The claim button (false) and the video button (true).
    void ClaimPrize(bool isAds);
    void CloseClick();
    void ShowVIPPure();

    // What the claims granted so far (tests): 1 after the claim, 2 after its video.
    int grants = 0;

private:
    // Adds the prizes (and a VIP player's extras); the first grant also moves the board on.
    void Grant();
    void ShowClaimed();
    void MoveOut(float chainDelay);
    void VideoEnd();
    bool claimed_ = false;
    bool videoGranted_ = false;
};
