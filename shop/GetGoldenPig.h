#pragma once
// The golden piggy bank's pop-up: the coins the bank holds out of its capacity, and, from the
// buying threshold on, the store purchase that breaks it open. A purchase pays out every coin
// as gold at once (saved before the claim pop-up shows it), empties the bank and locks it until
// the next week.
#include "engine/Object.h"

namespace engine {
class Button;
class SkeletonGraphic;
class Text;
} // namespace engine

class GetGoldenPig : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/GetGoldenPig";
    static constexpr const char* kProduct = "com.fizzlepop.free.goldenpiggy";
    static void RegisterTemplate();
    static GetGoldenPig* Open();

    engine::Ref<engine::GameObject> m_transform, buyBtn, cannotBuyBtn;
    engine::Ref<engine::SkeletonGraphic> pig;
    engine::Ref<engine::Text> coinNum, introduction, buyText, cannotBuyText;
    engine::Ref<engine::Button> closeBtn;
    bool purchasePending = false;

    void Start() override;
    void ClickBuyBtn();
    void ClickCloseBtn();

    // The payout of a successful purchase: the bank's coins now, saved as gold at once.
    static void GrantPurchase(engine::Ref<GetGoldenPig> popup);

private:
    void PlayPig(const char* name);
};
