#pragma once
// The coin shop: seven store products with their prices. A purchase is saved in full when the
// store reports it (gold, boosters, ads off); the claim pop-up and the coins flying into the
// shop's counter only show it, so closing the shop or leaving the scene loses nothing. One
// purchase waits at a time: while one is pending, another product does nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shop/GoldFlyType.h"

class HeadInMap;
namespace engine {
class Image;
class RectTransform;
class Template;
class Text;
} // namespace engine

class ShopManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Shop";
    static constexpr const char* kFlyGold = "LevelRes/UI/FlyGold";
    static constexpr std::array<const char*, 7> kSlotProducts = {
        "com.vizorezevi.fizzlepop.coin100", "com.fizzlepop.free.coins320",
        "com.fizzlepop.free.sweetpack",     "com.fizzlepop.free.giantpack",
        "com.fizzlepop.free.package4",      "com.fizzlepop.free.package5",
        "com.fizzlepop.free.package6"};
    static void RegisterTemplate();
    // Opens a shop from the template.
    static ShopManager* Open();

    std::array<engine::Ref<engine::GameObject>, 7> BuyButtons{};
    std::array<engine::Ref<engine::Text>, 7> priceTexts{};
    engine::Ref<engine::Text> _gold;
    engine::Ref<engine::GameObject> _goldImgTrans_shop, snowfield, restoreObj, m_Scaler,
        m_Panel_Gold;
    engine::Ref<engine::RectTransform> _top;
    engine::Ref<engine::Image> Image_Curtain;
    const engine::Template* _FlyGold = nullptr;
    engine::AnimationCurve _FlyGoldCurve;
    bool isEnd = false;
    engine::Ref<HeadInMap> head;

    // A store purchase of this shop waits for its answer.
    bool purchasePending = false;
    // Gold already saved whose coins have not landed yet: the counter shows it as they land.
    int flyingGold = 0;
    // The gold each landed coin showed, in order (the window and the tests read it).
    std::vector<int> landedCoins;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ui_btnBuy(const std::string& productName);
    void ui_btnCancel();
    void refreshGold();
    void UpdateChristmasImage();
    // Flies coins from startPos into the shop's counter; `saved` tells that their gold was saved
    // already (then landing only shows it), else each landed coin adds its gold.
    void GiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                     std::function<void()> callBackFun, bool isDouble, bool saved = true);
    engine::Routine coGiftGoldFly(engine::Vector3 startPos, GoldFlyType m_type,
                                  std::function<void()> callBackFun, bool isDouble, bool saved);

    // The grant of a successful coin-shop purchase: saves it and shows the claim pop-up, whose
    // claim flies the coins into the open shop. `shop` may be none.
    static void GrantPurchase(const std::string& productId, ShopManager* shop);

private:
    void Land(engine::GameObject* coin, int gold, const std::function<void()>& callBack);
};
