// The activity buttons of the map: their countdowns, the progress they show, and the punch of a
// landed fly-in.
#include <memory>

#include "activities/ZQ_TaskManager.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageManager.h"
#include "map/Map_SpecialButton.h"
#include "map/activity_fixture.h"

namespace {

using activity_test::ActivityMap;

// The tests open the map, take a button from the activity hub, feed it through InitData or
// UpdateProcessData and read back its text, bar or scale.
class SpecialButton : public ActivityMap {
protected:
    // The slot is a pointer to a member of ActivityManage, so one helper serves every button. It
    // is followed unchecked, so OpenMap must have run first.
    static Map_SpecialButton& Button(engine::Ref<engine::GameObject> ActivityManage::*slot) {
        engine::GameObject& go = *(Hub().*slot);
        // A button may be hidden while its activity is not running, so it is switched on before
        // use.
        go.SetActive(true);
        return *go.GetComponent<Map_SpecialButton>();
    }
    // Takes the word from the game's own texts, so the expected string holds in whichever language
    // is loaded.
    static std::string Days(int n) {
        return std::to_string(n) + " " + LanguageManager::GetGameText(LanguageText::Time_Days);
    }
};

TEST_F(SpecialButton, TheCountdownWritesDaysThenHoursMinutesAndSeconds) {
    OpenMap(12);
    Map_SpecialButton& b = Button(&ActivityManage::activityButton);
    // Days round up: 90000 s is one day and one hour and shows 2, while 86400 s shows exactly 1.
    // Below a day the clock form takes over, and it drops the hours under 3600 s. Nothing left
    // gives an empty text.
    const struct {
        std::int64_t left;
        std::string text;
    } cases[] = {{90000, Days(2)}, {86400, Days(1)}, {86399, "23:59:59"}, {3599, "59:59"}, {0, ""}};
    for (const auto& c : cases) {
        // No tick runs between setting the end and InitData, so the time left is exactly c.left.
        M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + c.left);
        b.InitData({}, {}, {}, SpecialBtnType::OtherActivity, -1);
        EXPECT_EQ(b._timeText->text, c.text) << c.left;
    }
}

TEST_F(SpecialButton, TheJokersLastSecondEndsItAndRunsTheDraw) {
    Vals::Inst()._GoldChestStartLevel = 5;
    MapsManager& m = OpenMap(12);
    (void)m;
    const int day = Today();
    M_GameData::GoldChestTimerInDay(day);
    SetDay(day, 0);
    Map_SpecialButton& b = Button(&ActivityManage::activityJokerButton);
    b.InitData({}, {}, {}, SpecialBtnType::Joker, -1);
    // The joker's day ends at second 86400, so at second 0 a whole day is left and shows as 1 day.
    EXPECT_EQ(b._timeText->text, Days(1)) << "at the midnight that begins its day";
    SetDay(day, 86398);
    b.InitData({}, {}, {}, SpecialBtnType::Joker, -1);
    // 86400 - 86398 leaves two seconds.
    EXPECT_EQ(b._timeText->text, "00:02");
    M_GameData::SetRefreshActivityDay(day); // only the draw's closing steps run
    Seconds(1.05f);                         // 23:59:59: no time left
    EXPECT_FALSE(b._timeText->gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf()) << "the draw closed the joker";
}

TEST_F(SpecialButton, TheTotalWinsBarAndAPendingCandyFlyIn) {
    // The total has to be in the config before the map opens; the saved index 2 then selects this
    // entry.
    config.energy[2].totalLevel = 20;
    OpenMap(12);
    M_GameData::SetActivityEnergyIndex(2);
    Map_SpecialButton& e = Button(&ActivityManage::_activityEnergyButton);
    // Reads the width afresh on each call. The path through the children follows the prefab's
    // layout, so moving the fill there breaks this lookup.
    auto width = [&e] {
        auto& fill = static_cast<engine::RectTransform&>(
            *e._valueGos[1]->transform().GetChild(1)->GetChild(0));
        return fill.sizeDelta.x;
    };
    e.UpdateProcessData(20);
    // 20 wins of 20 fill the bar, which makes 206 the full width.
    EXPECT_FLOAT_EQ(width(), 206.0f);
    EXPECT_TRUE(e._valueGos[1]->activeSelf());
    EXPECT_FALSE(e._valueGos[0]->activeSelf());
    e.UpdateProcessData(0);
    EXPECT_FLOAT_EQ(width(), 0.0f);
    M_GameData::SetActivityEnergyTotalWinCurLv(8);
    // -1 means "use the saved value", unlike 0, which empties the bar.
    e.UpdateProcessData(-1); // no pending value: the saved step
    EXPECT_FLOAT_EQ(width(), 103.0f);

    // Five candies still fly to a button whose saved count is 3: the bar shows none.
    M_GameData::DeliciousCandyCollectCount(3);
    auto fly = std::make_shared<AddFlyProcessData>();
    fly->_zq_FlyItemType = ZQ_FlyItemType::DeliciousCandy;
    fly->_addCount = 5;
    // Queued before InitData, which subtracts candies still in flight from the saved count. 3 - 5
    // falls below zero, and the bar stays at 0.
    ZQ_TaskManager::GetInstance().addFlyProcessDatas.push_back(fly);
    Map_SpecialButton& d = Button(&ActivityManage::activityDeliciousCandyButton);
    d.InitData({}, {}, {}, SpecialBtnType::DeliciousCandy, -1);
    EXPECT_FLOAT_EQ(d.Img_Bar->fillAmount, 0.0f);
    // The task manager is a singleton, so candies left in its queue would carry over into later
    // tests.
    ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
}

TEST_F(SpecialButton, ACountdownStartedTwiceRunsOnce) {
    OpenMap(12);
    M_GameData::SetActivityEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3600);
    Map_SpecialButton& b = Button(&ActivityManage::activityButton);
    b.InitData({}, {}, {}, SpecialBtnType::OtherActivity, -1);
    b.InitData({}, {}, {}, SpecialBtnType::OtherActivity, -1);
    // Starting the countdown may already count a pass, so only the passes after this point are
    // compared.
    const int started = b.countdownPasses;
    Seconds(3.05f);
    // One pass a second gives three in 3.05 s; two countdowns side by side would give six.
    EXPECT_EQ(b.countdownPasses - started, 3);
}

TEST_F(SpecialButton, AFlyInPunchesTheButtonOfItsType) {
    OpenMap(12);
    const struct {
        ZQ_FlyItemType type;
        engine::Ref<engine::GameObject> ActivityManage::*button;
    } cases[] = {
        {ZQ_FlyItemType::MainActivity, &ActivityManage::_activityEnergyButton},
        {ZQ_FlyItemType::OtherActivity, &ActivityManage::activityButton},
        {ZQ_FlyItemType::DeliciousCandy, &ActivityManage::activityDeliciousCandyButton},
        {ZQ_FlyItemType::StableActivity, &ActivityManage::activityLuckyEggsButton},
        {ZQ_FlyItemType::RandomActivity, &ActivityManage::activityCandyBoomButton},
        {ZQ_FlyItemType::ValentineDay, &ActivityManage::activityValentineDayButton},
        {ZQ_FlyItemType::ChallengeUnFull, &ActivityManage::activityChallengeUnFullButton},
        {ZQ_FlyItemType::WateringTree, &ActivityManage::activityWateringTreeButton},
        {ZQ_FlyItemType::Fertilizer, &ActivityManage::activityFertilizerButton},
        {ZQ_FlyItemType::SkillTime, &ActivityManage::activityDoubleSweetButton},
    };
    HeadInMap* head = HeadInMap::Instance.get();
    ASSERT_NE(head, nullptr);
    for (const auto& c : cases) {
        engine::GameObject& button = *(Hub().*c.button);
        // The type's numeric value is the index into the landing positions, so the enum and that
        // list must keep the same order.
        const auto i = static_cast<std::size_t>(c.type);
        ASSERT_LT(i, head->_flyAddItemPosTrans.size());
        EXPECT_EQ(head->_flyAddItemPosTrans[i].get(), &button.transform())
            << "the token lands on it";
        button.SetActive(true);
        // Starts each case from scale 1, so the growth measured below comes from this punch.
        button.transform().localScale = engine::Vector3{1, 1, 1};
        Hub().FlyActivityEnergyButton(engine::AnimationCurve::Linear(0, 0, 1, 1), c.type);
        // Half a second in, the punch is still above 1.1. At 1.1 s it is over, and the limit of
        // 1.04 leaves room for the button's own pulse.
        Seconds(0.5f);
        EXPECT_GT(button.transform().localScale.x, 1.1f) << static_cast<int>(c.type);
        Seconds(0.6f);
        EXPECT_LT(button.transform().localScale.x, 1.04f) << "back to its pulse";
    }
}

} // namespace
