// The coin shop over a fresh saved state: every product's grant (saved at the store's answer),
// the coins that show it, the Christmas doubling, one purchase at a time, and the redeemed gold.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/enums/M_Tool_Type.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/ShopManager.h"
#include "shop/ShopProducts.h"
#include "support/Frames.h"
#include "ui/RewardClaimPopup.h"

using testkit::Frames;

namespace {

// A purchase has two separate halves. The goods are saved at the store's answer, while the claim
// pop-up and the flying coins only bring the shown counter up to that balance. So the tests read
// M_GameData directly after the answer, then run frames and compare landedCoins and the _gold
// label with it.
class Shop : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(4);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        PlatformSeen::Clear();
        // A static flag that does not belong to the scene, so it is cleared by hand here and again
        // in TearDown.
        M_Functions::isShopOpen = false;
        M_GameData::SetPlayerGold(1000);
    }
    void TearDown() override {
        M_Functions::isShopOpen = false;
        engine::Engine::Reset();
    }
    static int Calls(const std::string& name) { return PlatformSeen::Asked(name); }
    // Ninety frames are 1.5 s. A test that presses a button sooner could meet the opening
    // animation instead.
    static ShopManager* OpenShop() {
        ShopManager* s = ShopManager::Open();
        Frames(90); // the buttons are in
        return s;
    }
    // Taps the product and answers as the store would. A failing ASSERT leaves only this helper:
    // no answer is sent, and the calling test goes on to its own checks.
    static void Buy(ShopManager& s, const std::string& id) {
        s.ui_btnBuy(id);
        ASSERT_TRUE(PlatformSeen::PurchaseWaiting());
        PlatformSeen::AnswerPurchase(true);
    }
};

TEST_F(Shop, AProductIsSavedAtTheStoresAnswerAndItsCoinsOnlyShowIt) {
    struct Case {
        const char* id;
        bool christmas;
        int gold;               // saved at once
        std::vector<int> tools; // lollipops, rockets, saucers
        // Twenty coins share the gold, and the first takes what does not divide evenly. For 290
        // gold that is 5 + 19 * 15, and for the doubled pack 10 + 19 * 30 = 580. For 8800 all
        // twenty coins show 440.
        int first, each;        // gold shown by the first and by every other coin
    };
    const Case cases[] = {
        {"com.fizzlepop.free.package6", false, 8800, {30, 20, 15}, 440, 440},
        {"com.fizzlepop.free.giantpack", false, 290, {4, 2, 2}, 5, 15},
        {"com.fizzlepop.free.package6", true, 17600, {60, 40, 30}, 880, 880},
        {"com.fizzlepop.free.giantpack", true, 580, {8, 4, 4}, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.christmas ? " doubled" : ""));
        SetUp();
        // The award is set before the shop opens. It doubles gold and tools for one purchase,
        // which uses it up, so the state must be Empty after the answer.
        if (c.christmas) M_GameData::SantaClausAward(SantaClausAwardType::ShopPreferences);
        ShopManager* s = OpenShop();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->_gold->text, "1000");
        // A fresh save already holds some tools, so the grant is checked as a difference from
        // these counts.
        const int hammers = M_GameData::getToolCount(M_Tool_Type::Hammer);
        const int brooms = M_GameData::getToolCount(M_Tool_Type::FlyBroom);
        const int caps = M_GameData::getToolCount(M_Tool_Type::MagicCap);
        Buy(*s, c.id);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold) << "saved at the answer";
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), hammers + c.tools[0]);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::FlyBroom), brooms + c.tools[1]);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), caps + c.tools[2]);
        EXPECT_FALSE(M_GameData::GetIsPlayAds());
        EXPECT_EQ(M_GameData::SantaClausAward(), SantaClausAwardType::Empty);
        EXPECT_EQ(s->_gold->text, "1000") << "the counter waits for the coins";
        // Five seconds cover the claim pop-up and the whole coin flight that follows it.
        Frames(60 * 5);
        // ASSERT guards the index below, and exactly twenty also shows that no coin landed twice.
        ASSERT_EQ(s->landedCoins.size(), 20u);
        EXPECT_EQ(s->landedCoins[0], c.first);
        for (std::size_t i = 1; i < s->landedCoins.size(); ++i)
            EXPECT_EQ(s->landedCoins[i], c.each);
        // The coins must add up to the saved amount, or the counter would end on a different
        // number than the balance.
        EXPECT_EQ(std::accumulate(s->landedCoins.begin(), s->landedCoins.end(), 0), c.gold);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold) << "the coins add nothing more";
        EXPECT_EQ(s->_gold->text, std::to_string(1000 + c.gold));
        TearDown();
    }
}

// Each product the shop sells, bought through the store from an open shop: the place tag,
// the goods saved at the answer, ads off for all but coin100, and the counted event.
TEST_F(Shop, EveryProductBoughtThroughTheStoreIsSaved) {
    struct Case {
        const char* id;
        int gold, lollipops, rockets, saucers;
        bool adsOff;
        const char* event;
    };
    const Case cases[] = {
        {"com.vizorezevi.fizzlepop.coin100", 100, 0, 0, 0, false, "TryBuyCoin100"},
        {"com.vizorezevi.fizzlepop.coin550", 550, 0, 0, 0, true, "TryBuyCoin550"},
        {"com.vizorezevi.fizzlepop.coin1200", 1200, 0, 0, 0, true, "TryBuyCoin1200"},
        {"com.fizzlepop.free.coins320", 320, 0, 0, 0, true, "TryBuyCoin320"},
        {"com.fizzlepop.free.beginnerspack", 100, 4, 0, 0, true, "TryBuybeginner"},
        {"com.fizzlepop.free.sweetpack", 200, 2, 2, 0, true, "TryBuySweet"},
        {"com.fizzlepop.free.giantpack", 290, 4, 2, 2, true, "TryBuyGiant"},
        {"com.fizzlepop.free.package4", 1200, 6, 3, 3, true, "TryBuyPack4"},
        {"com.fizzlepop.free.package5", 4000, 15, 7, 6, true, "TryBuyPack5"},
        {"com.fizzlepop.free.package6", 8800, 30, 20, 15, true, "TryBuyPack6"},
        {"com.fizzlepop.free.unknown", 0, 0, 0, 0, false, nullptr},
    };
    // The last row is an id the shop does not sell. The store still answers it, but no gold or
    // tools are added, ads stay on, no purchase event is counted and the claim opens empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetUp();
        const int tools[3] = {M_GameData::getToolCount(M_Tool_Type::Hammer),
                              M_GameData::getToolCount(M_Tool_Type::FlyBroom),
                              M_GameData::getToolCount(M_Tool_Type::MagicCap)};
        ShopManager* s = OpenShop();
        Buy(*s, c.id);
        // The calls with this id and scene are compared with all purchases, so one call with other
        // arguments would make the two differ.
        EXPECT_EQ(PlatformSeen::Asked("iapBuy", {c.id, "MainScene"}), PlatformSeen::Buys());
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), tools[0] + c.lollipops);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::FlyBroom), tools[1] + c.rockets);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), tools[2] + c.saucers);
        EXPECT_EQ(M_GameData::GetIsPlayAds(), !c.adsOff);
        int events = 0;
        // The expected event adds 1 and any other single-field event adds 100, so the sum is 1
        // only if the right one came once and nothing else did. A stray event next to it would
        // give 101. OpenShop is left out because opening the shop sends it.
        for (const SdkEvent& e : AnalyticsSink::Of("design"))
            if (e.fields.size() == 1 && e.fields[0] != "OpenShop")
                events += c.event && e.fields[0] == c.event ? 1 : 100;
        EXPECT_EQ(events, c.event ? 1 : 0);
        auto* claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
        ASSERT_NE(claim, nullptr);
        if (!c.event) {
            EXPECT_TRUE(claim->_rewardClaimItemDatas.empty()) << "an empty claim pop-up";
        }
        // Runs the claim's callback directly instead of waiting for the pop-up. The balance must
        // not move, and the frames that follow let the counter reach it.
        claim->_callBack(claim->_rewardClaimItemDatas);
        Frames(200);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold) << "the claim adds nothing";
        EXPECT_EQ(s->_gold->text, std::to_string(1000 + c.gold));
        TearDown();
    }
}

TEST_F(Shop, PriceLabelsShowTheStoresPricesOrTheOfflineText) {
    // The store has answered for two of the products.
    M_GameData::priceDic[ShopManager::kSlotProducts[0]] = "$0.99";
    // Prices are filled in before the shop opens, because the labels are read then. Only slots 0
    // and 6 get one, so slots 1 to 5 must fall back to the offline text.
    M_GameData::priceDic[ShopManager::kSlotProducts[6]] = "$99.99";
    ShopManager* s = OpenShop();
    // The dictionary is static, so it is emptied to keep these prices out of later tests. The open
    // shop's labels keep what they were given.
    M_GameData::priceDic.clear();
    const std::string offline = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
    // If the offline text were missing, blank labels would pass the comparison below.
    ASSERT_FALSE(offline.empty());
    EXPECT_EQ(s->priceTexts[0]->text, "$0.99");
    EXPECT_EQ(s->priceTexts[6]->text, "$99.99");
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_EQ(s->priceTexts[i]->text, offline) << i;
}

TEST_F(Shop, GrantsWithTheShopClosed) {
    struct Case {
        const char* id;
        int gold, lollipops;
        bool adsOff;
        // How many lines the claim shows, which can be fewer than the goods granted. The sweet
        // pack has three: gold, lollipops and rockets.
        std::size_t lines;
    };
    const Case cases[] = {
        {"com.fizzlepop.free.coins320", 320, 0, true, 1},
        {"com.vizorezevi.fizzlepop.coin100", 100, 0, false, 1},
        {"com.fizzlepop.free.beginnerspack", 100, 4, true, 1}, // the lollipops are not shown
        {"com.fizzlepop.free.sweetpack", 200, 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetUp();
        const int hammers = M_GameData::getToolCount(M_Tool_Type::Hammer);
        // Called with no shop at all, so no coins can fly and the whole grant has to come from
        // this call.
        ShopManager::GrantPurchase(c.id, nullptr);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold);
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), hammers + c.lollipops);
        EXPECT_EQ(M_GameData::GetIsPlayAds(), !c.adsOff);
        auto* claim = engine::GameObject::FindObjectOfType<RewardClaimPopup>();
        ASSERT_NE(claim, nullptr);
        ASSERT_EQ(claim->_rewardClaimItemDatas.size(), c.lines);
        EXPECT_EQ(claim->_rewardClaimItemDatas[0].number, c.gold);
        Frames(200);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 + c.gold) << "the claim adds nothing";
        TearDown();
    }
}

TEST_F(Shop, ClosingTheShopOrLeavingBeforeTheClaimLosesNothing) {
    // At 60 frames a second these are about 0.17 s and 3.3 s after the answer.
    for (int closeAt : {10, 200}) { // before the claim, in the middle of the fly
        SCOPED_TRACE(closeAt);
        SetUp();
        ShopManager* s = OpenShop();
        Buy(*s, "com.fizzlepop.free.package5");
        Frames(closeAt);
        // Destroying the shop stops its display, but the 4000 gold were saved at the answer, so
        // the balance stays at 1000 + 4000.
        engine::Destroy(&s->gameObject());
        Frames(300);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 5000);
        // A fresh save starts with two caps and the pack adds six.
        EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::MagicCap), 2 + 6);
        EXPECT_FALSE(M_Functions::isShopOpen);
        TearDown();
    }
    // The loop tore its last case down, so a fresh state is needed. This time the whole scene goes
    // directly after the answer, before a single frame, and 1000 + 1200 must still be there.
    SetUp();
    ShopManager* s = OpenShop();
    Buy(*s, "com.fizzlepop.free.package4");
    engine::Engine::Reset(); // the scene goes
    EXPECT_EQ(M_GameData::GetPlayerGold(), 2200);
}

TEST_F(Shop, OnePurchaseAtATime) {
    ShopManager* s = OpenShop();
    s->ui_btnBuy("com.fizzlepop.free.package4");
    // Two different refusals are tested. After half a second the tap guard stops the second tap;
    // 90 frames later the guard has run out, and the unanswered purchase stops it.
    Frames(30);
    s->ui_btnBuy("com.fizzlepop.free.package5"); // 0.5 s later
    EXPECT_EQ(Calls("iapBuy"), 1);
    Frames(90);
    s->ui_btnBuy("com.fizzlepop.free.package5"); // past the tap guard, the first still waits
    EXPECT_EQ(Calls("iapBuy"), 1);
    PlatformSeen::AnswerPurchase(false); // cancelled: nothing granted, the shop usable
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000);
    // More than a second passes, so the guard from the previous tap cannot be what decides the
    // next one.
    Frames(70);
    s->ui_btnBuy("com.fizzlepop.free.package5");
    EXPECT_EQ(Calls("iapBuy"), 2);
}

TEST_F(Shop, CoinFlyCallsBackOncePerLandedCoin) {
    ShopManager* s = OpenShop();
    int calls = 0;
    // The fly is started directly, without a purchase, so nothing was saved beforehand and the
    // landing coins themselves bring 1000 to 1100. The callback refers to a local variable, so all
    // coins must land before the test ends.
    s->GiftGoldFly(
        {0, 0, 0}, GoldFlyType::Buy_Gold100, [&calls] { ++calls; }, false, false);
    Frames(200);
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1100) << "an unsaved fly adds as it lands";
    // Landed coins are appended to this list, so the first fly's are removed before counting the
    // second's.
    s->landedCoins.clear();
    s->GiftGoldFly({0, 0, 0}, GoldFlyType::Buy_SpecialOffer, nullptr, true, false);
    Frames(200);
    ASSERT_EQ(s->landedCoins.size(), 20u);
    // 1198 does not divide by twenty: the first coin shows 58 and the other nineteen show 60 each,
    // 58 + 1140 = 1198. This fly also runs without a callback.
    EXPECT_EQ(s->landedCoins[0], 58);
    EXPECT_EQ(std::accumulate(s->landedCoins.begin(), s->landedCoins.end(), 0), 1198);
}

TEST_F(Shop, RedeemedGoldIsSavedThenFlownIntoTheOpenShop) {
    ShopManager* s = OpenShop();
    // "4": gold and an hour of lives at once, no coins fly even with the shop open.
    M_GameData::rwHasCheapOffer(true);
    Aux_PlatformAndroid::RedeemSuccess("4");
    // This code adds 599 gold. The label follows at once, since no coins will come to raise it.
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1599);
    EXPECT_FALSE(M_GameData::rwHasCheapOffer());
    EXPECT_GT(M_GameData::GetLifeUnlimitedTimeLeft(), 3500);
    EXPECT_EQ(s->_gold->text, "1599");
    Frames(200);
    EXPECT_TRUE(s->landedCoins.empty());

    // "5": saved, then its coins fly in; the close button is not locked.
    Aux_PlatformAndroid::RedeemSuccess("5");
    // 1599 + 88 = 1687, read before any frame has run. The coins that land later add up to the
    // same 88.
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1687) << "saved before its coins fly";
    EXPECT_FALSE(Common_Expand::isTimeLock("lockCloseButton", 1.0f));
    Frames(200);
    EXPECT_EQ(std::accumulate(s->landedCoins.begin(), s->landedCoins.end(), 0), 88);
    EXPECT_EQ(s->_gold->text, "1687");
    // "1" locks the close button for a second.
    Frames(70);
    // The 70 frames before this let more than a second pass, so the lock seen next comes from this
    // code.
    Aux_PlatformAndroid::RedeemSuccess("1");
    EXPECT_TRUE(Common_Expand::isTimeLock("lockCloseButton", 1.0f));
    Frames(200);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1787);

    // Shop closed: added at once.
    engine::Destroy(&s->gameObject());
    Frames(70);
    Aux_PlatformAndroid::RedeemSuccess("2");
    EXPECT_EQ(M_GameData::GetPlayerGold(), 2337);
    EXPECT_FALSE(M_GameData::GetIsPlayAds());
    Aux_PlatformAndroid::RedeemSuccess("9"); // unknown: nothing
    EXPECT_EQ(M_GameData::GetPlayerGold(), 2337);
}

} // namespace
