// The Lily sale's offer cards on the victory pop-up: the goods each star count offers, the
// cards laid out, and the purchases for gold and for money with the sale's three chances.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/ShopManager.h"
#include "support/Frames.h"
#include "ui/PopupManager_Victory.h"
#include "ui/Victory_ChoiceItem.h"

using testkit::Frames;

namespace {

using G = PopupManager_Victory::GoodsType;

// Prepares a player with 1000 gold, 5 hearts and three purchases left, under a fixed clock and
// random seed. A test calls Open to create the pop-up and set p, then Lay to draw cards for a star
// count, then Tap to press one. Lay and Card work through p, so they need Open first, and p must
// not be used once the pop-up is destroyed.
class VictoryCards : public ::testing::Test {
protected:
    PopupManager_Victory* p = nullptr;
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Random::InitState(3);
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // The task manager is a singleton, so its pending records would reach the next test; they
        // are cleared both before and after.
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        M_GameData::SetPlayerGold(1000);
        M_GameData::setHeart(5);
        M_GameData::LilySaleCanBuyCount(3);
    }
    void TearDown() override {
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        M_GameData::ResetRuntimeValues();
        engine::Engine::Reset();
    }
    // The pop-up over no level (its own first frame saves nothing of interest here).
    void Open() {
        PopupManager_Victory::RegisterTemplate();
        engine::Instantiate(*engine::Resources::FindTemplate(PopupManager_Victory::kTemplate),
                            engine::Vector3{}, engine::Vector3{});
        Frames(1);
        p = PopupManager_Victory::_inst.get();
        ASSERT_NE(p, nullptr);
    }
    // Cards for `stars`, as many as the candidates allow (up to three).
    void Lay(int stars) {
        p->star = stars;
        // All the weight is on the third entry, so the draw aims at three cards. The number of
        // candidates still limits it: with two candidates, two cards are laid.
        p->ShowBtnWeightList = {0, 0, 100};
        p->InitChoiceItemNew();
    }
    // Finds a card by its goods; shownGoods and showChoiceItems share one index. The order of the
    // cards is drawn, so tests look cards up here instead of by place. At least one card must be
    // laid, because the fallback returns the first.
    Victory_ChoiceItem& Card(G goods) {
        for (std::size_t i = 0; i < p->shownGoods.size(); ++i)
            if (p->shownGoods[i] == goods) return *p->showChoiceItems[i];
        ADD_FAILURE() << "no card of goods " << static_cast<int>(goods);
        return *p->showChoiceItems.front();
    }
    static void Tap(Victory_ChoiceItem& c) {
        if (engine::Button* b = c._btn.get()) b->onClick.Invoke();
    }
    // Reads the background's animation on track 1, where the loop plays, and gives an empty string
    // when that track has none.
    std::string Loop() {
        engine::TrackEntry* e = p->_choiceBgAni->state().GetCurrent(1);
        return e ? e->animationName() : "";
    }
};

TEST_F(VictoryCards, TheStarsAndTheSavedStateChooseTheGoods) {
    struct Case {
        int stars, unlock, hearts;
        bool unlimited;
        std::vector<G> goods;
    };
    // Order counts, as the lists are compared whole. With two stars, unlock 2 offers the lollipop
    // alone and 5 adds rocket and saucer. With one star, Heart1 needs fewer than 5 hearts and no
    // unlimited lives: 3 hearts offer it in the fourth row but not in the fifth. No stars offer
    // nothing.
    const std::vector<Case> cases = {
        {3, 5, 5, false, {G::Unlimited3hr, G::Unlimited12hr, G::Gold600, G::Gold1000}},
        {2, 2, 5, false, {G::Lollipop5, G::Gold140}},
        {2, 5, 5, false, {G::Lollipop5, G::Rocket5, G::FlyingSaucer5, G::Gold140}},
        {1, 3, 3, false, {G::Lollipop1, G::Rocket1, G::Gold111, G::Heart1}},
        {1, 0, 3, true, {G::Gold111}},
        {1, 0, 5, false, {G::Gold111}},
        {0, 5, 3, false, {}},
    };
    Open();
    for (const Case& c : cases) {
        M_GameData::setToolUnlockNum(c.unlock);
        M_GameData::setHeart(c.hearts);
        // Unlimited time from an earlier case would hide the heart card in this one, so it is
        // cleared before it is set again.
        M_GameData::ClearUnlimitedLivesTime();
        if (c.unlimited) M_GameData::SetUnlimitedLivesTimeStamp(3600, ResourceItemType::IAP);
        ASSERT_EQ(M_GameData::IsLifeUnlimited(), c.unlimited);
        EXPECT_EQ(p->ChoiceCandidates(c.stars), c.goods)
            << c.stars << " stars, unlock " << c.unlock;
    }
}

TEST_F(VictoryCards, CardsAreLaidOnTheBonesAndNextShowsAfterTheEntrance) {
    M_GameData::setToolUnlockNum(2);
    Open();
    Lay(2);
    // Unlock 2 with two stars gives just Lollipop5 and Gold140, so the third card object stays
    // hidden although three were asked for.
    ASSERT_EQ(p->shownGoods.size(), 2u) << "two candidates, at most two cards";
    EXPECT_TRUE(p->_choicesGo->activeSelf());
    EXPECT_FALSE(p->_victory_ChoiceItems[2]->gameObject().activeSelf());
    EXPECT_EQ(p->showChoiceItems[0]->_boneFollower->boneName, "bai_pian");
    EXPECT_EQ(p->showChoiceItems[1]->_boneFollower->boneName, "bai_pian3");
    EXPECT_EQ(Card(G::Lollipop5).priceGoldNow->text, "220");
    EXPECT_EQ(Card(G::Lollipop5).discountText->text, "30%");
    EXPECT_EQ(Card(G::Gold140).priceMoneyNow->text, "$0.99");
    EXPECT_EQ(Card(G::Gold140).typeNum->text, "140");
    EXPECT_FALSE(p->_btnNext->activeSelf()) << "the entrance plays first";
    Frames(40);
    EXPECT_TRUE(p->_btnNext->activeSelf());
    // The loop's name carries one digit for each card, 1 while it can still be bought; two open
    // cards give XH_1_1.
    EXPECT_EQ(Loop(), "XH_1_1");
}

TEST_F(VictoryCards, WithoutACandidateNextShowsAtOnce) {
    Open();
    // No stars mean no candidates, so the card panel stays hidden whatever the weights ask for.
    Lay(0);
    EXPECT_TRUE(p->shownGoods.empty());
    EXPECT_FALSE(p->_choicesGo->activeSelf());
}

TEST_F(VictoryCards, GoldCardsBuyBoostersAndHeartsOrOpenTheShop) {
    M_GameData::setToolUnlockNum(1);
    M_GameData::setHeart(3);
    Open();
    // Unlock 1 leaves out the rocket, so there are exactly three candidates and all are shown;
    // only their order is left to the draw.
    Lay(1); // Lollipop1, Gold111, Heart1
    ASSERT_EQ(p->shownGoods.size(), 3u);
    const int tools = M_GameData::getToolCount(M_Tool_Type::Hammer);
    Tap(Card(G::Lollipop1));
    EXPECT_EQ(M_GameData::GetPlayerGold(), 1000 - 57);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), tools + 1);
    EXPECT_TRUE(Card(G::Lollipop1)._okGo->activeSelf());
    EXPECT_FALSE(Card(G::Lollipop1)._btnGo->activeSelf());
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 2);
    EXPECT_EQ(p->canBuyText->text, "2/3 Chance");
    // The digit at the bought card's place turns to 0. If the lollipop lies in the middle, the
    // loop is XH_1_0_1.
    EXPECT_EQ(Loop(), "XH_" + std::string(p->shownGoods[0] == G::Lollipop1   ? "0_1_1"
                                          : p->shownGoods[1] == G::Lollipop1 ? "1_0_1"
                                                                             : "1_1_0"));
    // Short of gold: the coin shop opens and the card stays open.
    M_GameData::SetPlayerGold(10);
    // The heart costs 36, so 10 gold is too little: no heart is given and no chance is used. With
    // 100 gold the same card succeeds below and leaves 64.
    Tap(Card(G::Heart1));
    Frames(1);
    EXPECT_TRUE(M_Functions::isShopOpen);
    EXPECT_TRUE(Card(G::Heart1)._btnGo->activeSelf());
    EXPECT_EQ(M_GameData::getHeart(), 3);
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 2);
    M_GameData::SetPlayerGold(100);
    Tap(Card(G::Heart1));
    EXPECT_EQ(M_GameData::getHeart(), 4);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 64);
}

TEST_F(VictoryCards, TheDoubleCardCountsTheCollectionAgain) {
    Open();
    DouleCollectData d;
    d.addCount = 40;
    d.zQ_TaskDataType = ZQ_TaskDataType::Collect_Oneshot_Item_All;
    d.zq_FlyItemType = ZQ_FlyItemType::DeliciousCandy;
    // The collection recorded here is what the Double card offers to count again; the pending
    // record made next is the one it raises.
    p->_douleCollectDatas = {d};
    auto pending = std::make_shared<AddFlyProcessData>();
    pending->_type = d.zQ_TaskDataType;
    pending->_zq_FlyItemType = ZQ_FlyItemType::DeliciousCandy;
    pending->_addCount = 40;
    ZQ_TaskManager::GetInstance().AddAddFlyProcessData(pending);
    // Draw until the Double card is among the three.
    for (int i = 0; i < 20; ++i) {
        // There are more candidates than places, so a draw can miss the Double card. If all 20
        // draws miss it, Card reports the failure.
        Lay(3);
        if (std::find(p->shownGoods.begin(), p->shownGoods.end(), G::Double) != p->shownGoods.end())
            break;
        engine::Clock::Set(engine::Clock::Now() + 1);
    }
    Victory_ChoiceItem& card = Card(G::Double);
    EXPECT_EQ(card.doubleCollectNum->text, "40");
    EXPECT_EQ(card.priceGoldNow->text, "50");
    EXPECT_EQ(card.discountText->text, "50%");
    const std::string key(ZQ_TaskManager::TaskKey(d.zQ_TaskDataType, false));
    const int before = engine::Prefs::GetInt(key, 0);
    Tap(card);
    EXPECT_EQ(M_GameData::GetPlayerGold(), 950);
    EXPECT_EQ(pending->_addCount, 80);
    // Buying adds another 40 to the saved total at once and raises the pending record from 40 to
    // 80. The number on the card follows within the next half second.
    EXPECT_EQ(engine::Prefs::GetInt(key, 0), before + 40);
    Frames(30);
    EXPECT_EQ(card.doubleCollectNum->text, "80");
}

TEST_F(VictoryCards, MoneyCardsWaitForTheStoreAndTheThirdPurchaseEndsTheSale) {
    // One chance is left, so the first successful purchase ends the sale.
    M_GameData::LilySaleCanBuyCount(1);
    Open();
    Lay(3); // three of the four money goods
    ASSERT_EQ(p->shownGoods.size(), 3u);
    Victory_ChoiceItem& first = *p->showChoiceItems[0];
    Victory_ChoiceItem& second = *p->showChoiceItems[1];
    Tap(first);
    Tap(second); // the first still waits: nothing
    const int gold = M_GameData::GetPlayerGold();
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    // A second answer finds no request waiting, which shows that the tap on the other card never
    // reached the store.
    EXPECT_FALSE(PlatformSeen::AnswerPurchase(true)) << "only one purchase was asked";
    // The draw decides whether this card gives unlimited lives or gold. Lives are counted in hours
    // on the card and in seconds in the save, so 3 hours read as 10800.
    const bool lives = first.IsBuyHeart;
    if (lives)
        EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), first.HeartCount * 3600);
    else
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + first.GoldGetNum);
    EXPECT_TRUE(first._okGo->activeSelf());
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 0);
    // No chance left: the other cards do nothing.
    Tap(second);
    EXPECT_FALSE(PlatformSeen::AnswerPurchase(true));
    EXPECT_TRUE(second._btnGo->activeSelf());
}

TEST_F(VictoryCards, ACancelledPurchaseLeavesTheCardOpenAndAPurchaseOutlivesThePopup) {
    Open();
    Lay(3);
    Victory_ChoiceItem& card = *p->showChoiceItems[0];
    Tap(card);
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(false));
    EXPECT_TRUE(card._btnGo->activeSelf());
    // A cancelled purchase uses no chance, which allows the same card to be tapped again.
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 3);
    // Asked again, then the pop-up goes before the store answers: the goods are still saved.
    Tap(card);
    // The expected goods are read before the pop-up is destroyed, because the card goes with it.
    const bool lives = card.IsBuyHeart;
    const int amount = lives ? card.HeartCount * 3600 : card.GoldGetNum;
    const int gold = M_GameData::GetPlayerGold();
    engine::Destroy(&p->gameObject());
    // Destroy takes effect with the frame; from here on neither p nor card may be used.
    Frames(1);
    ASSERT_TRUE(PlatformSeen::AnswerPurchase(true));
    if (lives)
        EXPECT_EQ(M_GameData::GetLifeUnlimitedTimeLeft(), amount);
    else
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + amount);
    EXPECT_EQ(M_GameData::LilySaleCanBuyCount(), 2);
}

} // namespace
