#pragma once
// The out-of-moves offer: five more moves for gold (80 x 2^n, VIP 80 %), for a rewarded video
// (3 in 10 free, else a lower gold price) or with the store pack that adds a hammer; its exit
// leads to the fail pop-up (after a quit confirmation on a level never won).
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Routine.h"

class LevelManager;
namespace engine {
class Text;
}

class BuyMovesManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/BuyMoves";
    static constexpr const char* kReviveProduct = "com.fizzlepop.free.revive1st";
    static void RegisterTemplate();
    // The open panel, none otherwise.
    static inline engine::Ref<BuyMovesManager> inst;

    int GoldNeeds = 80;
    std::string_view reviveStr; // the product bought (a constant)
    engine::Ref<LevelManager> m_levelManager;
    bool isEnd = false;
    bool hasAwarded = false;
    int GoldCountLast = -1, GoldCountCurrent = -1;
    engine::Ref<engine::GameObject> scaler, Button_Close, Button_PlayOn, DiscountButton_PlayOn,
        Button_Ads, newIpa;
    engine::Ref<engine::Text> _text_gold, newipa_priceText, _buyCostText;
    engine::Ref<engine::Text> Text_Desribe, Text_ReviveGolds; // description, gold caption

    void Awake() override;
    void OnDestroy() override {
        if (inst.get() == this) inst.reset();
    }
    void Start() override;
    void OnButtonClick(engine::GameObject* go);
    void BuyButtonClick();
    void InActivityFail();
    void OpenShop();
    void CloseButtonClick();
    void ui_destroy();
    void RefreshGold();

private:
    engine::Routine RefreshGoldLoop();
    void Exit(bool log);
    void Close(bool destroyNow);
    void GiveVideoReward();
    void ShowPrice(engine::GameObject* button, int price);
};
