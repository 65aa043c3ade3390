#pragma once
// One offer card of the victory pop-up during the Lily sale: it rides a bone of the animated
// card background, shows its goods and price, and hands a tap on its buy button to the pop-up's
// handler for its kind.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/enums/M_Tool_Type.h"

class PopupManager_Victory;
namespace engine {
class BoneFollower;
class Button;
class Image;
struct Sprite;
class Text;
} // namespace engine

enum class VictoryChoiceItemType : int {
    Double = 0,
    AdsVideo = 1,
    GoldBuy = 2,
    MoneyBuy = 3,
};

class Victory_ChoiceItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> _top1, _top2, _posRotGo, _okGo;
    engine::Ref<engine::BoneFollower> _boneFollower;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::GameObject> _btnGo;
    engine::Ref<engine::Text> typeText, typeNum, doubleCollectNum, priceGoldNow, priceMoneyNow,
        discountText;
    engine::Ref<engine::Image> typeIcon, priceBtn;
    engine::Ref<engine::GameObject> doubleBg, moneyBtnBg;
    std::shared_ptr<const engine::Sprite> moneyBtnSpr;

    VictoryChoiceItemType _victoryChoiceItemType = VictoryChoiceItemType::GoldBuy;
    int indexInShowChoiceList = 0;
    float PriceNum = 0;
    M_Tool_Type BuyToolType = M_Tool_Type::None;
    int GetToolCount = 0;
    bool IsBuyHeart = false;
    int HeartCount = 0;
    int GoldGetNum = 0;
    std::string SpecialBuyProductStr;
    int _collectCount = 0;
    engine::Ref<PopupManager_Victory> popup;

    void LateUpdate() override;

    void InitData(engine::Vector3 pos, engine::Vector3 rot, const std::string& boneName, int index);
    // The goods' discount text and card kind (the goods number's hundreds are the stars).
    void InitDetailNew(int goods, int stars);
    void InitDoubleDataNew(std::shared_ptr<const engine::Sprite> icon, int count);
    void InitGoldDataNew(std::shared_ptr<const engine::Sprite> icon, int count, int goldPrice,
                         M_Tool_Type tool, bool isHeart);
    void InitMoneyDataNew(std::shared_ptr<const engine::Sprite> icon, int gold, int hours,
                          bool isLives, float dollars, const std::string& productId);
    // Bought (tick, no button) or open.
    void SetClaimState(bool bought);
    void OnButtonClickNew();
};
