// The activity steps of the map's pop-up chain: due activities open one after the other in
// the chain's order, the offers' pop-ups do not hold back the daily VIP offer, and a win-streak
// start on the newest level ends the chain at its energy step.
#include <algorithm>

#include "activities/ActivityChallengeUnFullLevel.h"
#include "activities/ActivityDoubleSweet.h"
#include "activities/ActivityLilySale.h"
#include "activities/ActivityPopupBase.h"
#include "map/activity_fixture.h"

namespace {

using activity_test::ActivityMap;
using activity_test::Info;

constexpr const char* kOfferProbe = "Tests/ActivityChainVipProbe";
struct OfferProbe : engine::Component {};

// An eggs pop-up that stays until the test closes it.
struct HoldingPopup : ActivityPopupBase {
    static constexpr const char* kPath = "Tests/HoldingEggsPopup";
    static void Register() {
        engine::Resources::RegisterTemplate(
            kPath, [](engine::GameObject& root) { root.AddComponent<HoldingPopup>(); });
    }
    void ClosePopup() override {
        engine::Destroy(gameObject());
        ActivityManage::ContinueChain(ActivityChainStep::LuckyEggs);
    }
};

class ActivityChain : public ActivityMap {
protected:
    void SetUp() override {
        ActivityMap::SetUp();
        engine::Resources::RegisterTemplate(
            kOfferProbe, [](engine::GameObject& root) { root.AddComponent<OfferProbe>(); });
        // Drawn already: the tests start what they need themselves.
        M_GameData::SetRefreshActivityDay(Today());
    }
    MapsManager& Open(int level) {
        MapsManager& m = OpenMap(level);
        if (HeadInMap* h = HeadInMap::Instance.get())
            h->m_SpecialOffer = engine::Resources::FindTemplate(kOfferProbe);
        return m;
    }
    static int Offers() {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<OfferProbe>().size());
    }
    static int Reached(const char* name) { return engine::StandIns::Count(name); }
};

TEST_F(ActivityChain, TwoDueActivitiesOpenInTheChainsOrderEachAfterTheOtherClosed) {
    config.eggs = Info(ActivityName::LuckyEggs, 1, 48);
    config.delicious = Info(ActivityName::DeliciousCandy, 1, 48);
    config.Apply();
    M_GameData::RefreshLuckyEggs(Today());
    M_GameData::RefreshDeliciousCandy(Today());
    auto close = [](engine::Ref<engine::GameObject>& slot) {
        ASSERT_TRUE(slot);
        slot->GetComponentInChildren<ActivityPopupBase>(true)->ClosePopupBase();
        Seconds(1.0f);
    };
    Open(12);
    Seconds(0.1f);
    ASSERT_TRUE(Hub().popupLuckyEggsGo) << "the eggs come first";
    EXPECT_FALSE(Hub().popupDeliciousCandyGo) << "one at a time";
    close(Hub().popupLuckyEggsGo);
    ASSERT_TRUE(Hub().popupDeliciousCandyGo) << "the candies once the eggs closed";
    close(Hub().popupDeliciousCandyGo);
    // Shown today: the next visit shows neither.
    Open(12);
    Seconds(0.1f);
    EXPECT_FALSE(Hub().popupLuckyEggsGo);
    EXPECT_FALSE(Hub().popupDeliciousCandyGo);

    // An egg ready and a candy pop-up asked for: the candies wait for the eggs' pop-up.
    HoldingPopup::Register();
    Hub().activityLuckyEggsPopup = engine::Resources::FindTemplate(HoldingPopup::kPath);
    M_GameData::IsLuckyEggReady(true);
    M_GameData::IsDeliciousCandyPopupReadyShow(true);
    MapsManager::_inst->ActivityValentineDayShowEnd();
    Seconds(0.5f);
    ASSERT_TRUE(Hub().popupLuckyEggsGo);
    EXPECT_FALSE(Hub().popupDeliciousCandyGo) << "one at a time";
    Hub().popupLuckyEggsGo->GetComponent<HoldingPopup>()->ClosePopup();
    Seconds(0.1f);
    EXPECT_TRUE(Hub().popupDeliciousCandyGo) << "after the eggs' pop-up closed";
    EXPECT_FALSE(M_GameData::IsDeliciousCandyPopupReadyShow());
}

TEST_F(ActivityChain, TheOffersPopUpsDoNotHoldBackTheDailyVipOffer) {
    Vals::Inst()._VIPStartLevel = 20;
    config.other[1] = Info(ActivityName::LilySale, 1, 48);
    config.other[2] = Info(ActivityName::ChallengeUnFullLevel, 1, 48);
    config.month = {Info(ActivityName::DoubleSweet, 1, 48)};
    config.Apply();
    M_GameData::RefreshLilySale(Today());
    M_GameData::RefreshChallengeUnFullActivity(Today());
    M_GameData::DoubleSweetMonthStartTime(202603);
    M_GameData::DoubleSweetMonthEndTime(202604);
    M_GameData::bNeedShowDoubleSweetUI = true;
    Open(25);
    Seconds(0.2f);
    // The sale's pop-up holds the chain until it closes; then the month event, then the
    // replay challenge.
    auto* sale = engine::GameObject::FindObjectOfType<ActivityLilySale>();
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(Reached("ActivityDoubleSweet"), 0);
    sale->CloseButtonClick();
    Seconds(0.2f);
    auto* sweet = engine::GameObject::FindObjectOfType<ActivityDoubleSweet>();
    ASSERT_NE(sweet, nullptr);
    EXPECT_FALSE(engine::GameObject::FindObjectOfType<ActivityChallengeUnFullLevel>());
    sweet->CloseButtonClick();
    Seconds(0.2f);
    auto* replay = engine::GameObject::FindObjectOfType<ActivityChallengeUnFullLevel>();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(Offers(), 0);
    replay->CloseButtonClick();
    Seconds(0.2f);
    EXPECT_EQ(Offers(), 0);
    Seconds(0.6f);
    EXPECT_EQ(Offers(), 1) << "0.7 s after the chain's last step";
    EXPECT_EQ(M_GameData::ShowVipTimeInDay(), Today());
}

TEST_F(ActivityChain, AWinStreakStartOnTheNewestLevelEndsTheChainAtItsEnergyStep) {
    Vals::Inst()._VIPStartLevel = 20;
    config.energy[1] = Info(ActivityName::OneWin, 1, 48);
    config.Apply();
    M_GameData::SetActivityEnergyIndex(1);
    M_GameData::SetActivityEnergyIsEnd(0);
    M_GameData::SetIsInActivityEnergy(true);
    M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3600);
    M_GameData::isOpenActvivtyEnergyPopup = true;
    M_GameData::isOpenMonthlyActivityCalendarPopup = true;
    MapsManager& m = Open(25);
    m.m_bShowJokerActivity = true;
    m.OnFertilizerFlowerEnd(); // the chain again, from the step before the energy step
    Seconds(1.0f);
    EXPECT_EQ(Reached("MonthlyActivityCalendar"), 0) << "no calendar";
    EXPECT_TRUE(m.m_bShowJokerActivity) << "no joker start";
    EXPECT_EQ(Offers(), 0) << "no VIP offer";
    EXPECT_EQ(Reached("ActivityEnergyOneWin"), 0);
}

} // namespace
