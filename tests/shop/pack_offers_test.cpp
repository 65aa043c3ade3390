// The novice and weekly packs: who is offered them and when, the grant at the store's answer
// (on the map and elsewhere), the claim lines, and the countdown that closes them.
#include <string>

#include "support/PlatformSeen.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/enums/M_Tool_Type.h"
#include "shop/Popup_Novice.h"
#include "shop/Popup_Weekly.h"
#include "support/OfferFixture.h"

namespace {

// The tests open a pack's pop-up, press its buy button and play the store themselves through
// PlatformSeen::AnswerPurchase. The grant is then read from M_GameData, starting from a balance of
// 1000 gold, while calls to the platform are counted to show that nothing is bought twice.
class Packs : public OfferTest {
protected:
    static int Tools(M_Tool_Type t) { return M_GameData::getToolCount(t); }
};

TEST_F(Packs, TheNoviceWindowIsForPlayersFirstSeenBelowLevel25) {
    // First seen at level 30: never.
    M_GameData::setLastLevel(30);
    // This first check is what fixes the player as first seen at level 30, so the level set next
    // cannot open the window.
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
    M_GameData::setLastLevel(40);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
    TearDown();
    // First seen at level 10: 48 hours from the first check at level 25.
    SetUp();
    // The check at level 10 must come before the one at level 25: it returns false, but it is the
    // moment the player is first seen. Without it the first sight would be at level 25, which is
    // too late for the offer.
    M_GameData::setLastLevel(10);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
    M_GameData::setLastLevel(25);
    EXPECT_TRUE(M_GameData::CanShowNoviceActivity());
    // 48 hours are 172800 s. One second before that the window is still open, and at exactly
    // 172800 s it is closed.
    engine::Clock::Advance(172799);
    EXPECT_TRUE(M_GameData::CanShowNoviceActivity());
    engine::Clock::Advance(1);
    EXPECT_FALSE(M_GameData::CanShowNoviceActivity());
}

TEST_F(Packs, TheWeeklyWindowOpensInEveryWeekEvenAfterAPurchase) {
    // The lowest level that gets the weekly pack; level 50 is tried at the end on a fresh save.
    M_GameData::setLastLevel(51);
    EXPECT_TRUE(M_GameData::CanShowWeeklyActivity());
    Popup_Weekly* w = Popup_Weekly::Open();
    Frames(2);
    w->ClickBuyBtn();
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    EXPECT_FALSE(M_GameData::CanShowWeeklyActivity()) << "bought: not again this week";
    // Weeks run from Monday to Sunday, so late on Sunday the purchase still blocks the offer, and
    // the next morning it no longer does.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 15, 23, 0, 0)); // Sunday
    EXPECT_FALSE(M_GameData::CanShowWeeklyActivity());
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 16, 8, 0, 0)); // Monday
    EXPECT_TRUE(M_GameData::CanShowWeeklyActivity());
    // 172800 s are 48 hours. They are all left at 08:00, so the window is not counted from
    // Monday's midnight.
    EXPECT_EQ(M_GameData::GetWeeklyLeftTimeInSeconds(), 172800);
    TearDown();
    SetUp();
    M_GameData::setLastLevel(50);
    EXPECT_FALSE(M_GameData::CanShowWeeklyActivity()) << "from level 51 on";
}

TEST_F(Packs, APurchaseGrantsAtTheStoresAnswer) {
    using T = RewardClaimItemType;
    struct Case {
        bool weekly, inMap;
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.weekly ? "weekly" : "novice") + (c.inMap ? " on the map" : ""));
        SetUp();
        // The map is entered before the pack is opened, to show that the grant is the same with
        // the map there and without it.
        if (c.inMap) {
            ASSERT_NE(EnterMap(), nullptr);
        }
        // Counts are taken before the purchase and compared as differences, because a fresh save
        // need not start with zero tools.
        const int hammers = Tools(M_Tool_Type::Hammer), brooms = Tools(M_Tool_Type::FlyBroom),
                  caps = Tools(M_Tool_Type::MagicCap);
        // Only one of the two pointers is set in each case, so each later use has to choose by
        // c.weekly.
        Popup_Novice* n = c.weekly ? nullptr : Popup_Novice::Open();
        Popup_Weekly* w = c.weekly ? Popup_Weekly::Open() : nullptr;
        Frames(2);
        c.weekly ? w->ClickBuyBtn() : n->ClickBuyBtn();
        const char* product = c.weekly ? Popup_Weekly::kProduct : Popup_Novice::kProduct;
        EXPECT_TRUE(Called("iapBuy", {product, "MainScene"}));
        EXPECT_TRUE(Called("umengEvent_Count", {c.weekly ? "TryBuyWeekly" : "TryBuyNovice"}));
        ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
        const int gold = c.weekly ? 280 : 80;
        // Read straight after the answer, with no frame in between: 1000 + 280 for the weekly pack
        // and 1000 + 80 for the novice pack.
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + gold) << "at once";
        EXPECT_TRUE(Called("umengBonus_Gold", {"9", std::to_string(gold), "default"}))
            << "the gold-gained analytics";
        EXPECT_EQ(Calls("umengBonus_Gold"), 1);
        EXPECT_EQ(Tools(M_Tool_Type::Hammer), hammers + 1);
        EXPECT_EQ(Tools(M_Tool_Type::FlyBroom), brooms + 1);
        EXPECT_EQ(Tools(M_Tool_Type::MagicCap), caps + 1);
        EXPECT_EQ(c.weekly ? M_GameData::IsAlreadyBuyWeekly() : M_GameData::IsAlreadyBuyNovice(),
                  1);
        // The packs differ here. The weekly one leaves ads on and gives two hours of unlimited
        // lives, 7200 s less one for the moving clock; the novice one turns ads off and gives no
        // lives.
        if (c.weekly) {
            EXPECT_TRUE(M_GameData::GetIsPlayAds());
            EXPECT_GE(M_GameData::GetLifeUnlimitedTimeLeft(), 7199);
        } else {
            EXPECT_FALSE(M_GameData::GetIsPlayAds());
            EXPECT_FALSE(M_GameData::IsLifeUnlimited());
        }
        const auto lines = ClaimLines();
        // The order counts, since line i is compared with kind i. The hammer, broom and cap
        // counted above appear here as Lollipop, Rocket and FlyingSaucer.
        const std::vector<T> kinds =
            c.weekly
                ? std::vector<T>{T::Gold, T::Lollipop, T::Rocket, T::FlyingSaucer, T::FreeHeart}
                : std::vector<T>{T::Gold, T::Lollipop, T::NoAds, T::Rocket, T::FlyingSaucer};
        // ASSERT stops the test on a different length, so the indexing below stays inside both
        // lists.
        ASSERT_EQ(lines.size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(lines[i].type, kinds[i]) << i;
        EXPECT_EQ(lines[0].number, gold);
        if (c.weekly) {
            EXPECT_EQ(RewardClaimPopup::LineText(lines[4].type, lines[4].number), "2h");
        }
        // A second tap after the purchase is refused by the bought flag.
        Seconds(1);
        c.weekly ? w->ClickBuyBtn() : n->ClickBuyBtn();
        EXPECT_EQ(Calls("iapBuy"), 1);
        // Long enough for the claim to finish without a tap and take the offer with it.
        Seconds(6);
        EXPECT_FALSE(c.weekly ? Exists<Popup_Weekly>() : Exists<Popup_Novice>())
            << "the claim closes the offer";
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + gold) << "the claim adds nothing";
        TearDown();
    }
}

TEST_F(Packs, ACancelledPurchaseLeavesTheOfferOpen) {
    Popup_Novice* n = Popup_Novice::Open();
    Frames(2);
    n->ClickBuyBtn();
    // The first purchase is still waiting for its answer, so this tap must not reach the store.
    n->ClickBuyBtn();
    EXPECT_EQ(Calls("iapBuy"), 1);
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(false));
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000);
    EXPECT_EQ(M_GameData::IsAlreadyBuyNovice(), 0);
    Seconds(1);
    EXPECT_TRUE(Exists<Popup_Novice>());
    // The cancelled answer has to end the waiting state, or this tap would be refused too and the
    // count would stay at one.
    n->ClickBuyBtn();
    EXPECT_EQ(Calls("iapBuy"), 2);
}

TEST_F(Packs, TheCountdownShowsTheWindowAndClosesTheOfferAtItsEnd) {
    M_GameData::setLastLevel(60);
    // The week and the end stamp are written by hand to get a window of known length. 3605 s are
    // one hour and five seconds, hence the first text below.
    M_GameData::WeeklyActivityWeekdays(M_GameData::GetWeekNumberNow());
    M_GameData::WeeklyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3605);
    Popup_Weekly* w = Popup_Weekly::Open();
    Frames(2);
    EXPECT_EQ(w->time->text, "01:00:05");
    // The clock runs with the frames too: the text is read once a second.
    engine::Clock::Advance(3600);
    Seconds(1.1f);
    // After the jump 5 s are left, and 1.1 s of frames bring that to about 3.9. Either 4 or 3 may
    // show, depending on when the text was last read. Below an hour the hours are dropped from the
    // text.
    EXPECT_TRUE(w->time->text == "00:04" || w->time->text == "00:03") << w->time->text;
    // This goes past the end. The text is emptied first and the pop-up closes after it, so the two
    // are checked in that order.
    engine::Clock::Advance(10);
    Seconds(1.1f);
    EXPECT_EQ(w->time->text, "");
    Seconds(2);
    EXPECT_FALSE(Exists<Popup_Weekly>()) << "closed within a second of the end";

    M_GameData::setLastLevel(20);
    // Called while the level is still 20, so that the player is recorded as new before level 25 is
    // set.
    M_GameData::IsNewPlayerForNovice();
    M_GameData::setLastLevel(25);
    M_GameData::NoviceEndTimeStamp(M_Functions::GetTimeStampToInt64() + 3 * 86400);
    Popup_Novice* n = Popup_Novice::Open();
    Frames(2);
    EXPECT_NE(n->time->text.find("3"), std::string::npos) << "days from a day on";
    // The character comes in, then loops.
    ASSERT_NE(n->m_manAni->state().GetCurrent(0), nullptr);
    EXPECT_EQ(n->m_manAni->state().GetCurrent(0)->animationName(), "libao1_RC");
    Seconds(1);
    EXPECT_EQ(n->m_manAni->state().GetCurrent(0)->animationName(), "libao1_XH");
    // The leaving animation replaces the loop at once, but the pop-up stays until it has played,
    // so its absence is checked two seconds later.
    n->ClickCloseBtn();
    EXPECT_EQ(n->m_manAni->state().GetCurrent(0)->animationName(), "libao1_TC");
    Seconds(2);
    EXPECT_FALSE(Exists<Popup_Novice>());
}

TEST_F(Packs, TheDesktopStoreAnswersAFrameLaterWhenTheSettingSaysHow) {
    struct Case {
        const char* answer;
        int gold;
        bool waits;
    };
    for (const Case& c :
         {Case{"ok", 1280, false}, Case{"cancel", 1000, false}, Case{"", 1000, true}}) {
        SCOPED_TRACE(c.answer);
        SetUp();
        engine::Settings::Set("store_answer", c.answer);
        Popup_Weekly* w = Popup_Weekly::Open();
        Frames(2);
        w->ClickBuyBtn();
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000) << "not before the answer";
        // The answer comes through the frames, not inside the click, so the balance is still 1000
        // above and changes only here, to 1280 when the pack is paid.
        Frames(2);
        engine::Settings::Unset("store_answer");
        EXPECT_EQ(M_GameData::GetPlayerGold(), c.gold);
        EXPECT_EQ(PlatformSeen::PurchaseWaiting(), c.waits);
        TearDown();
    }
}

} // namespace
