// The stock family: gold, unlimited lives, boosters, free booster time, pre-level items and
// reward packs.
#include "support/PlatformSeen.h"
#include "tests/foundation/saved/saved_fixture.h"

#include "foundation/enums/PackType.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "map/HeadInMap.h"

namespace {

class StockTest : public SavedStateTest {
protected:
    // Opens a window of exactly this length from the current clock. The clear has to come first,
    // because setting a time adds to what is left of an earlier window.
    static void Unlimited(int secondsLeft) {
        M_GameData::ClearUnlimitedLivesTime();
        M_GameData::SetUnlimitedLivesTimeStamp(secondsLeft, ResourceItemType::Test);
    }
};

TEST_F(StockTest, FreshInstallOwnsTwoOfEachAndAFullSetOfHearts) {
    for (M_Tool_Type kind : {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom, M_Tool_Type::MagicCap,
                             M_Tool_Type::ExchangeItems, M_Tool_Type::ResetAllItems})
        EXPECT_EQ(M_GameData::getToolCount(kind), 2) << EnumName(kind);
    // Pre-level slots are numbered from 1 to 4, not from 0.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(M_GameData::GetPreItem(slot), 2) << slot;
    EXPECT_EQ(M_GameData::GetPlayerGold(), 0);
    EXPECT_EQ(M_GameData::getHeart(), 5);
    EXPECT_FALSE(M_GameData::IsLifeUnlimited());
    EXPECT_EQ(M_GameData::GetLifeUnlimitedTime(), std::nullopt);
    // No heart count has been set in this test, so the reading follows the VIP state and the full
    // set grows from 5 to 7.
    engine::Prefs::SetInt("VIPState", 2);
    EXPECT_EQ(M_GameData::getHeart(), 7);
}

TEST_F(StockTest, GoldLivesInTheObscuredStoreWithNoFloor) {
    M_GameData::AddPlayerGold(500, ResourceItemType::IAP);
    M_GameData::AddPlayerGold(-800, UseResourceType::BuyHeart);
    // 500 - 800 = -300: spending is not refused or stopped at 0 when the gold runs short.
    EXPECT_EQ(M_GameData::GetPlayerGold(), -300);
    EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_PlayerGold")) << "gold in the clear";
    EXPECT_TRUE(engine::ObscuredPrefs::HasKey("Dazev3_PlayerGold"));
    // The task counter takes the amount spent as a positive number, and the 500 gained earlier
    // does not reduce it.
    EXPECT_EQ(ZQ_TaskManager::GetInstance().TaskData_DataChange[ZQ_TaskDataType::UseCoins], 800);
    // Adding 1000 to this gives 2147484000, which is 353 above the largest 32-bit int, so the sum
    // has to be held at 2147483647.
    M_GameData::SetPlayerGold(2147483000);
    M_GameData::AddPlayerGold(1000, ResourceItemType::IAP); // stops at the end of the range
    EXPECT_EQ(M_GameData::GetPlayerGold(), 2147483647);
}

TEST_F(StockTest, UnlimitedLivesAddToWhatIsLeftAndRestartNow) {
    Unlimited(3600);
    At(3000); // 600 s left
    M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::Activity);
    // 600 + 3600 = 4200. The stored length equals the time left because the window now starts at
    // the present clock, not at T0.
    EXPECT_EQ(M_GameData::GetUnlimitedLivesTime(), 4200);
    EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 4200);
    // 200 days are 17280000 s, twice the cap of 8640000. The helper clears first, so none of the
    // 4200 s is carried over.
    Unlimited(200 * 86400);
    EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 8640000); // at most 100 days
}

TEST_F(StockTest, UnlimitedLivesTimeText) {
    struct Case {
        int left;
        const char* text;
    };
    // 3725 s is 1 h, 2 min and 5 s. Hours are not turned into days, so they may run to three
    // digits, while each part is padded to at least two.
    for (const Case c : {Case{3725, "01:02:05"}, Case{9 * 3600 + 5 * 60 + 3, "09:05:03"},
                         Case{123 * 3600 + 59, "123:00:59"}}) {
        Unlimited(c.left);
        EXPECT_EQ(M_GameData::GetLifeUnlimitedTime(), std::optional<std::string>(c.text));
    }
}

TEST_F(StockTest, TheFirstReaderAfterTheEndRefillsTheHeartsOnce) {
    // Each reader in turn finds the window over first.
    for (int reader = 0; reader < 3; ++reader) {
        // The clock does not move between setting and reading a window, and the trace names the
        // reader that came first when a check fails.
        SCOPED_TRACE(reader);
        Unlimited(600);
        // Put below the full set so that the refill to 5 can be seen.
        M_GameData::setHeart(1);
        At(601);
        if (reader == 0) {
            EXPECT_FALSE(M_GameData::IsLifeUnlimited());
        } else if (reader == 1) {
            EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 0);
        } else {
            EXPECT_EQ(M_GameData::GetLifeUnlimitedTime(), std::nullopt);
        }
        EXPECT_EQ(M_GameData::getHeart(), 5);
        // Both keys go with the refill. That makes it happen once: the next reader finds no ended
        // window to act on.
        EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_UnlimitedLivesTimeStamp"));
        EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_UnlimitedLivesTimeInSeconds"));
        M_GameData::setHeart(2); // later readers leave the hearts alone
        EXPECT_FALSE(M_GameData::IsLifeUnlimited());
        EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), 0);
        EXPECT_EQ(M_GameData::getHeart(), 2);
        // The next round's window must start at T0 again. Left at 601, it would run to 1201 and
        // At(601) would find it still open.
        At(0);
    }
}

TEST_F(StockTest, BoostersStopAtZeroAndReportTheirUse) {
    M_GameData::ResetTool(M_Tool_Type::ExchangeItems, 0);
    // Using a booster that has run out changes no count and sends neither a design nor a resource
    // event.
    M_GameData::UseTool(M_Tool_Type::ExchangeItems);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::ExchangeItems), 0);
    EXPECT_EQ(DesignEvents(), 0);
    EXPECT_EQ(Sent("resource"), 0);

    M_GameData::UseTool(M_Tool_Type::Hammer);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 1);
    EXPECT_EQ(DesignEvents("Tool_Hammer"), 1);
    ASSERT_EQ(Sent("resource"), 1);
    // The resource record has to be the last one in the sink. Its fields are the direction, the
    // item, the amount, the cause and the level, here the default level 1.
    EXPECT_EQ(AnalyticsSink::events().back().fields,
              (std::vector<std::string>{"sink", "Hammer", "1", "UseTool", "stage0:level_1"}));
    M_GameData::AddTool(M_Tool_Type::MagicCap, 3, ResourceItemType::Task);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 5);
    // Gains are reported as well: one record from the hammer used and one from the 2 + 3 = 5 caps.
    EXPECT_EQ(Sent("resource"), 2);
}

TEST_F(StockTest, BoosterSlotsUnlockByTheLevelPlayed) {
    struct Case {
        int saved, played, newest, expected;
    };
    // Each row gives the saved slots, the level played, the newest level and the slots expected.
    // Level 16 lifts 0 straight to 5, without the steps between.
    const Case cases[] = {
        {0, 7, 7, 1},   {1, 8, 8, 2},   {2, 10, 10, 3},
        {3, 11, 11, 4}, {0, 16, 16, 5}, {1, 9, 9, 1}, // no rule for level 9
        {3, 7, 7, 3},                                 // never lowered
        {2, 3, 17, 5},                                // from level 17 on every slot is open
    };
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.played) + " from " + std::to_string(c.saved));
        M_GameData::setToolUnlockNum(c.saved);
        M_GameData::setMapLevel(c.played);
        // Written straight to its key because setLastLevel refuses to go down, and these rows fall
        // from 16 to 9 and 7.
        engine::Prefs::SetInt("Dazev3_LastLevel", c.newest);
        EXPECT_EQ(M_GameData::getToolUnlockNum(), c.expected);
    }
}

TEST_F(StockTest, BoosterSlotsCatchUpWithTheNewestLevelAtStart) {
    struct Case {
        int saved, newest, expected;
    };
    // A slot counts here once the newest level has passed its unlock level: newest 12 has passed
    // 7, 8, 10 and 11, which makes 4, while newest 7 has not yet passed 7 and stays at 0.
    for (const Case c : {Case{0, 12, 4}, Case{0, 8, 1}, Case{1, 9, 2}, Case{2, 11, 3},
                         Case{0, 17, 5}, Case{4, 30, 5}, Case{0, 7, 0}}) {
        SCOPED_TRACE(std::to_string(c.saved) + " at " + std::to_string(c.newest));
        M_GameData::setToolUnlockNum(c.saved);
        engine::Prefs::SetInt("Dazev3_LastLevel", c.newest);
        M_GameData::CheckUnlockTools();
        // Read from the key, because getToolUnlockNum can raise the number itself and would hide
        // what CheckUnlockTools stored.
        EXPECT_EQ(engine::Prefs::GetInt("Dazev3_Tools_UnclockNum", 0), c.expected);
    }
}

TEST_F(StockTest, FreeBoosterTimeIsCappedAtSixHoursAndExpires) {
    M_GameData::SetToolFreeTimeStamp(M_Tool_Type::Hammer, 4 * 3600);
    At(3600);
    M_GameData::SetToolFreeTimeStamp(M_Tool_Type::Hammer, 4 * 3600); // 3 h left + 4 h
    // 10800 + 14400 = 25200 s, cut to 21600. As with unlimited lives, the new window starts at the
    // present clock.
    EXPECT_EQ(M_GameData::GetToolFreeTime(M_Tool_Type::Hammer), 21600);
    EXPECT_EQ(M_GameData::GetToolFreeTimeLeft(M_Tool_Type::Hammer), 21600);
    // Free time is kept per booster, so the hammer's window gives the broom nothing.
    EXPECT_EQ(M_GameData::GetToolFreeTimeLeft(M_Tool_Type::FlyBroom), 0);
    // Exactly the end of the window, which already counts as over.
    At(3600 + 21600);
    EXPECT_EQ(M_GameData::GetToolFreeTimeLeft(M_Tool_Type::Hammer), 0);
    EXPECT_EQ(M_GameData::GetToolFreeTimeStamp(M_Tool_Type::Hammer), "");
}

TEST_F(StockTest, PreLevelItems) {
    struct Case {
        int newest, unlocked;
    };
    // The order of the rows matters: the last one drops the newest level to 8 and must keep the 4
    // reached at 24.
    for (const Case c :
         {Case{5, 0}, Case{6, 1}, Case{13, 2}, Case{20, 3}, Case{24, 4}, Case{8, 4}}) {
        engine::Prefs::SetInt("Dazev3_LastLevel", c.newest);
        M_GameData::CheckPreitem(); // only rises
        EXPECT_EQ(M_GameData::GetPreItemUnlock(), c.unlocked) << c.newest;
    }
    M_GameData::AddPreItem(5, 3); // no such slot
    EXPECT_FALSE(engine::Prefs::HasKey("Dazev3_PreItem5"));
    M_GameData::AddPreItem(2, 3);
    EXPECT_EQ(M_GameData::GetPreItem(2), 5);
}

TEST_F(StockTest, PackRewardsAreGrantedInOrder) {
    M_GameData::setHeart(3);
    // The lollipops land on the hammer, 2 + 2 = 4, and the single heart makes 3 + 1 = 4. The Step
    // entry in between does not keep the gold after it from being granted.
    M_GameData::GetGiftInPackReward({{ActivityRewardType::Lollipop, 2},
                                     {ActivityRewardType::Heart, 1},
                                     {ActivityRewardType::FreeHeart, 1},
                                     {ActivityRewardType::Step, 9},
                                     {ActivityRewardType::Gold, 40}},
                                    PackType::Default, false);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), 4);
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::GetUnlimitedLivesTime(), 3600); // a FreeHeart of 1 is an hour
    EXPECT_EQ(M_GameData::GetPlayerGold(), 40) << "no map top bar: the gold is still booked";

    // Cleared so that the next grant is measured alone and not added to the hour above.
    M_GameData::ClearUnlimitedLivesTime();
    // The pack type sets the unit of FreeHeart: here 30 means minutes, 30 * 60 = 1800 s, where the
    // default pack counted hours.
    M_GameData::GetGiftInPackReward({{ActivityRewardType::FreeHeart, 30}}, PackType::LuckyEggs,
                                    false);
    EXPECT_EQ(M_GameData::GetUnlimitedLivesTime(), 1800); // 30 minutes

    engine::GameObject& bar = engine::GameObject::Create("UIHead");
    HeadInMap& head = bar.AddComponent<HeadInMap>();
    M_GameData::GetGiftInPackReward({{ActivityRewardType::Gold, 60}}, PackType::Default, true);
    (void)head;
    // 40 + 60 = 100, so with the top bar present the gold is booked once, not a second time by the
    // bar.
    EXPECT_EQ(M_GameData::GetPlayerGold(), 100);
    EXPECT_EQ(AnalyticsSink::Of("resource").back().fields.at(3), "Activity"); // bonus id 7

    engine::Debug::Capture log;
    // An empty reward list is reported as an error in the log.
    M_GameData::GetGiftInPackReward({}, PackType::Default, false);
    EXPECT_TRUE(log.ContainsError("no pop pack!"));
}

} // namespace
