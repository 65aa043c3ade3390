// The golden piggy bank's pop-up: what it shows for the coins in the bank, the purchase that
// pays them out (saved at the store's answer), and the week that locks it.
#include <string>

#include "support/PlatformSeen.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageUtil.h"
#include "shop/GetGoldenPig.h"
#include "support/OfferFixture.h"

namespace {

// Checks the piggy bank from its saved coins to the paid-out purchase, on top of the shared offer
// fixture. The pop-up reads the coins when it opens and sells them from a set amount on.
// ClickBuyBtn sends the purchase to the store, and the test gives the store's answer through
// PlatformSeen. A success moves the coins into the player's gold, empties the bank and marks the
// week as bought, after which the claim just shows the result. CheckGoldenPigNewWeek lifts that
// mark when the saved week has changed.
class Pig : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        // These two follow the base SetUp so that its preparation cannot overwrite them. The bank
        // is full at 300 and can be bought from 150.
        Vals::Inst().goldenPigTotalAmount = 300;
        Vals::Inst().goldenPigBuyAmount = 150;
        Vals::Inst()._goldenPigLevel = 0; // the bank open from the first level
    }
    static GetGoldenPig* OpenPig(int coins) {
        // The coins are saved before the pop-up opens, because it takes its texts, buttons and
        // animation from them.
        M_GameData::SetGoldenPigCoinNum(coins);
        GetGoldenPig* p = GetGoldenPig::Open();
        Frames(2);
        return p;
    }
};

TEST_F(Pig, ShowsTheBankAndOffersItFromTheBuyingAmount) {
    struct Case {
        int coins;
        bool buyable;
        const char* animation;
        const char* tipKey; // null: the goal text
    };
    // The cases sit on the limits: 149 is one short, 150 is just enough, and 300 is full and
    // changes both the animation and the tip.
    const Case cases[] = {
        {0, false, "kongzhu_daiji", nullptr},
        {149, false, "kongzhu_daiji", nullptr},
        {150, true, "kongzhu_daiji", "goldPig.openTip"},
        {300, true, "manzhu_daiji", "goldPig.openTip.full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SetUp();
        GetGoldenPig* p = OpenPig(c.coins);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->coinNum->text, std::to_string(c.coins) + "/300");
        EXPECT_EQ(p->buyBtn->activeSelf(), c.buyable);
        EXPECT_EQ(p->cannotBuyBtn->activeSelf(), !c.buyable);
        // Asserted because the next line reads the animation's name through this pointer.
        ASSERT_NE(p->pig->state().GetCurrent(0), nullptr);
        EXPECT_EQ(p->pig->state().GetCurrent(0)->animationName(), c.animation);
        const std::string intro = p->introduction->text;
        if (c.tipKey) {
            EXPECT_EQ(intro, LanguageUtil::instance().GetUI(c.tipKey));
        } else {
            EXPECT_NE(intro.find("150"), std::string::npos) << "the goal names the amount";
            // The goal text has a ${value} placeholder, which must have been replaced by the
            // buying amount.
            EXPECT_EQ(intro.find("${value}"), std::string::npos);
        }
        EXPECT_EQ(p->buyText->text, M_GameData::GetConsumePriceByID(GetGoldenPig::kProduct));
        TearDown();
    }
}

TEST_F(Pig, APurchasePaysTheBankOutAtTheStoresAnswer) {
    // The payout must be the same whether or not the map is there to be updated.
    for (bool inMap : {false, true}) {
        SCOPED_TRACE(inMap ? "on the map" : "elsewhere");
        SetUp();
        if (inMap) {
            ASSERT_NE(EnterMap(), nullptr);
        }
        GetGoldenPig* p = OpenPig(250);
        p->ClickBuyBtn();
        // The second press comes well after the first, so it is the unanswered purchase that stops
        // it, not two presses in the same moment.
        Frames(40);
        p->ClickBuyBtn(); // the first still waits: no second purchase
        EXPECT_EQ(Calls("iapBuy"), 1);
        EXPECT_TRUE(Called("iapBuy", {GetGoldenPig::kProduct, "MainScene"}));
        EXPECT_TRUE(Called("umengEvent_Count", {"TryBuyPiggy"}));
        ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
        // The player starts with 1000 and the bank holds 250. The sum is checked before any frame
        // runs, so the payout cannot depend on the claim being watched to its end.
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1250) << "saved before the claim shows it";
        EXPECT_EQ(M_GameData::GetGoldenPigCoinNum(), 0);
        EXPECT_EQ(M_GameData::IsAlreadyBuyGoldenPigWeekly(), 1);
        // The week is saved as the year followed by a three-digit week number.
        EXPECT_EQ(M_GameData::GoldenPigBuyTimeWeekly(), 2026011);
        EXPECT_TRUE(M_GameData::GetIsDestroyGoldenPigBtn());
        EXPECT_FALSE(M_GameData::CanShowGoldenPigBtn());
        const auto lines = ClaimLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, RewardClaimItemType::Gold);
        EXPECT_EQ(lines[0].number, 250);
        EXPECT_EQ(lines[0].id, 9);
        // Long enough for the claim to play out and close the bank behind it.
        Seconds(6);
        EXPECT_FALSE(Exists<GetGoldenPig>()) << "the claim closes the bank";
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1250) << "the claim adds nothing";
        // Reopened the same week: empty, not for sale.
        p = OpenPig(M_GameData::GetGoldenPigCoinNum());
        // The bank's own count was handed back to the helper, so this 0 is what the purchase left.
        EXPECT_EQ(p->coinNum->text, "0/300");
        EXPECT_FALSE(p->buyBtn->activeSelf());
        TearDown();
    }
}

// A refusal must leave the coins and gold alone, keep the pop-up open and release the wait for an
// answer, so the player can try again.
TEST_F(Pig, ACancelledPurchaseChangesNothing) {
    GetGoldenPig* p = OpenPig(200);
    p->ClickBuyBtn();
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(false));
    EXPECT_EQ(M_GameData::GetGoldenPigCoinNum(), 200);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000);
    EXPECT_TRUE(ClaimLines().empty());
    Seconds(1);
    EXPECT_TRUE(Exists<GetGoldenPig>());
    p->ClickBuyBtn();
    // The count includes the cancelled try, so 2 means that the second press reached the store.
    EXPECT_EQ(Calls("iapBuy"), 2) << "buyable again";
}

TEST_F(Pig, ANewWeekEmptiesTheBankAndOffersItAgain) {
    struct Case {
        // Year, month and day, in the order the clock takes them.
        int boughtOn[3], checkedOn[3];
        bool newWeek;
    };
    const Case cases[] = {
        {{2026, 3, 9}, {2026, 3, 15}, false}, // Monday to Sunday
        {{2026, 3, 9}, {2026, 3, 16}, true},  // the next Monday
        // 31 December 2025 and 1 January 2026 share an ISO week, but the saved week is the
        // calendar year's: the year's change counts as a new week.
        {{2025, 12, 31}, {2026, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boughtOn[0]) + "-" + std::to_string(c.boughtOn[1]) + "-" +
                     std::to_string(c.boughtOn[2]));
        SetUp();
        engine::Clock::Set(
            engine::Clock::FromDate(c.boughtOn[0], c.boughtOn[1], c.boughtOn[2], 20, 0, 0));
        // Brings the saved week in line with the buying date first, so that the later check
        // compares with that week.
        M_GameData::CheckGoldenPigNewWeek();
        GetGoldenPig* p = OpenPig(300);
        p->ClickBuyBtn();
        ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
        // Coins gathered after the purchase show what the check does: in the same week the 40
        // stay, and in a new one they are cleared.
        M_GameData::SetGoldenPigCoinNum(40); // victories before the check
        engine::Clock::Set(
            engine::Clock::FromDate(c.checkedOn[0], c.checkedOn[1], c.checkedOn[2], 9, 0, 0));
        M_GameData::CheckGoldenPigNewWeek();
        // Bought on 9 March and checked on the 15th, the mark stays 1 and the bank stays locked.
        // Checked on the 16th, it drops to 0 and the bank is offered again.
        EXPECT_EQ(M_GameData::IsAlreadyBuyGoldenPigWeekly(), c.newWeek ? 0 : 1);
        EXPECT_EQ(M_GameData::GetGoldenPigCoinNum(), c.newWeek ? 0 : 40);
        EXPECT_EQ(M_GameData::CanShowGoldenPigBtn(), c.newWeek);
        TearDown();
    }
}

} // namespace
