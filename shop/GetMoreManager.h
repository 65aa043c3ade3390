#pragma once
// The lives pop-up: all missing hearts for gold (40 a heart, 20 % off for VIP players), one
// heart for a rewarded video with a 30-minute cooldown, and, with at most 2 hearts, 30 minutes
// of unlimited lives from the store. The refill spends the gold and fills the hearts when it is
// pressed; the claim pop-up that follows only shows them.
#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class HeadInMap;
namespace engine {
class Image;
class RectTransform;
class Template;
class Text;
} // namespace engine

class GetMoreManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/GetMore";
    static constexpr const char* kHeartProduct = "com.fizzlepop.free.hearthalfh";
    static void RegisterTemplate();
    static GetMoreManager* Open();

    const engine::Template* Shop = nullptr;
    const engine::Template* VideoNotReady = nullptr;
    engine::AnimationCurve _intoCur;
    engine::Ref<engine::GameObject> Button_Close, Button_RefillLives, Button_Ads, GoldImg_Normal,
        GoldImg_VIP, CD_Ads, Ads_Img, m_IPAObj, m_transform;
    engine::Ref<engine::Text> Title, MSG, Text_Golds, CDTimer, priceText, Text_Count;
    engine::Ref<engine::Image> CD_Mask;
    engine::Ref<engine::RectTransform> IPARectTrans;
    int CurrentHeart = 0;
    int CDTimeInSeconds = 0;
    int GoldNeeds = 200;
    engine::Ref<HeadInMap> m_headInMap;
    bool isAdsCDing = false, isEnd = false, isIAPEnd = false;
    bool iapPending = false; // a store purchase of this pop-up waits for its answer

    // The refill price for the hearts now.
    static int RefillPrice();

    void Start() override;
    void OnButtonClick(engine::GameObject* go);
    void OnHeartIPABuy();
    engine::Routine refreshAdsCDTime();
    void moveOut();

private:
    void ShowCD();
    void VideoEnd();
    void MoveOutPanel();
    bool videoGranted_ = false;
};
