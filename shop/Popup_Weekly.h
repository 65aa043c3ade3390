#pragma once
// The weekly pack's pop-up: a 48-hour offer in every week from level 51 on (the window is the
// saved state's). It counts down and closes itself when the window ends; a purchase grants its
// goods at the store's answer and then shows them in the claim pop-up. Closing it continues
// the map's pop-up chain.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Text;
} // namespace engine

class Popup_Weekly : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Popup_Weekly";
    static constexpr const char* kProduct = "com.fizzlepop.free.weekly";
    static constexpr int kGold = 280;
    static constexpr int kUnlimitedLives = 7200;
    static void RegisterTemplate();
    static Popup_Weekly* Open();

    engine::Ref<engine::Text> time, Title_UP, Title_DOWN;
    engine::Ref<engine::GameObject> m_transform;
    bool purchasePending = false;
    bool isEnd = false; // closing: the chain goes on once

    void Start() override;
    void ClickBuyBtn();
    void ClickCloseBtn();
    engine::Routine TimerCount();

    static void GrantPurchase(engine::Ref<Popup_Weekly> popup);
};
