#pragma once
// The map's top bar: the gold counter that gold rewards fly into, the lives counter with its
// countdown to the next heart or of unlimited lives, and the buttons that open the coin shop,
// the lives pop-up and the special offer. It only shows the saved state: every number is read
// when it is drawn.
#include <functional>
#include <vector>
#include <string>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/StandIn.h"
#include "foundation/enums/ResourceType.h"

namespace engine {
class Template;
class Text;
} // namespace engine

class HeadInMap : public engine::Component {
public:
    static inline engine::Ref<HeadInMap> Instance;
    // Builds the bar's look on a template root (the map scene's top-bar template).
    static void Build(engine::GameObject& root);

    // Pop-up templates.
    const engine::Template* Shop = nullptr;
    const engine::Template* GetMore = nullptr;
    const engine::Template* m_SpecialOffer = nullptr;
    const engine::Template* SkinSystem = nullptr;
    const engine::Template* _FlyGold = nullptr;
    engine::AnimationCurve _FlyGoldCurve;
    engine::Ref<engine::Text> m_Gold, m_heart, m_Timer, _timerFullTxt;
    engine::Ref<engine::GameObject> SpecialOfferButton, _goldImgTrans, _goldTrans, _heartTrans;
    engine::Ref<engine::GameObject> m_transform, m_head, AddGold, AddHeart, AddHeart_Image,
        LifeUnlimitedImage;

    float m_time = 1800;
    bool isTimerStart = true;
    bool isLifeUnlimited = false;
    float refreshTime = 0.5f;
    int TimeUnit = 0;
    int minutes = 0, seconds = 0;
    int checkTimeCalls = 0;
    // Where a won level's fly-in tokens land and show their labels, by ZQ_FlyItemType.
    std::vector<engine::Ref<engine::Transform>> _flyAddItemPosTrans, _addCountPosTrans;
    // Pop-ups the buttons opened (the window and the tests read them).
    int shopOpened = 0, getMoreOpened = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Redraws the lives area from the saved state.
    void checkTime();
    // Shows the saved gold (after the delay when above 0).
    void refreshGold(float timeDelay = 0);
    // Shows the bar's gold group again (the coin shop hid it).
    void ShowGold();
    // Adds the gold to the saved state at once, then flies coins into the counter; the callback
    // runs as each coin lands.
    void AddGoldFly(int tatalGold, ResourceItemType itemType, int type,
                    std::function<void()> callBackFun);
    engine::Vector3 GetHeartPos();
    // The redraw's countdown ("30:5": no padding) and the per-frame one ("09:05").
    static std::string TimerText(int seconds);
    static std::string CountdownText(int seconds);
    void OnButtonClick(engine::GameObject* node);
    void ClickSpecialOfferButton();
    void ClickSkinSystemEntranceButton();

private:
    void ShowHeart();
    engine::Routine GoldFly(int total, int count, int goldAdd, int startGold,
                            std::function<void()> callBackFun);
    engine::RoutineHandle _coGoldFly{};
    int shownGold_ = -1; // the counter while coins land, -1 the saved gold
};
