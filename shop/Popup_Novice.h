#pragma once
// The novice pack's pop-up: a once-in-a-life 48-hour offer from level 25 on (the window is the
// saved state's). It counts down and closes itself when the window ends; a purchase grants its
// goods at the store's answer and then shows them in the claim pop-up. Closing it continues
// the map's pop-up chain.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Text;
class TrackEntry;
} // namespace engine

class Popup_Novice : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Popup_Novice";
    static constexpr const char* kProduct = "com.fizzlepop.free.novice";
    static constexpr int kGold = 80;
    static void RegisterTemplate();
    static Popup_Novice* Open();

    engine::Ref<engine::Text> priceOld, priceNew, time;
    engine::Ref<engine::SkeletonGraphic> m_manAni;
    engine::Ref<engine::GameObject> m_transform;
    bool purchasePending = false;
    bool isEnd = false; // closing: the chain goes on once

    void Start() override;
    void ClickBuyBtn();
    void ClickCloseBtn();
    engine::Routine TimerCount();
    void state_End(engine::TrackEntry& trackEntry);

    // The grant of a successful purchase; `popup` (may be gone) closes at the claim.
    static void GrantPurchase(engine::Ref<Popup_Novice> popup);
};
