// The top bar's column of buttons over saved-state fixtures: the piggy bank's bar, pulse,
// punch, unlock flight and removal; the novice, weekly and skin-sale offers with their
// countdowns and exits; free coins; the calendar's glow; the pop-ups the taps open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/MapGuides.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "support/Frames.h"

using testkit::Frames;
using testkit::Seconds;

namespace {

// Builds the real top bar from saved state, then drives its methods and the engine clock to check
// what each button shows and when it leaves. SetUp puts tuning values, saved data, random state
// and date into a known state; a test adjusts the saved values, calls Open, and reads the bar
// through head. Animations and delays are checked by playing time to just before and just after
// the expected moment, so the order of the Seconds calls is part of each check. Pop-ups are not
// looked at themselves: the bar notes each path it opens in its opened list, and the tests count
// entries there.
class TopBarButtons : public ::testing::Test {
protected:
    HeadInMap* head = nullptr;
    // The order matters: Prefs goes in memory before Level writes to it, and the tuning values are
    // set after ClearCache so that clearing does not take them along. Level 30 lies above both the
    // piggy bank's 20 and the free coins' 10, so a test that wants either hidden has to lower the
    // level itself.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        Activity_Config::Inst().SetGroups({});
        engine::Random::InitState(6);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        Vals::Inst()._goldenPigLevel = 20;
        Vals::Inst().goldenPigTotalAmount = 1000;
        Vals::Inst()._goldAdsStartLevel = 10;
        Vals::Inst()._goldAdsDelayTimeInMin = 10;
        Level(30);
        PoolMaster::RegisterEffectTemplates();
        // A stand-in pop-up at each offer's template path.
        for (const char* path :
             {HeadInMap::kGoldenPigCanvas, HeadInMap::kNoviceCanvas, HeadInMap::kWeeklyCanvas,
              HeadInMap::kSkinSaleSummerCanvas, HeadInMap::kFreeCoin, HeadInMap::kSpecialOffer})
            engine::Resources::RegisterTemplate(path, [](engine::GameObject&) {});
    }
    // The task manager and the activity config are singletons that outlive the engine's objects. A
    // pending coin flight left in the first would change the piggy bank's text in the next test
    // that opens a bar.
    void TearDown() override {
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        Activity_Config::ResetInstance();
        Vals::ClearCache();
        engine::Engine::Reset();
    }
    // Call this before Open, because the tests expect a bar to show the offers for the level saved
    // when it was built.
    static void Level(int last) { engine::Prefs::SetInt(M_Functions::LastLevel, last); }
    // Each call builds another bar and points head at it. A test that opens twice destroys the
    // earlier bar first. The single frame gives the new bar its first update before anything is
    // read.
    void Open() {
        engine::GameObject& root = engine::GameObject::Create("UIHead");
        HeadInMap::Build(root);
        head = root.GetComponent<HeadInMap>();
        Frames(1);
    }
    // The search includes inactive children, so the text is found even when part of the button is
    // hidden.
    std::string PigText() const {
        return head->_goldPig->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponentInChildren<engine::Text>(true)
            ->text;
    }
    // Reads the drawn width of the fill, not the coin count behind it. The cast relies on the
    // child named fill being a RectTransform.
    float PigWidth() const {
        auto* fill = head->_goldPig->transform().GetChild(0)->Find("fill");
        return static_cast<engine::RectTransform&>(*fill).sizeDelta.x;
    }
    // Counts repeats instead of testing for presence, so a test can tell a tap that was held back
    // from one that opened the pop-up again.
    int Opened(const std::string& path) const {
        int n = 0;
        for (const std::string& p : head->opened)
            n += p == path;
        return n;
    }
};

TEST_F(TopBarButtons, ThePiggyBankBarShowsItsCoins) {
    struct Case {
        int coins;
        const char* text;
        float width;
    };
    // Zero coins leave the fill empty, while any other count starts from a width of 40 and adds up
    // to 200 in proportion: 1 of 1000 gives 40 + 0.2 = 40.2, and 500 gives 40 + 100 = 140. At 1000
    // the width reaches 240 and the text changes to FULL; 1400 shows the same, so the surplus
    // neither widens the bar nor appears as a number.
    for (const Case c : {Case{0, "0/1000", 0}, Case{1, "1/1000", 40.2f}, Case{500, "500/1000", 140},
                         Case{1000, "FULL", 240}, Case{1400, "FULL", 240}}) {
        SCOPED_TRACE(c.coins);
        M_GameData::SetGoldenPigCoinNum(c.coins);
        Open();
        EXPECT_TRUE(head->_goldPig->activeInHierarchy());
        EXPECT_EQ(PigText(), c.text);
        EXPECT_NEAR(PigWidth(), c.width, 0.01f);
        // The frame after Destroy lets the old bar go before the next case builds its own.
        engine::Destroy(&head->gameObject());
        Frames(1);
    }
    // A win's coins still to fly in: the bar shows the count before the win, never "FULL".
    auto pending = std::make_shared<AddFlyProcessData>();
    pending->_zq_FlyItemType = ZQ_FlyItemType::GoldPig;
    // The saved count is already 1100, which would read FULL on its own. The pending flight's
    // start count of 1000 takes its place, giving 1000/1000 at the full width of 240.
    pending->_startCount = 1000;
    ZQ_TaskManager::GetInstance().AddAddFlyProcessData(pending);
    M_GameData::SetGoldenPigCoinNum(1100);
    Open();
    EXPECT_EQ(PigText(), "1000/1000");
    EXPECT_NEAR(PigWidth(), 240, 0.01f);
}

TEST_F(TopBarButtons, ThePiggyBankShowsFromItsLevelUntilBoughtThisWeek) {
    Level(19);
    Open();
    // Below its level the whole slot around the pig is switched off, so the parent is checked here
    // and not the pig.
    EXPECT_FALSE(head->_goldPig->transform().parent()->gameObject().activeSelf());
    engine::Destroy(&head->gameObject());
    Frames(1);
    Level(20);
    // Level 20 is just enough for the piggy bank, which leaves this week's purchase as the reason
    // it stays hidden.
    M_GameData::IsAlreadyBuyGoldenPigWeekly(1);
    Open();
    EXPECT_FALSE(head->_goldPig->activeInHierarchy());
}

TEST_F(TopBarButtons, ThePigPulsesIsPunchedByTheFlyInAndGoesWhenBought) {
    Open();
    engine::GameObject& pig = *head->_goldPig;
    Seconds(1.5f);
    // The resting pulse moves between 1 and 1.03, so a scale above 1 shows it is running and the
    // upper limit tells it apart from the much larger punch.
    const float pulsing = pig.transform().localScale.x;
    EXPECT_GT(pulsing, 1.0f);
    EXPECT_LE(pulsing, 1.03f);
    head->FlyGoldPig(engine::AnimationCurve::Linear(0, 0, 1, 1));
    // Just before the end of the first second the punch is near its peak, above 1.25; a tenth of a
    // second later the scale is back within the pulse's range.
    Seconds(0.98f);
    EXPECT_GT(pig.transform().localScale.x, 1.25f);
    Seconds(0.1f);
    EXPECT_LE(pig.transform().localScale.x, 1.03f) << "back to 1 and pulsing";
    // Bought: half a second later it shrinks away, then its slot hides.
    engine::Ref<engine::GameObject> ref(&pig);
    // The slot is taken while the pig still exists, since it is reached through the pig and has to
    // be checked after the pig is destroyed.
    engine::GameObject& slot = pig.transform().parent()->gameObject();
    head->DestroyGoldenPigBtn(0.5f);
    // At 0.4 s the delay of 0.5 s is still running. By 1.1 s in all the shrink has ended too, the
    // slot is off and the weak reference to the pig has gone empty.
    Seconds(0.4f);
    EXPECT_TRUE(slot.activeSelf());
    Seconds(0.7f);
    EXPECT_FALSE(slot.activeSelf());
    EXPECT_FALSE(ref);
}

TEST_F(TopBarButtons, ThePigsUnlockFlightShowsTheButtonAndOpensTheBank) {
    Level(20);
    // The unlock needs a level that was just opened and equals the piggy bank's own level; with
    // these saved, the bar flags the button as new and keeps the pig hidden for the flight.
    M_GameData::setIsOpenNewLevel(true);
    M_GameData::SetGoldenPigCoinNum(0);
    Open();
    EXPECT_TRUE(head->m_bNewShowGoldenPigBtn);
    EXPECT_FALSE(head->_goldPig->activeSelf()) << "hidden until its icon has flown in";
    engine::GameObject& icon = engine::GameObject::Create("PigIcon");
    icon.AddComponent<engine::Image>();
    icon.transform().SetPosition(engine::Vector3{0, -300, 0});
    engine::Ref<engine::GameObject> flown(&icon);
    head->UnlockGoldPig(&icon);
    // During the flight the slot is on but the pig inside it is still off. By 0.85 s the icon has
    // landed and been destroyed, and the landing shows the pig, clears the flag and opens the
    // bank.
    Seconds(0.5f);
    EXPECT_TRUE(head->_goldPig->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(head->_goldPig->activeSelf());
    Seconds(0.35f);
    EXPECT_FALSE(flown);
    EXPECT_TRUE(head->_goldPig->activeSelf());
    EXPECT_FALSE(head->m_bNewShowGoldenPigBtn);
    EXPECT_EQ(Opened(HeadInMap::kGoldenPigCanvas), 1) << "the bank opens by itself";
    Seconds(0.52f);
    EXPECT_NEAR(head->_goldPig->transform().localScale.x, 1.0f, 0.01f) << "popped in";
    Seconds(1.5f);
    EXPECT_GE(head->_goldPig->transform().localScale.x, 1.0f) << "then pulsing";
}

TEST_F(TopBarButtons, NoviceOrWeeklyPackAndTheSkinSaleCountDownAndLeave) {
    // A new player past level 25: the novice pack, never the weekly one with it.
    engine::Prefs::SetInt("IsNewPlayerForNovice", 1);
    Level(60);
    Open();
    EXPECT_TRUE(head->noviceButton->activeSelf());
    EXPECT_FALSE(head->weeklyButton->activeSelf());
    EXPECT_EQ(head->noviceTimeText->text.rfind("2 ", 0), 0u) << "two days show as days";
    // Its time is up: the button shrinks away and stays hidden.
    engine::Clock::Set(engine::Clock::Now() + 48 * 3600 - 5);
    Seconds(1.1f);
    EXPECT_EQ(head->noviceTimeText->text.rfind("00:0", 0), 0u) << head->noviceTimeText->text;
    // The text empties first and the button shrinks after it, which is why the hidden state is
    // checked only 0.6 s later.
    Seconds(5.0f);
    EXPECT_EQ(head->noviceTimeText->text, "");
    Seconds(0.6f);
    EXPECT_FALSE(head->noviceButton->activeSelf());
    engine::Destroy(&head->gameObject());
    Frames(1);
    // An older player past level 50: the weekly pack.
    engine::Prefs::SetInt("IsNewPlayerForNovice", 2);
    Open();
    EXPECT_FALSE(head->noviceButton->activeSelf());
    EXPECT_TRUE(head->weeklyButton->activeSelf());
    // Bought: it goes half a second later and is not offered again.
    M_GameData::IsAlreadyBuyWeekly(1);
    head->DisappearWeeklyBtn(0.5f);
    Seconds(0.4f);
    EXPECT_TRUE(head->weeklyButton->activeSelf());
    Seconds(0.7f);
    EXPECT_FALSE(head->weeklyButton->activeSelf());
}

TEST_F(TopBarButtons, FreeCoinsShowTheirCountdownOrTheRedPoint) {
    // Level 9 is one short of the free coins' start level of 10.
    Level(9);
    Open();
    EXPECT_FALSE(head->GoldAdsButton->activeSelf());
    engine::Destroy(&head->gameObject());
    Frames(1);
    Level(12);
    Open();
    EXPECT_TRUE(head->GoldAdsButton->activeSelf());
    ASSERT_TRUE(M_GameData::IsGoldAdsReady());
    EXPECT_FALSE(head->goldAdsTimeGo->activeSelf());
    // A video was just watched: the countdown runs, and at its end the red point shows.
    M_GameData::IsGoldAdsReady(false);
    head->UpdateGoldAdsTime();
    EXPECT_TRUE(head->goldAdsTimeGo->activeSelf());
    EXPECT_FALSE(head->AdsRedPoint->activeSelf());
    EXPECT_FALSE(head->goldAdsTimeText->text.empty());
    // The clock jumps over the whole wait, but the button changes only as frames play, so a little
    // over a second follows.
    engine::Clock::Set(engine::Clock::Now() + 10 * 60);
    Seconds(1.1f);
    EXPECT_FALSE(head->goldAdsTimeGo->activeSelf());
    EXPECT_TRUE(head->AdsRedPoint->activeSelf());
}

TEST_F(TopBarButtons, TapsOpenTheirPopupsOncePerGuard) {
    engine::Prefs::SetInt("IsNewPlayerForNovice", 1);
    Open();
    head->ClickNoviceButton();
    head->ClickNoviceButton();
    EXPECT_EQ(Opened(HeadInMap::kNoviceCanvas), 1) << "the tap guard holds for a second";
    Seconds(1.1f);
    // The guard belongs to each button: right after this third tap the three other buttons still
    // open their own pop-ups.
    head->ClickNoviceButton();
    EXPECT_EQ(Opened(HeadInMap::kNoviceCanvas), 2);
    head->GoldAdsClick();
    head->ClickSkinSaleSummerButton();
    head->ClickWeeklyButton();
    EXPECT_EQ(Opened(HeadInMap::kFreeCoin), 1);
    EXPECT_EQ(Opened(HeadInMap::kSkinSaleSummerCanvas), 1);
    EXPECT_EQ(Opened(HeadInMap::kWeeklyCanvas), 1);
    // The piggy bank and the special offer have no guard.
    head->ClickGoldenPigBtn();
    head->ClickGoldenPigBtn();
    head->ClickSpecialOfferButton();
    head->ClickSpecialOfferButton();
    EXPECT_EQ(Opened(HeadInMap::kGoldenPigCanvas), 2);
    EXPECT_EQ(Opened(HeadInMap::kSpecialOffer), 2);
}

TEST_F(TopBarButtons, TheCalendarGlowsWhileAPrizeWaits) {
    Open();
    // No activity shown this month (n = 0): a prize is claimable, so the glow comes 0.5 s later.
    head->CheckShowMonthlyActivityEffect();
    // The call only starts the wait, so there is no glow yet in the same frame.
    EXPECT_FALSE(head->m_kMonthlyEffect);
    Seconds(0.6f);
    ASSERT_TRUE(head->m_kMonthlyEffect);
    // The address is kept to show that a second check leaves the existing glow in place instead of
    // replacing it.
    engine::Transform* glow = head->m_kMonthlyEffect.get();
    head->CheckShowMonthlyActivityEffect();
    Seconds(0.6f);
    EXPECT_EQ(head->m_kMonthlyEffect.get(), glow) << "one glow";
    // A tap opens the calendar and takes the glow away.
    head->ClickMonthlyActivityCalendarBtn();
    EXPECT_FALSE(head->m_kMonthlyEffect);
    EXPECT_EQ(Opened("MonthlyActivityCalendar"), 1);
    // Both prizes taken: no glow.
    M_GameData::SetMonthlyActivityPrize(1);
    // Prizes 1 and 2 both have to be taken; the same check that lit the glow earlier then brings
    // none.
    M_GameData::SetMonthlyActivityPrize(2);
    head->CheckShowMonthlyActivityEffect();
    Seconds(0.6f);
    EXPECT_FALSE(head->m_kMonthlyEffect);
}

TEST_F(TopBarButtons, TheCalendarsUnlockFlightShowsTheButtonAndOpensIt) {
    Open();
    engine::GameObject& map = engine::GameObject::Create("MapsManager");
    // No map scene is loaded here, so the test puts a bare map manager in the singleton's place.
    MapsManager::_inst = &map.AddComponent<MapsManager>();
    // The flag and the hidden button are set by hand to give the state an unlock starts from.
    head->m_bNewMonthlyActivityCalendarBtn = true;
    head->MonthlyActivityCalendarBtn->SetActive(false);
    engine::GameObject& icon = engine::GameObject::Create("CalendarIcon");
    icon.AddComponent<engine::Image>();
    head->UnlockMonthlyActivityCalendar(&icon);
    Seconds(0.5f);
    EXPECT_FALSE(head->MonthlyActivityCalendarBtn->activeSelf());
    Seconds(0.35f);
    EXPECT_TRUE(head->MonthlyActivityCalendarBtn->activeSelf());
    EXPECT_FALSE(head->m_bNewMonthlyActivityCalendarBtn);
    EXPECT_EQ(Opened("MonthlyActivityCalendar"), 1);
    // The first-open mark is still unset when the calendar opens, and is set by the time the
    // dialog has appeared.
    EXPECT_FALSE(M_GameData::bFirstOpenMontlyUI);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<GuideManager_FirstDialog>(), nullptr);
    Seconds(1.3f);
    EXPECT_TRUE(M_GameData::bFirstOpenMontlyUI);
    // 1.2 s later the first dialog greets the calendar in its calendar variant.
    auto* dialog = engine::GameObject::FindObjectOfType<GuideManager_FirstDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isMonthlyFirst);
}

} // namespace
