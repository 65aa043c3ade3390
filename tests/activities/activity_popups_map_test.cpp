// The pop-ups on the map with the hub: the total-wins prize paid through the map's gift box and
// pack, an ended track's pop-up handing over to the daily draw, the Joker's last chest opening
// the energy pop-up, the replay challenge's claim, and the sale's pop-up from the chain.
#include <gtest/gtest.h>

#include <string>

#include "activities/ActivityChallengeUnFullLevel.h"
#include "activities/ActivityEnergyOneWin.h"
#include "activities/ActivityEnergyTotalWin.h"
#include "activities/ActivityJoker.h"
#include "activities/ActivityLilySale.h"
#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "platform/ZQ_SDKAgent.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/PlatformSeen.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

namespace {

using engine::GameObject;
using RT = ActivityRewardType;

class PopupsOnMap : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FixedStart(0);
        QuietMap({30, 30}, 100);
        Vals::Inst()._GoldChestStartLevel = 5;
        PlatformSeen::VideoReady(false); // no video for the once-more offer
        // Both tracks and the day events, unlocked from level 1; today's draw has run.
        ActivityGroup energy;
        energy.groupType = ActivityGroupType::Energy;
        energy.activityInfos.resize(3);
        energy.activityInfos[1].activityInfo =
            ActivityInfo{.name = ActivityName::OneWin, .unlockLevel = 1, .duration = 48};
        energy.activityInfos[2].activityInfo =
            ActivityInfo{.name = ActivityName::TotalWin,
                         .unlockLevel = 1,
                         .duration = 72,
                         .rewardGroups = {ActivityRewardGroup{1, 2, {{RT::FreeHeart, 30}}},
                                          ActivityRewardGroup{1, 8, {{RT::FreeHeart, 60}}},
                                          ActivityRewardGroup{1, 20, {{RT::FreeHeart, 120}}}}};
        ActivityGroup other;
        other.groupType = ActivityGroupType::Other;
        for (ActivityName n :
             {ActivityName::Joker, ActivityName::LilySale, ActivityName::ChallengeUnFullLevel})
            other.activityInfos.push_back(ActivityInfoContainer{
                ActivityInfo{.name = n,
                             .unlockLevel = 1,
                             .duration = 48,
                             .rewardGroups = {ActivityRewardGroup{1, 0, {{RT::Gold, 40}}}}}});
        Activity_Config::Inst().SetGroups({energy, other});
        M_GameData::SetRefreshActivityDay(Today());
    }
    void TearDown() override {
        PlatformSeen::VideoReady(true);
        Activity_Config::Inst().SetGroups({});
        M_GameData::ResetRuntimeValues();
        MapFixture::TearDown();
    }
    static int Today() { return M_GameData::DayNumber(M_Functions::GetTimeStampToInt64()); }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // A joined track of that index running until tomorrow.
    static void Track(int index) {
        M_GameData::SetActivityEnergyIndex(index);
        M_GameData::SetIsInActivityEnergy(true);
        M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 86400);
        // Seen today: the chain does not open it by itself.
        M_GameData::SetShowCurrentActivityFirstOfDay("EnergyActivity" + std::to_string(index));
    }
    static MapsManager& Map(int last) {
        OpenMapAt(last);
        Seconds(0.1f);
        return *MapsManager::_inst;
    }
    template <class T> static T* Find() { return GameObject::FindObjectOfType<T>(); }
    static ActivityManage& Hub() { return *ActivityManage::instance(); }
    // Claims the map's open pack and declines the once-more offer after it.
    static void ClaimPack(MapsManager& m) {
        ASSERT_TRUE(m.m_packGo);
        auto* pack = m.m_packGo->GetComponent<PopupPackInMap>();
        ASSERT_NE(pack, nullptr);
        pack->OnButtonClick(pack->Button_OpenNormal.get());
        Seconds(1.0f);
        if (GameObject* once = m.m_onceMorePackGo.get())
            once->GetComponent<PopupOnceMore>()->CloseClick();
        Seconds(1.5f);
    }
};

// The win at step 19 left the third prize due: the map's chain opens the track's pop-up, the
// marker reaches 20, the box and pack pay two hours of unlimited lives, and the track is done.
TEST_F(PopupsOnMap, TheThirdTotalWinsPrizePaysThroughThePackAndEndsTheTrack) {
    Track(2);
    M_GameData::SetActivityEnergyTotalWinBefLv(19);
    M_GameData::SetActivityEnergyTotalWinCurLv(20);
    M_GameData::SetActivityEnergyTakePrize(true);
    MapsManager& m = Map(30);
    ASSERT_NE(ActivityManage::instance(), nullptr);
    ActivityEnergyTotalWin* p = Find<ActivityEnergyTotalWin>();
    ASSERT_NE(p, nullptr) << "the due prize opens the pop-up";
    EXPECT_FALSE(M_GameData::IsLifeUnlimited());
    Seconds(2.2f); // the marker's step and the heart, then the box
    ASSERT_TRUE(m._giftBoxAnim->gameObject().activeSelf());
    Seconds(0.7f);
    m.ClickToOpenGift();
    Seconds(1.5f);
    ClaimPack(m);
    EXPECT_TRUE(M_GameData::IsLifeUnlimited());
    EXPECT_GT(M_GameData::GetLifeUnlimitedTimeLeft(), 7000);
    EXPECT_FALSE(M_GameData::GetActivityEnergyTakePrize());
    EXPECT_EQ(PlatformSeen::Design("Activity:TotalWin:RewardLevel2"), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:TotalWin:Complete"), 1);
    EXPECT_TRUE(M_GameData::GetActivityEnergyTotalWinComplete());
    EXPECT_TRUE(p->isEnd);
    ASSERT_TRUE(Hub()._activityEnergyButton);
    EXPECT_FALSE(Hub()._activityEnergyButton->activeSelf());
    // The draw keeps it hidden while this track runs.
    m.RefreshAllActivityNew();
    EXPECT_EQ(M_GameData::GetActivityEnergyIndex(), 2);
    EXPECT_FALSE(Hub()._activityEnergyButton->activeSelf());
}

// A track found ended by its pop-up: the pop-up closes at once and the daily draw closes the
// track.
TEST_F(PopupsOnMap, AnEndedTrackClosesItsPopupAndTheDrawClosesTheTrack) {
    Track(1);
    Map(30);
    ASSERT_EQ(Find<ActivityEnergyOneWin>(), nullptr);
    M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() - 1);
    ActivityPopupBase* opened = Hub().OpenActivityEnergyPopup(true);
    ASSERT_NE(opened, nullptr);
    auto* p = dynamic_cast<ActivityEnergyOneWin*>(opened);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isEnd);
    EXPECT_FALSE(Hub().isRefreshEnergy);
    EXPECT_EQ(M_GameData::GetActivityEnergyIndex(), -1);
    EXPECT_TRUE(M_GameData::GetActivityEnergyIsEnd());
    Seconds(1);
    EXPECT_EQ(Find<ActivityEnergyOneWin>(), nullptr);
}

// The opening that receives the last chest finishes the Joker: its close opens the energy
// pop-up and runs the draw, which hides the Joker's button.
TEST_F(PopupsOnMap, TheJokersLastChestOpensTheEnergyPopupAndRunsTheDraw) {
    Track(1);
    M_GameData::GoldChestTimerInDay(Today());
    M_GameData::goldChestStartLevel(30);
    M_GameData::goldChestTakeState(122);
    Map(45);
    ASSERT_EQ(Find<ActivityEnergyOneWin>(), nullptr);
    Hub().SetJokerActivityOpen(true);
    ActivityJoker* j = dynamic_cast<ActivityJoker*>(Hub().OpenActivityJokerPopup(true));
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->mEndActive);
    Seconds(0.5f);
    j->CloseButtonClick();
    EXPECT_NE(Find<ActivityEnergyOneWin>(), nullptr);
    EXPECT_FALSE(Hub().activityJokerButton->activeSelf()) << "the draw ran: every chest is passed";
}

TEST_F(PopupsOnMap, TheReplayClaimHidesTheMapButton) {
    engine::Prefs::SetInt("ChallengeUnFullLevelActivityDay", Today());
    M_GameData::SetShowCurrentActivityFirstOfDay("ChallengeUnFullLevel");
    for (int s = 1; s <= 3; ++s)
        M_GameData::SetChallengeUnFullLevel(s, s + 3);
    M_GameData::SetHasChallengeUnFullCount(3);
    M_GameData::bCanShowChallengeUnFullLevel = false;
    MapsManager& m = Map(30);
    Hub().SetChallengeUnFullActivityOpen(true);
    auto* p =
        dynamic_cast<ActivityChallengeUnFullLevel*>(Hub().OpenActivityChallengeUnFullPopup(true));
    ASSERT_NE(p, nullptr);
    Seconds(1.1f);
    p->PlayButtonClick();
    EXPECT_TRUE(p->isWaitingPrize);
    Seconds(0.7f);
    m.ClickToOpenGift();
    Seconds(1.5f);
    const int gold = M_GameData::GetPlayerGold();
    ClaimPack(m);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 40);
    EXPECT_EQ(M_GameData::GetIsGetChallengePrize(), 1);
    EXPECT_TRUE(p->isEnd);
    EXPECT_FALSE(Hub().activityChallengeUnFullButton->activeSelf());
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
}

TEST_F(PopupsOnMap, TheChainShowsASoldOutSaleAsNoneLeft) {
    engine::Prefs::SetInt("LilySaleActivityDay", Today());
    engine::Prefs::SetInt("LilySaleCanBuyCount", 0);
    Map(30);
    ActivityLilySale* p = Find<ActivityLilySale>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->chanceTimesTxt->text, "0/3");
    EXPECT_FALSE(Hub().activityLilySaleButton->activeSelf());
}

} // namespace
