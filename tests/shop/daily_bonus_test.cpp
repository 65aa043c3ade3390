// The daily bonus: the board's draws and boxes, the claim granted at the press, the video's
// repeat, the seventh day's three prizes, VIP extras and when the board is due.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "support/PlatformSeen.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/DailyBonus.h"
#include "shop/PopupBonus.h"
#include "support/Frames.h"
#include "ui/RewardClaimPopup.h"

using testkit::Seconds;

namespace {

using engine::GameObject;

// Runs the daily bonus from the opening of the board to the saved claim, on an in-memory save with
// a fixed clock and a seeded random source. DailyBonus::Open shows the board, which gives way to a
// PopupBonus holding the drawn prizes. ClaimPrize then writes the prize, the box and the day into
// M_GameData. The callback handed to Open reports the end of the chain with a float, which the
// fixture collects in closes. Frames have to run between the steps, because the reveal, the
// buttons and the tap guard all take time.
class Daily : public ::testing::Test {
protected:
    // The engine, saved values, tuning, random source and clock are shared by the whole process,
    // so a case that skipped this would start from what the one before it left.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        // The fixed seed repeats the same draws on each run, so the check on 3000 weighted draws
        // cannot fail by chance.
        engine::Random::InitState(5);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        PlatformSeen::VideoReady(true);
    }
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        // The seventh-day case turns the video off; this puts it back for whatever runs next.
        PlatformSeen::VideoReady(true);
        engine::Engine::Reset();
    }
    // Opens the board and runs it into its claim pop-up.
    PopupBonus* OpenToClaim() {
        // Reports from an earlier board would spoil the checks on how many times the chain went
        // on.
        closes.clear();
        // The callback holds the fixture, so the board must not outlive it; TearDown resets the
        // engine while the fixture still exists. The tests see 1.0 after the close button or the
        // video, and 2.5 when a claim closes the pop-up by itself.
        DailyBonus::Open([this](float d) { closes.push_back(d); });
        Seconds(3.5f); // the reveal (about 1 s), today's jump, the fade's start
        // The result is null when no pop-up came up in time, so callers assert on it before they
        // read its fields.
        PopupBonus* p = GameObject::FindObjectOfType<PopupBonus>();
        if (p) Seconds(1.5f); // the prizes show
        return p;
    }
    // The cast is unchecked and relies on the prize objects having a RectTransform. The result is
    // compared with the pop-up's Poses, which are positions in the same form.
    static engine::Vector2 SlotAt(PopupBonus& p, int i) {
        return static_cast<engine::RectTransform&>(
                   p.Go_Bonus[static_cast<std::size_t>(i)]->transform())
            .anchoredPosition();
    }
    static int Tool(M_Tool_Type t) { return M_GameData::getToolCount(t); }
    // Holds one entry for each call of the close callback, in order, so its size shows whether the
    // chain went on twice.
    std::vector<float> closes;
};

// PlayerDailyTimes picks the kind of draw: at 1 it is gold, at 2 one hammer, and from 3 on the
// weights in Rates decide.
TEST_F(Daily, ANewPlayersFirstDrawsAreGoldThenALollipopThenByWeight) {
    GameObject& go = GameObject::Create("Board");
    DailyBonus& b = go.AddComponent<DailyBonus>(); // not started: draws only
    const BonusData first = b.GetRandomData();
    EXPECT_EQ(first.Type, BonusType::Gold);
    EXPECT_GE(first.Count, 40);
    EXPECT_LT(first.Count, 80);
    // The default of 1 stands for a player with no saved value, so reading 2 proves that the draw
    // itself saved the step.
    EXPECT_EQ(engine::Prefs::GetInt("PlayerDailyTimes", 1), 2);
    const BonusData second = b.GetRandomData();
    EXPECT_EQ(second.Type, BonusType::Tool_Hammer);
    EXPECT_EQ(second.Count, 1);
    std::set<BonusType> seen;
    for (int i = 0; i < 3000; ++i) {
        const BonusData d = b.GetRandomData();
        seen.insert(d.Type);
        if (d.Type == BonusType::Gold) {
            EXPECT_GE(d.Count, 40);
            EXPECT_LT(d.Count, 80);
        } else {
            EXPECT_EQ(d.Count, 1);
        }
    }
    EXPECT_EQ(engine::Prefs::GetInt("PlayerDailyTimes", 1), 3) << "stays 3";
    // Comparing whole sets checks both directions: a prize that failed to turn up breaks it, and
    // so does one that should not have.
    EXPECT_EQ(seen, (std::set<BonusType>{BonusType::Gold, BonusType::Tool_Hammer,
                                         BonusType::Tool_Broom, BonusType::Tool_Hat}))
        << "the default weights never draw the last two boosters";
    // Every draw yields a prize, whatever the weights.
    b.Rates = {0, 0, 0, 0, 0, 2};
    // With weights 0, 0, 0, 0, 0, 2 the sixth entry holds the whole total, so the draw has to land
    // on it.
    EXPECT_EQ(b.GetRandomData().Type, BonusType::Tool_Mirror);
    // A total of zero leaves nothing to pick by weight, and the draw falls back to gold.
    b.Rates = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(b.GetRandomData().Type, BonusType::Gold);
}

TEST_F(Daily, TheClaimGrantsAtThePressAndTheVideoRepeatsItWithoutAnotherDay) {
    // Read before the board opens, so later checks measure what the claims added and do not depend
    // on the starting gold.
    const int gold = M_GameData::GetPlayerGold();
    PopupBonus* p = OpenToClaim();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<DailyBonus>(), nullptr) << "the board is gone";
    // Asserted because the lines below index the first prize.
    ASSERT_EQ(p->m_bonus.size(), 1u);
    const int prize = p->m_bonus[0].Count;
    EXPECT_EQ(p->m_bonus[0].Type, BonusType::Gold);
    EXPECT_EQ(SlotAt(*p, 0), p->Poses[1]) << "one prize: the middle slot";
    EXPECT_EQ(p->Bonus_Numbers[0]->text, "x" + std::to_string(prize));
    EXPECT_FALSE(p->Button_Ads->activeSelf());
    // False is the plain claim and true asks for the video. With a prize of 50, the plain claim
    // leaves gold + 50 and the finished video gold + 100.
    p->ClaimPrize(false);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + prize) << "granted at the press";
    EXPECT_EQ(M_GameData::GetDailyBonusID(), 1);
    EXPECT_FALSE(M_GameData::CheckFreeTurnReward()) << "claimed today";
    EXPECT_EQ(M_GameData::GetBonusTypes()[0], static_cast<int>(BonusType::Gold));
    EXPECT_NE(GameObject::FindObjectOfType<RewardClaimPopup>(), nullptr);
    Seconds(0.3f);
    EXPECT_TRUE(p->Button_Ads->activeSelf()) << "the video offers it again";
    EXPECT_TRUE(p->Button_Close->activeSelf());
    EXPECT_TRUE(closes.empty()) << "the pop-up stays open";
    Seconds(1.0f); // past the tap guard
    // The guard has run out by now, so what refuses this press is the claim already made. The
    // press still starts the guard again, which is why the video press right after it is ignored.
    p->ClaimPrize(false);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + prize) << "one plain claim";
    p->ClaimPrize(true);
    EXPECT_FALSE(p->isAdsEnd) << "within the tap guard";
    Seconds(1.0f);
    p->ClaimPrize(true);
    // Despite its name, the flag is already true at the accepted press, before the video has been
    // answered.
    EXPECT_TRUE(p->isAdsEnd);
    // A second press while the video is pending must not lead to another grant; the count of 2
    // grants below covers it.
    p->ClaimPrize(true);
    ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideoThenClose());
    Seconds(0.3f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 2 * prize) << "granted at the video's end";
    EXPECT_EQ(M_GameData::GetDailyBonusID(), 1) << "one day a board";
    EXPECT_EQ(p->grants, 2);
    Seconds(0.3f);
    EXPECT_EQ(closes, std::vector<float>{1.0f});
    // The pop-up has already reported its end, so this press must not report again.
    p->CloseClick();
    EXPECT_EQ(closes.size(), 1u) << "the chain goes on once";
}

TEST_F(Daily, TheSeventhDayHasThreePrizesAndTheNextBoardStartsClosed) {
    // A value of 3 skips the two fixed draws of a new player, so all three prizes come from the
    // weights.
    engine::Prefs::SetInt("PlayerDailyTimes", 3);
    // Days count from 0, so 6 is the seventh. Boxes 0 to 5 belong to the first six days and boxes
    // 6 to 8 to the three prizes of the last one.
    M_GameData::SetDailyBonusID(6);
    for (int box = 0; box < 6; ++box)
        M_GameData::SetBonusTypes(box, BonusType::Tool_Broom);
    M_GameData::SetTurnRewardTime(0);
    PlatformSeen::VideoReady(false);
    PopupBonus* p = OpenToClaim();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_bonus.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SlotAt(*p, i), p->Poses[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(SlotAt(*p, 0).x, -256);
    // Copied before the claim, so the saved boxes are compared with what the pop-up offered.
    const std::vector<BonusData> prizes = p->m_bonus;
    p->ClaimPrize(false);
    const auto boxes = M_GameData::GetBonusTypes();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(boxes[static_cast<std::size_t>(6 + i)],
                  static_cast<int>(prizes[static_cast<std::size_t>(i)].Type));
    // The day wraps to 0 at the claim, while the boxes just read are still filled; they are
    // emptied when the next board opens.
    EXPECT_EQ(M_GameData::GetDailyBonusID(), 0);
    EXPECT_EQ(closes, std::vector<float>{2.5f}) << "no video: the claim closes";
    Seconds(2.0f);
    // The next board opens on day 1 with every box closed.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 11, 12, 0, 0));
    DailyBonus* next = DailyBonus::Open(nullptr);
    Seconds(0.1f);
    EXPECT_EQ(next->m_CurrentDay, 0);
    EXPECT_EQ(M_GameData::GetBonusTypes(), (std::array<int, 9>{}));
    EXPECT_FALSE(next->Nomus[0]->transform().Find("OK")->gameObject().activeSelf());
}

TEST_F(Daily, AVipPlayerGetsTheExtrasAndNoVideo) {
    M_GameData::SetVIPState(VIPState::Subscribe);
    M_GameData::SetValentineDayFreeToolTime(1);
    PopupBonus* p = OpenToClaim();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->VIP->activeSelf());
    EXPECT_FALSE(p->Ordinary->activeSelf());
    // The mark is 0 while the extras are still to be claimed and turns 1 with the claim, as
    // checked below.
    EXPECT_EQ(M_GameData::GetIsReceivedVIPRewarding(), 0) << "cleared when the board opened";
    p->ClaimPrize(false);
    EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 7);
    // Half an hour is 1800 seconds; the bound leaves one second for time already spent.
    EXPECT_GE(M_GameData::GetLifeUnlimitedTimeLeft(), 1799);
    EXPECT_EQ(M_GameData::GetIsReceivedVIPRewarding(), 1);
    EXPECT_EQ(closes, std::vector<float>{2.5f});
    // The video is ready in this case, so it is the VIP state that keeps the button away and lets
    // the claim close by itself.
    EXPECT_FALSE(p->Button_Ads->activeSelf());
    EXPECT_FALSE(p->isCanCloseClick) << "closing: no second claim";
}

TEST_F(Daily, TheCloseButtonEndsTheClaimsAndTheSecondPrizeIsALollipop) {
    // A value of 2 selects the fixed second draw, one hammer, so the prize is known in advance.
    engine::Prefs::SetInt("PlayerDailyTimes", 2);
    M_GameData::SetDailyBonusID(3);
    PopupBonus* p = OpenToClaim();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_bonus.size(), 1u);
    EXPECT_EQ(p->m_bonus[0].Type, BonusType::Tool_Hammer);
    const int hammers = Tool(M_Tool_Type::Hammer);
    p->ClaimPrize(false);
    EXPECT_EQ(Tool(M_Tool_Type::Hammer), hammers + 1);
    // The claim was made on day index 3, so its type lands in box 3.
    EXPECT_EQ(M_GameData::GetBonusTypes()[3], static_cast<int>(BonusType::Tool_Hammer));
    Seconds(1.0f);
    p->CloseClick();
    EXPECT_EQ(closes, std::vector<float>{1.0f});
    EXPECT_FALSE(p->isCanCloseClick) << "no claim after the close";
    p->CloseClick();
    EXPECT_EQ(closes.size(), 1u);
}

// Two conditions must both hold: a level was entered, and the last claim was on an earlier day. A
// claim yesterday (-1) or a month ago (-30) makes the board due, a claim today (0) does not, and
// with no level entered even yesterday's claim is not enough.
TEST_F(Daily, TheBoardIsDueOncePerDayAfterALevelWasEntered) {
    struct Case {
        bool entered;
        int lastClaimDay; // relative to today
        bool due;
    };
    const int today = M_Functions::GetTodaysDate();
    Vals::Inst()._dailyBonusStartLevel = 0; // open from the first level
    for (const Case c : {Case{false, -1, false}, Case{true, -1, true}, Case{true, 0, false},
                         Case{true, -30, true}}) {
        M_GameData::CanDailyBonusShow = c.entered;
        M_GameData::SetTurnRewardTime(today + c.lastClaimDay);
        EXPECT_EQ(M_GameData::CheckFreeTurnReward(), c.due) << c.entered << " " << c.lastClaimDay;
    }
}

TEST_F(Daily, TheBoardMarksClaimedDaysAndNamesToday) {
    // Day index 3 is today, so indexes 0 to 2 count as claimed and 3 to 6 as still to come.
    M_GameData::SetDailyBonusID(3);
    M_GameData::SetTurnRewardTime(0);
    for (int box = 0; box < 3; ++box)
        M_GameData::SetBonusTypes(box, BonusType::Gold);
    DailyBonus* b = DailyBonus::Open(nullptr);
    Seconds(0.1f);
    for (int day = 0; day < 7; ++day) {
        engine::Transform& group = b->Nomus[static_cast<std::size_t>(day)]->transform();
        EXPECT_EQ(group.Find("OK")->gameObject().activeSelf(), day < 3) << day;
        EXPECT_EQ(group.Find("Box/Text")->gameObject().activeSelf(), day >= 3) << day;
    }
    const engine::Color passed = b->Days[1]->color, coming = b->Days[5]->color;
    EXPECT_NEAR(passed.b, b->Color_AlreadyDay.b, 1e-3f);
    EXPECT_NEAR(coming.g, b->Color_Day.g, 1e-3f);
    // Labels count from 1, so index 5 reads "Day 6".
    EXPECT_EQ(b->Days[5]->text, "Day 6");
    Seconds(1.6f); // the reveal, then today's jump
    EXPECT_TRUE(b->revealed);
    EXPECT_EQ(b->Days[3]->fontSize, 120);
    EXPECT_NEAR(b->Days[3]->color.g, b->Color_Today.g, 1e-3f);
    // Nine icons serve seven days: one for each of the first six and three for the seventh.
    for (int icon = 0; icon < 9; ++icon)
        EXPECT_TRUE(b->BonusIcons[static_cast<std::size_t>(icon)]->gameObject().activeSelf())
            << icon;
}

} // namespace
