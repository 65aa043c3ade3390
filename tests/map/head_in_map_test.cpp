// The map's top bar over saved-state fixtures: the lives area and its countdowns, the gold
// fly-in, and the buttons that open the shop and the lives pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "foundation/enums/ResourceType.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// Opens the top bar over chosen hearts, gold and unlimited time, and checks its texts, its buttons
// and the flight of added gold. Saved values reach the bar when it opens or when checkTime runs,
// so the tests write them first and then do one or the other. Some tests call SetUp and TearDown
// themselves to start again from a clean state, so both must bear being run more than once per
// test.
class TopBar : public ::testing::Test {
protected:
    HeadInMap* head = nullptr;
    // No hearts are set here, and a fresh state counts as full hearts. The 500 gold is the base
    // that the gold checks add to.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(6);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        M_GameData::SetPlayerGold(500);
    }
    void TearDown() override { engine::Engine::Reset(); }
    void Open() {
        engine::GameObject& root = engine::GameObject::Create("UIHead");
        HeadInMap::Build(root);
        head = root.GetComponent<HeadInMap>();
        Frames(1);
    }
    // The stamp is set to the present so that no time has passed yet against the countdown. A bar
    // already open shows the change only after checkTime.
    static void Hearts(int n, int secondsToNext) {
        M_GameData::setHeart(n);
        M_GameData::setTimer(secondsToNext);
        M_GameData::SetTimeStamp(M_GameData::GetHeartStampNow());
    }
};

TEST_F(TopBar, LivesArea) {
    // Above the cap: a countdown and the add sign.
    Hearts(6, 900);
    Open();
    EXPECT_TRUE(head->m_Timer->gameObject().activeSelf());
    EXPECT_TRUE(head->AddHeart_Image->activeSelf());
    EXPECT_EQ(head->m_heart->text, "6");
    // The redraw writes minutes and seconds without padding; each frame pads below 10 minutes.
    EXPECT_EQ(HeadInMap::TimerText(1805), "30:5");
    EXPECT_EQ(HeadInMap::CountdownText(545), "09:05");
    EXPECT_EQ(HeadInMap::CountdownText(1805), "30:05");
    // One frame later slightly less than 546 seconds remain, shown as 545: 9 minutes and 5
    // seconds.
    Hearts(2, 546);
    head->checkTime();
    Frames(1);
    EXPECT_EQ(head->m_Timer->text, "09:05");
    TearDown();

    SetUp();
    Open();
    EXPECT_FALSE(head->m_Timer->gameObject().activeSelf()) << "full hearts";
    EXPECT_TRUE(head->_timerFullTxt->gameObject().activeSelf());
    EXPECT_FALSE(head->AddHeart_Image->activeSelf());
    TearDown();

    SetUp();
    // 360000 seconds are 100 hours, which shows that hours run on past 24 instead of turning into
    // days.
    M_GameData::SetUnlimitedLivesTimeStamp(360000, ResourceItemType::IAP);
    Open();
    EXPECT_EQ(head->m_Timer->text, "100:00:00");
    EXPECT_TRUE(head->isLifeUnlimited);
    EXPECT_TRUE(head->LifeUnlimitedImage->activeSelf());
    EXPECT_FALSE(head->m_heart->gameObject().activeSelf());
    EXPECT_EQ(head->TimeUnit, 2);
}

TEST_F(TopBar, Buttons) {
    Hearts(2, 900);
    Open();
    head->OnButtonClick(head->AddGold.get());
    EXPECT_EQ(head->shopOpened, 1);
    head->OnButtonClick(head->AddHeart.get());
    EXPECT_EQ(head->getMoreOpened, 1);
    // Unlimited lives: the heart button only plays the click.
    M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
    // Saving the unlimited time is not enough by itself; checkTime brings it into the open bar
    // before the tap.
    head->checkTime();
    head->OnButtonClick(head->AddHeart.get());
    EXPECT_EQ(head->getMoreOpened, 1);
    // While the marker steps to a new level nothing opens; the saved flag alone (a door opened
    // on an earlier visit) does not hold the buttons.
    engine::GameObject& map = engine::GameObject::Create("MapsManager");
    MapsManager& maps = map.AddComponent<MapsManager>();
    MapsManager::_inst = &maps;
    maps.isGoingNextLevel = true;
    // Unlimited lives are cleared and hearts lowered again, so the heart button would open its
    // pop-up if the marker's step did not hold it.
    M_GameData::ClearUnlimitedLivesTime();
    Hearts(2, 900);
    head->checkTime();
    // The template is registered before the blocked taps, so an empty opened list is due to the
    // step and not to a missing pop-up.
    engine::Resources::RegisterTemplate(HeadInMap::kSpecialOffer, [](engine::GameObject&) {});
    head->OnButtonClick(head->AddGold.get());
    head->OnButtonClick(head->AddHeart.get());
    head->OnButtonClick(head->SpecialOfferButton.get());
    EXPECT_EQ(head->shopOpened, 1);
    EXPECT_EQ(head->getMoreOpened, 1);
    EXPECT_TRUE(head->opened.empty());
    maps.isGoingNextLevel = false;
    head->OnButtonClick(head->SpecialOfferButton.get());
    EXPECT_EQ(head->opened, std::vector<std::string>{HeadInMap::kSpecialOffer});
    M_GameData::setIsOpenNewLevel(true);
    head->OnButtonClick(head->AddGold.get());
    EXPECT_EQ(head->shopOpened, 2);
}

TEST_F(TopBar, GoldFly) {
    struct Case {
        int total, coins, each, first;
    };
    // The total is split evenly over the coins and the first takes what is left over: 51 over 10
    // coins is 5 each with 1 remaining, so the first brings 6. A total of 0 still flies 5 coins,
    // each worth nothing.
    for (const Case c :
         {Case{50, 5, 10, 10}, Case{51, 10, 5, 6}, Case{0, 5, 0, 0}, Case{120, 10, 12, 12}}) {
        SCOPED_TRACE(c.total);
        SetUp();
        Open();
        std::vector<int> shown;
        int calls = 0;
        int last = 500;
        // The callback runs as each coin lands, after the text has changed, so the difference from
        // the last reading is that coin's worth. It captures locals by reference, which works
        // because the frames are played before this round ends.
        head->AddGoldFly(c.total, ResourceItemType::Activity, 7, [&] {
            ++calls;
            const int now = std::stoi(head->m_Gold->text);
            shown.push_back(now - last);
            last = now;
        });
        EXPECT_EQ(M_GameData::GetPlayerGold(), 500 + c.total) << "saved before any coin flies";
        // The text stays behind the saved gold until coins land.
        EXPECT_EQ(head->m_Gold->text, "500");
        Frames(60 * 3);
        EXPECT_EQ(calls, c.coins);
        // This stops the test if a landing is missing, before the first entry is read.
        ASSERT_EQ(static_cast<int>(shown.size()), c.coins);
        EXPECT_EQ(shown[0], c.first) << "the first to land carries the remainder";
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], c.each);
        EXPECT_EQ(head->m_Gold->text, std::to_string(500 + c.total));
        TearDown();
    }
}

} // namespace
