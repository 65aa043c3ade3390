// The map's pop-up chain: a new player's first dialog, the daily bonus, the rating prompt and
// the daily VIP offer open one after the other, each only when due.
#include <gtest/gtest.h>

#include "support/PlatformSeen.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/MapGuides.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/MonthlyActivityCalendarManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/DailyBonus.h"
#include "shop/PopupBonus.h"
#include "shop/Popup_Weekly.h"
#include "shop/SpecialOfferManager.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager_Fabulous.h"
#include "ui/TitleScene.h"

using testkit::Seconds;

namespace {

using engine::GameObject;
// SetUp registers the probe under this path and OpenMap looks it up by the same path, so both must
// use the constant.
constexpr const char* kOfferProbe = "Tests/VipOfferProbe";

// An empty marker. Offers() counts its instances, which tells whether the daily VIP offer opened
// without building the real pop-up.
struct OfferProbe : engine::Component {};

// Each test makes pop-ups due through saved values and flags, opens the map, then steps time with
// Seconds and checks which pop-up objects exist. What is due has to be set before OpenMap, because
// the chain starts with the map.
class Chain : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        M_GameData::ResetRuntimeValues();
        engine::Random::InitState(3);
        // Noon keeps the simulated seconds far from midnight, so the day cannot change in the
        // middle of a once-a-day check.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        Chapters({30, 30, 30});
        Vals::Inst()._giftStartLevel = 0;
        Vals::Inst()._giftGoldLevel = 0;
        Vals::Inst()._goldenPigLevel = 0;
        Vals::Inst()._dailyBonusStartLevel = 5;
        // The level 25 used below lies past both start levels, 5 for the daily bonus and 20 for
        // the VIP offer.
        Vals::Inst()._VIPStartLevel = 20;
        EmptySources();
        engine::Resources::RegisterTemplate(
            kOfferProbe, [](GameObject& root) { root.AddComponent<OfferProbe>(); });
        PlatformSeen::VideoReady(false);
    }
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        // SetUp turned the video off. It is put back so that tests running later in the same
        // process do not inherit that state.
        PlatformSeen::VideoReady(true);
        MapFixture::TearDown();
    }
    // The map at `level` with the top bar's VIP offer replaced by a probe.
    static void OpenMap(int level) {
        // The level goes under both keys, and the map id is set one below what
        // GetMapIdFromMapLevel gives, all before the scene loads and starts from them.
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        engine::Prefs::SetInt("MapLevel", level);
        M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(level) - 1);
        engine::SceneManager::LoadScene(MapScene::kName);
        engine::Engine::Tick(1.0f / 60.0f);
        // The top bar exists only after the first tick. One frame is early enough for the swap,
        // since the daily offer waits about 0.7 s before it opens.
        if (HeadInMap* h = HeadInMap::Instance.get())
            h->m_SpecialOffer = engine::Resources::FindTemplate(kOfferProbe);
        engine::Engine::Tick(1.0f / 60.0f);
    }
    // Gives null when no such object exists, which the tests read as "not open".
    template <class T> static T* Find() { return GameObject::FindObjectOfType<T>(); }
    static int Offers() {
        return static_cast<int>(GameObject::FindObjectsOfType<OfferProbe>().size());
    }
};

TEST_F(Chain, TheDailyBonusThenTheRatingThenNothingElseThatVisit) {
    M_GameData::CanDailyBonusShow = true; // a level was played since the start
    engine::Prefs::SetInt("WinTime", 2);  // the rating prompt is due at 25
    OpenMap(25);
    ASSERT_NE(Find<DailyBonus>(), nullptr);
    EXPECT_EQ(Find<PopupManager_Fabulous>(), nullptr) << "one at a time";
    Seconds(3.5f);
    PopupBonus* claim = Find<PopupBonus>();
    ASSERT_NE(claim, nullptr);
    claim->ClaimPrize(false); // no video ready: the claim closes
    // The two waits close in on the 2.5 s delay: at 2.4 s the prompt must be absent, at 2.6 s
    // present.
    Seconds(2.4f);
    EXPECT_EQ(Find<PopupManager_Fabulous>(), nullptr) << "2.5 s after the claim";
    Seconds(0.2f);
    PopupManager_Fabulous* rating = Find<PopupManager_Fabulous>();
    ASSERT_NE(rating, nullptr);
    Seconds(0.5f);
    rating->OnButtonClick(*rating->Button_Close);
    // An idle visit opens the VIP offer in under a second, so two seconds without one show that it
    // was held back and not merely late.
    Seconds(2.0f);
    // The flag stays true after the pop-ups have closed. It records that this visit showed
    // something, not that something is open now.
    EXPECT_TRUE(MapsManager::_inst->m_HaveUIShow);
    EXPECT_EQ(Offers(), 0) << "something was shown: no VIP offer";
    // The day is stamped only when the offer opens, so this visit does not use up today's offer.
    EXPECT_NE(M_GameData::ShowVipTimeInDay(), M_Functions::GetTodaysDate());
    // The same day again: no board.
    M_GameData::CanDailyBonusShow = true;
    // CanDailyBonusShow was raised again just above, so only the saved day can hold the board back
    // here.
    OpenMap(25);
    EXPECT_EQ(Find<DailyBonus>(), nullptr);
}

TEST_F(Chain, NothingDueOpensTheVipOfferOnceADay) {
    struct Case {
        int level;
        bool vip;
        int offers;
    };
    // A level past the start gets the offer. Level 20, equal to _VIPStartLevel, does not, and
    // neither does a subscriber.
    for (const Case c : {Case{25, false, 1}, Case{20, false, 0}, Case{25, true, 0}}) {
        // Clears the day stamp left by the case before. With it in place, the later cases would
        // count zero offers for the wrong reason. The VIP state is set afterwards because this
        // wipes it too.
        engine::Prefs::DeleteAll();
        M_GameData::SetVIPState(c.vip ? VIPState::Subscribe : VIPState::Not_Subscribed);
        OpenMap(c.level); // no level played yet: no daily bonus
        EXPECT_EQ(Find<DailyBonus>(), nullptr);
        // With the two frames of OpenMap this is about 0.63 s, just short of the 0.7 s delay; the
        // next 0.2 s goes past it.
        Seconds(0.6f);
        EXPECT_EQ(Offers(), 0) << "0.7 s after the last step";
        Seconds(0.2f);
        EXPECT_EQ(Offers(), c.offers) << c.level << " " << c.vip;
    }
    engine::Prefs::DeleteAll();
    OpenMap(25);
    Seconds(1.0f);
    ASSERT_EQ(Offers(), 1);
    EXPECT_EQ(M_GameData::ShowVipTimeInDay(), M_Functions::GetTodaysDate());
    OpenMap(25);
    Seconds(1.0f);
    EXPECT_EQ(Offers(), 0) << "once a day";
}

TEST_F(Chain, ANewPlayersFirstDialogLeadsIntoTheChain) {
    // Lowered from 5 so that the daily bonus is due at level 2, together with the first dialog.
    Vals::Inst()._dailyBonusStartLevel = 2;
    M_GameData::CanDailyBonusShow = true;
    OpenMap(2);
    EXPECT_EQ(Find<GuideManager_FirstDialog>(), nullptr);
    // The key is saved before the dialog appears, so the dialog counts as shown even while its
    // one-second wait is still running.
    EXPECT_EQ(engine::Prefs::GetInt("ShowFirstDialogKey", 0), 1);
    Seconds(1.1f);
    GuideManager_FirstDialog* d = Find<GuideManager_FirstDialog>();
    ASSERT_NE(d, nullptr) << "a second after the map's start";
    EXPECT_EQ(Find<DailyBonus>(), nullptr);
    // Three taps take the dialog to its end, and its going lets the chain move on.
    for (int tap = 0; tap < 3; ++tap)
        d->ClickCloseBtn();
    Seconds(0.9f);
    EXPECT_EQ(Find<GuideManager_FirstDialog>(), nullptr);
    EXPECT_NE(Find<DailyBonus>(), nullptr) << "the daily bonus follows";
    // Shown once.
    OpenMap(2);
    // The same wait that brought the dialog up the first time, so its absence now comes from the
    // saved key.
    Seconds(1.1f);
    EXPECT_EQ(Find<GuideManager_FirstDialog>(), nullptr);
}

TEST_F(Chain, TheVipOfferAtItsLevelThenTheWeeklyOfferEachHoldTheChainTillTheyGo) {
    // Set to the level being opened. SpecialOfferManager opens at exactly this level, unlike the
    // daily offer, which needs a level above it.
    Vals::Inst()._VIPStartLevel = 55;
    M_GameData::isAlreadyShowWeekly = false; // a failed level made the weekly offer due
    engine::Prefs::SetInt(M_Functions::LastLevel, 55);
    ASSERT_TRUE(M_GameData::CanShowWeeklyActivity());
    M_GameData::setIsOpenNewLevel(true); // level 55 was just opened
    M_GameData::isOpenMonthlyActivityCalendarPopup = true;
    engine::StandIns::Reset();
    OpenMap(55);
    // Taken after OpenMap, since loading the scene is what brings up this manager.
    MapsManager& m = *MapsManager::_inst;
    Seconds(0.4f);
    EXPECT_EQ(Find<SpecialOfferManager>(), nullptr) << "after VIPdelay";
    Seconds(0.2f);
    SpecialOfferManager* vip = Find<SpecialOfferManager>();
    ASSERT_NE(vip, nullptr);
    Seconds(1.0f);
    EXPECT_EQ(Find<Popup_Weekly>(), nullptr) << "one at a time";
    EXPECT_FALSE(m.isGoingNextLevel);
    // Destroyed directly, with no close button pressed: the chain goes on once the object is gone,
    // however it went.
    engine::Destroy(vip->gameObject());
    Seconds(0.1f);
    Popup_Weekly* weekly = Find<Popup_Weekly>();
    ASSERT_NE(weekly, nullptr) << "the VIP offer's going opens the weekly offer";
    // The flag is set when the pop-up opens, not when it closes.
    EXPECT_TRUE(M_GameData::isAlreadyShowWeekly);
    Seconds(1.0f);
    EXPECT_FALSE(m.isGoingNextLevel);
    engine::Destroy(weekly->gameObject()); // gone without its close
    Seconds(0.1f);
    MonthlyActivityCalendarManager* calendar = Find<MonthlyActivityCalendarManager>();
    ASSERT_NE(calendar, nullptr) << "the calendar is on the way";
    // isGoingNextLevel stays false at every stage until the last pop-up has gone, so the marker
    // cannot move beneath an open one.
    EXPECT_FALSE(m.isGoingNextLevel) << "the chain waits for the calendar";
    Seconds(1.0f);
    calendar->CloseButtonClick();
    Seconds(0.1f);
    EXPECT_TRUE(m.isGoingNextLevel) << "the chain's last step: the marker steps to level 55";
    EXPECT_EQ(Offers(), 0) << "offers were shown: no daily VIP offer";
}

} // namespace
