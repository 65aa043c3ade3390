// The collection events' pop-ups on the map: CandyBoom's cycles and their claim through the
// map's gift box and pack, DeliciousCandy's stages and lollipops, LuckyEggs' item rule, its
// ordinary rewards, an unclaimed reward kept for the next opening, the hammer and the chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "activities/ActivityCandyBoom.h"
#include "activities/ActivityDeliciousCandy.h"
#include "activities/ActivityLuckyEggs.h"
#include "activities/ActivityTips.h"
#include "activities/LuckyEgg.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Skeleton.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageManager.h"
#include "map/activity_fixture.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/PlatformSeen.h"
#include "ui/RewardClaimPopup.h"

namespace {

using activity_test::ActivityMap;
using activity_test::Info;
using engine::GameObject;
using RT = ActivityRewardType;

// Reward step i pays `base + i` gold, so a payment names its step.
std::vector<ActivityRewardGroup> Steps(int n, int base) {
    std::vector<ActivityRewardGroup> steps;
    for (int i = 0; i < n; ++i)
        steps.push_back(ActivityRewardGroup{1, i, {{RT::Gold, base + i}}});
    return steps;
}

class CollectEvents : public ActivityMap {
protected:
    void SetUp() override {
        ActivityMap::SetUp();
        config.boom = Info(ActivityName::CandyBoom, 1, 48);
        config.boom.totalLevel = 3;
        config.boom.rewardGroups = Steps(3, 100);
        config.delicious = Info(ActivityName::DeliciousCandy, 1, 48);
        config.delicious.rewardGroups = Steps(6, 200);
        config.eggs = Info(ActivityName::LuckyEggs, 1, 72);
        config.eggs.totalLevel = 16;
        config.eggs.rewardGroups = Steps(11, 300);
        config.Apply();
        M_GameData::SetRefreshActivityDay(Today()); // drawn already: each test starts its own
        ZQ_TaskManager::GetInstance().ResetDataBuffer();
        ZQ_TaskManager::GetInstance().addFlyProcessDatas.clear();
    }
    void TearDown() override {
        ZQ_TaskManager::GetInstance().ResetDataBuffer();
        ZQ_TaskManager::GetInstance().addFlyProcessDatas.clear();
        ActivityMap::TearDown();
    }
    template <class T> static T* Find() { return GameObject::FindObjectOfType<T>(); }
    static std::string Current(engine::SkeletonGraphic* s) {
        engine::TrackEntry* e = s ? s->state().GetCurrent(0) : nullptr;
        return e ? e->animationName() : "";
    }
    // Opens the map's gift box, claims its pack and declines the once-more offer after it.
    static void OpenBoxAndClaim(MapsManager& m) {
        Seconds(0.7f);
        ASSERT_TRUE(m._giftBoxAnim->gameObject().activeSelf()) << "the gift box is up";
        m.ClickToOpenGift();
        Seconds(1.5f);
        ASSERT_TRUE(m.m_packGo);
        auto* pack = m.m_packGo->GetComponent<PopupPackInMap>();
        ASSERT_NE(pack, nullptr);
        pack->OnButtonClick(pack->Button_OpenNormal.get());
        Seconds(1.0f);
        if (GameObject* once = m.m_onceMorePackGo.get())
            once->GetComponent<PopupOnceMore>()->CloseClick();
        Seconds(1.5f);
    }
    static void Won(ZQ_TaskDataType type, int count) {
        ZQ_TaskManager::GetInstance().AddData(type, count);
        ZQ_TaskManager::GetInstance().PushData(true);
    }
};

// ---- CandyBoom ----------------------------------------------------------------------------

TEST_F(CollectEvents, CandyBoomShowsTheCountOfItsCyclesTarget) {
    OpenMap(12);
    M_GameData::RefreshCandyBoom(Today());
    struct Case {
        int size, collected;
        const char* text;
        bool full;
    };
    for (const Case c : {Case{1, 10, "10/50", false}, Case{2, 40, "40/80", false},
                         Case{3, 119, "119/120", false}, Case{1, 80, "80/50", true}}) {
        SCOPED_TRACE(c.text);
        M_GameData::CandyBoomLevel(c.size);
        M_GameData::CandyBoomTargetCollectCount(c.collected);
        auto* p = dynamic_cast<ActivityCandyBoom*>(Hub().OpenCandyBoomActivityPopup(true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Text_target->text, c.text);
        EXPECT_EQ(p->isFull, c.full);
        EXPECT_FLOAT_EQ(p->Rect_Bar->sizeDelta.x,
                        c.full ? p->maxScore
                               : p->minScore + (p->maxScore - p->minScore) * c.collected /
                                                   M_GameData::CandyBoomTargetNeedCount());
        EXPECT_EQ(p->Text_Play->text,
                  LanguageManager::GetGameText(c.full ? LanguageText::GetBonus
                                                      : LanguageText::activity_btt_play));
        EXPECT_EQ(p->_giftAnim->skeleton().skinName(), "liwu_" + std::to_string(c.size));
        p->CloseButtonClick();
        Seconds(1.0f);
        EXPECT_EQ(Find<ActivityCandyBoom>(), nullptr);
    }
}

TEST_F(CollectEvents, CandyBoomCountsWinsOnlyWhileItRunsForUpToTheDayAfterItsStart) {
    const int d = Today();
    SetDay(d, 12 * 3600);
    M_GameData::RefreshCandyBoom(d);
    M_GameData::CandyBoomLevel(3);
    EXPECT_EQ(M_GameData::GetCandyBoomTimeLeftInSeconds(), 86400 + 43200);
    Won(ZQ_TaskDataType::Collect_Item_Multy, 20);
    EXPECT_EQ(M_GameData::CandyBoomTargetCollectCount(), 20);
    SetDay(d + 1, 18 * 3600);
    EXPECT_EQ(M_GameData::GetCandyBoomTimeLeftInSeconds(), 6 * 3600);
    SetDay(d + 2, 1);
    EXPECT_EQ(M_GameData::GetCandyBoomTimeLeftInSeconds(), 0);
    Won(ZQ_TaskDataType::Collect_Item_Multy, 20);
    EXPECT_EQ(M_GameData::CandyBoomTargetCollectCount(), 20) << "over: nothing counts";
}

// A won level fills the cycle: the next map visit opens the pop-up through the chain, Play opens
// the map's gift box and pack, which pay the cycle's step, and the next cycle shows. A second
// claim that month sends the completion again but stamps the calendar once.
TEST_F(CollectEvents, AWonLevelAtTheTargetOpensCandyBoomWhichPaysAndShowsTheNextCycle) {
    M_GameData::RefreshCandyBoom(Today());
    const int stamps = M_GameData::MonthlyActivityCalendarStamp();
    for (int claim = 1; claim <= 2; ++claim) {
        SCOPED_TRACE(claim);
        const int size = M_GameData::CandyBoomLevel(), next = M_GameData::CandyBoomLevelNext();
        Won(ZQ_TaskDataType::Collect_Item_Multy, M_GameData::CandyBoomTargetNeedCount());
        ASSERT_TRUE(M_GameData::IsCandyBoomPopupReadyShow());
        MapsManager& m = OpenMap(12);
        Seconds(3.0f); // the fly-ins land
        auto* p = Find<ActivityCandyBoom>();
        ASSERT_NE(p, nullptr) << "the chain opens the full cycle's pop-up";
        EXPECT_FALSE(M_GameData::IsCandyBoomPopupReadyShow());
        ASSERT_TRUE(p->isFull);
        const int gold = M_GameData::GetPlayerGold();
        p->PlayButtonClick();
        EXPECT_TRUE(p->isEnd);
        EXPECT_EQ(Current(p->_giftAnim.get()), "libaonotag_open");
        OpenBoxAndClaim(m);
        Seconds(3.0f); // the claw's change and the gold's flight
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 100 + size - 1) << "step size - 1";
        EXPECT_EQ(M_GameData::CandyBoomLevel(), next) << "the next box becomes current";
        EXPECT_NE(M_GameData::CandyBoomLevelNext(), next);
        EXPECT_FALSE(p->isEnd);
        EXPECT_FALSE(p->isFull);
        EXPECT_EQ(p->Text_target->text,
                  "0/" + std::to_string(M_GameData::CandyBoomTargetNeedCount()));
        EXPECT_EQ(p->_giftAnim->skeleton().skinName(), "liwu_" + std::to_string(next));
        EXPECT_EQ(p->_giftAnim_Next->skeleton().skinName(),
                  "liwu_" + std::to_string(M_GameData::CandyBoomLevelNext()));
        EXPECT_EQ(PlatformSeen::Design("Activity:CandyBoom:Complete"), claim);
        EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), stamps + 1);
        p->CloseButtonClick();
        Seconds(1.0f);
    }
}

// ---- DeliciousCandy -----------------------------------------------------------------------

TEST_F(CollectEvents, DeliciousCandysColourOrderStartsWithAColourOfTheNewestLevel) {
    // Level 12 has colours 0 to 4 only, level 1 colours 0 to 3.
    for (int level : {12, 1}) {
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        for (int seed = 0; seed < 40; ++seed) {
            engine::Random::InitState(static_cast<std::uint32_t>(seed));
            M_GameData::refreshDeliciousCandyTargetList();
            const std::vector<int> order = M_GameData::GetDeliciousCandyTargetList();
            ASSERT_EQ(std::set<int>(order.begin(), order.end()).size(), 6u) << seed;
            EXPECT_TRUE(M_GameData::isLastLevelContainsItem(order.front())) << seed;
            EXPECT_LT(order.front(), level == 12 ? 5 : 4) << seed;
        }
    }
}

// Reopened in stage 3: lollipops 0 to 2 sit in the finished row, 3 in the slot with its glow,
// 4 and 5 locked at the row's places of 3 and 4; the needs and gift sizes follow the stage.
TEST_F(CollectEvents, DeliciousCandyPlacesItsLollipopsAndNeedsByStage) {
    OpenMap(12);
    M_GameData::RefreshDeliciousCandy(Today());
    const char* const skins[] = {"liwu_1", "liwu_1", "liwu_2", "liwu_2", "liwu_3", "liwu_3"};
    for (int stage = 0; stage < 6; ++stage) {
        SCOPED_TRACE(stage);
        M_GameData::DeliciousCandyLevel(stage);
        auto* p = dynamic_cast<ActivityDeliciousCandy*>(Hub().OpenDeliciousActivityPopup(true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Text_target->text, "0/" + std::to_string(30 + 20 * stage));
        EXPECT_EQ(p->_giftAnim->skeleton().skinName(), skins[stage]);
        for (int i = 0; i < 6; ++i) {
            const Lollipop& l = *p->Lollipops[static_cast<std::size_t>(i)];
            const engine::Transform& t = l.transform();
            if (i < stage) {
                EXPECT_EQ(l.state, LollipopState::Complete) << i;
                EXPECT_EQ(t.parent(), p->Tran_Completes.get()) << i;
                EXPECT_EQ(t.localPosition.x, p->config.otherLollipopTranInfos[i].Info.Position.x);
                EXPECT_FLOAT_EQ(t.localScale.x, 0.9f);
            } else if (i == stage) {
                EXPECT_EQ(l.state, LollipopState::Active) << i;
                EXPECT_EQ(t.parent(), p->Tran_Active.get()) << i;
                EXPECT_TRUE(l.loopEffect) << "the active one glows";
            } else {
                EXPECT_EQ(l.state, LollipopState::Lock) << i;
                EXPECT_EQ(t.localPosition.x,
                          p->config.otherLollipopTranInfos[i - 1].Info.Position.x)
                    << i;
                EXPECT_FALSE(l.loopEffect) << i;
            }
        }
        const engine::Ref<engine::Transform> glow = p->Lollipops[stage]->loopEffect;
        ASSERT_TRUE(glow);
        p->CloseButtonClick();
        Seconds(1.0f);
        EXPECT_FALSE(glow && glow->gameObject().activeInHierarchy())
            << "the close removes the glow";
    }
    // Only the stage's colour counts.
    M_GameData::DeliciousCandyLevel(0);
    const int colour = M_GameData::GetDeliciousCandyTargetList()[0];
    const int other = (colour + 1) % 6;
    Won(static_cast<ZQ_TaskDataType>(other + 1), 25);
    EXPECT_EQ(M_GameData::DeliciousCandyCollectCount(), 0);
    Won(static_cast<ZQ_TaskDataType>(colour + 1), 30);
    EXPECT_EQ(M_GameData::DeliciousCandyCollectCount(), 30);
    EXPECT_TRUE(M_GameData::IsDeliciousCandyPopupReadyShow());
}

// A met need claimed through the map's gift box: the pack pays the stage's step and raises the
// stage; the paid lollipop jumps to the row and the next one becomes active. The sixth claim
// completes the event, moves its start day back and runs the daily draw.
TEST_F(CollectEvents, DeliciousCandyClaimsMoveTheLollipopsAndTheSixthCompletesTheEvent) {
    MapsManager& m = OpenMap(12);
    M_GameData::RefreshDeliciousCandy(Today());
    for (int stage : {2, 5}) {
        SCOPED_TRACE(stage);
        M_GameData::DeliciousCandyLevel(stage);
        M_GameData::DeliciousCandyCollectCount(30 + 20 * stage);
        auto* p = dynamic_cast<ActivityDeliciousCandy*>(Hub().OpenDeliciousActivityPopup(true));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isFull);
        const int gold = M_GameData::GetPlayerGold();
        p->PlayButtonClick();
        EXPECT_TRUE(p->isEnd);
        Seconds(0.1f);
        EXPECT_EQ(m.giftID, stage / 2 + 1) << "the box of the stage's size";
        OpenBoxAndClaim(m);
        EXPECT_EQ(M_GameData::DeliciousCandyLevel(), stage + 1);
        Seconds(3.0f);
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 200 + stage);
        if (stage == 5) {
            EXPECT_TRUE(M_GameData::IsDeliciousCandyComplete());
            EXPECT_EQ(M_GameData::GetDeliciousCandyTimeLeftInSeconds(), 0);
            EXPECT_EQ(engine::Prefs::GetInt("DeliciousCandyActiveDay", 0), Today() - 1)
                << "more than a day was left";
            EXPECT_EQ(Find<ActivityDeliciousCandy>(), nullptr) << "the pop-up closed";
            break;
        }
        EXPECT_EQ(p->Lollipops[stage]->state, LollipopState::Complete);
        EXPECT_EQ(p->Lollipops[stage]->transform().parent(), p->Tran_Completes.get());
        EXPECT_EQ(p->Lollipops[stage + 1]->state, LollipopState::Active);
        EXPECT_EQ(p->Lollipops[stage + 1]->transform().parent(), p->Tran_Active.get());
        EXPECT_TRUE(p->Lollipops[stage + 1]->loopEffect);
        EXPECT_EQ(p->Text_target->text, "0/" + std::to_string(30 + 20 * (stage + 1)));
        EXPECT_FALSE(p->isEnd);
        p->CloseButtonClick();
        Seconds(1.0f);
    }
}

// ---- LuckyEggs ----------------------------------------------------------------------------

TEST_F(CollectEvents, LuckyEggsItemRule) {
    struct Case {
        int opened, found, r;
        bool item;
    };
    const Case cases[] = {
        {0, 0, 37, true},  {0, 0, 38, false},  // 6 / 16: 37.5 in 100
        {1, 0, 39, true},  {1, 0, 40, false},  // 6 / 15: 40 in 100
        {2, 0, 99, true},                      // the third egg brings the first item
        {5, 5, 0, false},  {12, 5, 0, false},  // the last item never before egg 14
        {13, 5, 33, true}, {13, 5, 34, false}, // 1 / 3
        {15, 5, 99, true},                     // the last egg
        {12, 2, 99, true}, {13, 3, 99, true},  {14, 4, 99, true}, // as many eggs as items left
    };
    for (const Case& c : cases) {
        int draws = 0;
        EXPECT_EQ(ActivityLuckyEggs::HoldsItem(c.opened, c.found,
                                               [&] {
                                                   ++draws;
                                                   return c.r;
                                               }),
                  c.item)
            << c.opened << " opened, " << c.found << " found, r " << c.r;
        if (c.found == 5 && c.opened <= 12) {
            EXPECT_EQ(draws, 0);
        }
    }
    // A 72-hour run ends at the midnight into the day after next; the day after its start
    // still shows more than a day.
    const int d = Today();
    M_GameData::RefreshLuckyEggs(d);
    SetDay(d, 12 * 3600);
    EXPECT_EQ(M_GameData::GetLuckyEggsTimeLeftInSeconds(), 2 * 86400 + 43200);
    SetDay(d + 1, 12 * 3600);
    EXPECT_GT(M_GameData::GetLuckyEggsTimeLeftInSeconds(), 86400);
    SetDay(d + 2, 0);
    EXPECT_EQ(M_GameData::GetLuckyEggsTimeLeftInSeconds(), 0);
}

TEST_F(CollectEvents, TenOrdinaryEggsUseTheTenStepsOnceEachInTheSavedOrder) {
    OpenMap(12);
    M_GameData::RefreshLuckyEggs(Today());
    auto* p = dynamic_cast<ActivityLuckyEggs*>(Hub().OpenLuckyEggsActivityPopup(true));
    ASSERT_NE(p, nullptr);
    std::set<int> steps;
    for (int j = 0; j < 10; ++j) {
        M_GameData::LuckyEggsLevel(j); // j ordinary eggs opened, no item yet
        const RewardClaimItemData line = p->GetItemRewardData(false);
        EXPECT_EQ(line.type, RewardClaimItemType::Gold);
        EXPECT_EQ(line.number, 300 + M_GameData::GetNormalEggRewardID(j)) << j;
        steps.insert(line.number - 300);
    }
    EXPECT_EQ(steps, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// An ordinary egg cracked and the pop-up gone before the reward was claimed: the next opening
// shows the reward and pays it, and the opening after that shows nothing.
TEST_F(CollectEvents, AnOrdinaryEggsRewardLostToAClosedPopUpIsClaimedAtTheNextOpening) {
    OpenMap(12);
    M_GameData::RefreshLuckyEggs(Today());
    for (int k = 0; k < 5; ++k)
        M_GameData::SetLuckyEggsRewardsOpen(k);
    M_GameData::LuckyEggsLevel(6); // five items found: this egg is ordinary
    M_GameData::IsLuckyEggReady(true);
    auto* p = dynamic_cast<ActivityLuckyEggs*>(Hub().OpenLuckyEggsActivityPopup(true));
    ASSERT_NE(p, nullptr);
    Seconds(0.6f); // the hammer comes in
    p->OpenEgg(3);
    EXPECT_EQ(M_GameData::GetLuckyEggsState()[3], 1);
    EXPECT_FALSE(M_GameData::IsLuckyEggReady());
    const int reward = 300 + M_GameData::GetNormalEggRewardID(1);
    EXPECT_EQ(M_GameData::LuckyEggsPendingRewardType(),
              static_cast<int>(RewardClaimItemType::Gold));
    EXPECT_EQ(M_GameData::LuckyEggsPendingRewardNumber(), reward);
    p->OpenEgg(4);
    EXPECT_EQ(M_GameData::GetLuckyEggsState()[4], 0) << "no hammer left for a second egg";
    // The game is left before the hammer lands.
    engine::Destroy(p->RootObject());
    Seconds(0.1f);
    ASSERT_EQ(Find<RewardClaimItem>(), nullptr);

    const int gold = M_GameData::GetPlayerGold();
    Hub().popupLuckyEggsGo = nullptr;
    ASSERT_NE(Hub().OpenLuckyEggsActivityPopup(true), nullptr);
    Seconds(0.2f);
    ASSERT_NE(Find<RewardClaimPopup>(), nullptr) << "the reward shows again";
    Seconds(4.0f);
    EXPECT_EQ(Find<RewardClaimPopup>(), nullptr);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + reward);
    EXPECT_EQ(M_GameData::LuckyEggsPendingRewardType(), -1);
    Find<ActivityLuckyEggs>()->CloseButtonClick();
    Seconds(1.0f);
    ASSERT_NE(Hub().OpenLuckyEggsActivityPopup(true), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(Find<RewardClaimPopup>(), nullptr) << "shown once";
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + reward);
}

TEST_F(CollectEvents, ClosingLuckyEggsWithAHammerReadyAsksAndLosesTheHammer) {
    OpenMap(12);
    M_GameData::RefreshLuckyEggs(Today());
    M_GameData::IsLuckyEggReady(true);
    auto* p = dynamic_cast<ActivityLuckyEggs*>(Hub().OpenLuckyEggsActivityPopup(true));
    ASSERT_NE(p, nullptr);
    Seconds(0.6f);
    EXPECT_FALSE(p->PlayButton->activeSelf()) << "the eggs wait for the hammer";
    EXPECT_TRUE(p->eggs[0]->GetComponent<LuckyEgg>()->enabled()) << "and wobble";
    for (bool yes : {false, true}) {
        p->CloseButtonClick();
        ActivityTips* tip = Find<ActivityTips>();
        ASSERT_NE(tip, nullptr) << "asked first";
        EXPECT_FALSE(p->isEnd);
        yes ? tip->ui_btnYes() : tip->ui_btnNo();
        Seconds(0.5f);
        EXPECT_EQ(Find<ActivityTips>(), nullptr);
        EXPECT_EQ(p->isEnd, yes);
        EXPECT_EQ(M_GameData::IsLuckyEggReady(), !yes);
    }
    Seconds(1.0f);
    EXPECT_EQ(Find<ActivityLuckyEggs>(), nullptr);
}

// The sixth item: the hammer strikes, the item shows, the chest opens through the map's gift
// box and pays step 10; with all sixteen eggs open the event is complete.
TEST_F(CollectEvents, TheSixthItemOpensTheChestWhichPaysStepTenAndTheLastEggCompletes) {
    MapsManager& m = OpenMap(12);
    M_GameData::RefreshLuckyEggs(Today());
    for (int k = 0; k < 5; ++k)
        M_GameData::SetLuckyEggsRewardsOpen(k);
    for (int i = 0; i < 15; ++i)
        M_GameData::OpenLuckyEgg(i);
    M_GameData::IsLuckyEggReady(true);
    auto* p = dynamic_cast<ActivityLuckyEggs*>(Hub().OpenLuckyEggsActivityPopup(true));
    ASSERT_NE(p, nullptr);
    const int gold = M_GameData::GetPlayerGold();
    Seconds(0.6f);
    EXPECT_TRUE(p->hammerAnim->gameObject().activeSelf());
    p->OpenEgg(15);
    EXPECT_EQ(p->rewardClaimItemDatas[0].type, RewardClaimItemType::Item_5);
    EXPECT_EQ(M_GameData::LuckyEggsPendingRewardType(), -1) << "items keep their own rule";
    EXPECT_FALSE(p->m_Scaler->GetComponent<engine::CanvasGroup>()->interactable);
    Seconds(1.0f); // the strike
    EXPECT_TRUE(p->m_Scaler->GetComponent<engine::CanvasGroup>()->interactable);
    Seconds(3.0f); // the claim shows the item
    EXPECT_TRUE(p->targets[5]->gameObject().activeSelf());
    EXPECT_TRUE(M_GameData::IsLuckyEggsGiftReady());
    EXPECT_EQ(Current(p->_giftAnim.get()), "libaonotag_open");
    OpenBoxAndClaim(m);
    Seconds(3.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 310) << "the chest pays step 10";
    EXPECT_EQ(PlatformSeen::Design("Activity:LuckyEggs:RewardGiftChest"), 1);
    EXPECT_FALSE(M_GameData::IsLuckyEggsGiftReady());
    EXPECT_TRUE(M_GameData::IsLuckyEggsComplete());
    EXPECT_EQ(PlatformSeen::Design("Activity:LuckyEggs:Complete"), 1);
    EXPECT_EQ(Find<ActivityLuckyEggs>(), nullptr);
}

} // namespace
