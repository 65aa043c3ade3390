// The month events' pop-ups on the map with the hub: the watering candy tree, the fertilizer
// flowers, the ValentineDay hearts and the DoubleSweet run, their prizes through the map's gift
// box and pack, and their windows on a set clock.
#include <gtest/gtest.h>

#include <string>

#include "activities/ActivityDoubleSweet.h"
#include "activities/ActivityFertilizer.h"
#include "activities/ActivityManage.h"
#include "activities/ActivityValentineDay.h"
#include "activities/ActivityWateringCandyTree.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/PlatformSeen.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

namespace {

using engine::GameObject;
using RT = ActivityRewardType;
using WaterTree = M_GameData::WaterTree;

// Unlock level 1 and the 48 duration are the same for each event here, so the tests differ only in
// name and reward groups, and the level 30 that Map() opens by default is past the unlock.
ActivityInfo Month(ActivityName name, std::vector<ActivityRewardGroup> groups) {
    return ActivityInfo{.name = name, .unlockLevel = 1, .duration = 48, .rewardGroups = groups};
}

// A test sets the clock and the saved progress, opens the map with Map(), opens a pop-up through
// Hub(), then moves time on with Seconds(). Progress lives in static M_GameData values, not in the
// pop-up, so it carries over from one opening to the next.
class MonthEvents : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FixedStart(0);
        QuietMap({30, 30}, 100);
        Vals::Inst()._GoldChestStartLevel = 100;
        PlatformSeen::VideoReady(false);
        ActivityGroup month;
        month.groupType = ActivityGroupType::Totalize;
        std::vector<ActivityRewardGroup> lines;
        for (int l = 0; l < 8; ++l) // line l pays l + 1 rockets and, on the diagonals, gold
            lines.push_back(ActivityRewardGroup{
                l >= 6 ? 2 : 1, 0,
                l >= 6 ? std::vector<ActivityReward>{{RT::Rocket, l + 1}, {RT::Gold, 100}}
                       : std::vector<ActivityReward>{{RT::Rocket, l + 1}}});
        // The three DoubleSweet groups are the prizes of its three marks in order: 40, 60 and 100
        // gold. ValentineDay gets no groups, so the prizes its test sees do not come from this
        // table.
        for (const ActivityInfo& i :
             {Month(ActivityName::Watering, {ActivityRewardGroup{1, 0, {{RT::Gold, 300}}}}),
              Month(ActivityName::Fertilizer, lines), Month(ActivityName::ValentineDay, {}),
              Month(ActivityName::DoubleSweet, {ActivityRewardGroup{1, 0, {{RT::Gold, 40}}},
                                                ActivityRewardGroup{1, 0, {{RT::Gold, 60}}},
                                                ActivityRewardGroup{1, 0, {{RT::Gold, 100}}}})})
            month.activityInfos.push_back(ActivityInfoContainer{i});
        Activity_Config::Inst().SetGroups({month});
        // This stamps the day of the fixture's own clock. A test that moves the clock to another
        // date before opening the map has to stamp the day again.
        M_GameData::SetRefreshActivityDay(Today());
    }
    // The video state, the event groups and the runtime values are shared by the whole process, so
    // they are put back here before the base fixture goes, or the next test would inherit them.
    void TearDown() override {
        PlatformSeen::VideoReady(true);
        Activity_Config::Inst().SetGroups({});
        M_GameData::ResetRuntimeValues();
        MapFixture::TearDown();
    }
    static int Today() { return M_GameData::DayNumber(M_Functions::GetTimeStampToInt64()); }
    // Time passes only in whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so 1.1 s
    // gives 66 ticks even if the float product lands just under 66.
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    // The first frames run before the instance is read, so the scene has had time to start. The
    // reference belongs to that scene: after another scene load it must be fetched again.
    static MapsManager& Map(int last = 30) {
        OpenMapAt(last);
        Seconds(0.1f);
        return *MapsManager::_inst;
    }
    // The hub comes with the map and is dereferenced without a check, so Map() has to run first.
    static ActivityManage& Hub() { return *ActivityManage::instance(); }
    // The DoubleSweet pop-up: the chain's own when the run's start asked for it, else opened.
    static ActivityDoubleSweet* Sweet() {
        // Looking for an open pop-up first keeps a second one from being stacked on it. It also
        // means a loop must let the previous pop-up finish closing, or it would get that one back.
        if (auto* open = GameObject::FindObjectOfType<ActivityDoubleSweet>()) return open;
        return dynamic_cast<ActivityDoubleSweet*>(Hub().OpenDoubleSweetPopup(true));
    }
    // The map's gift box, once up, opened; then its pack claimed (the once-more offer declined).
    static void OpenBoxAndClaim(MapsManager& m) {
        // The waits follow the animations: 0.7 s for the box to come up and 1.5 s after the tap
        // for the pack to appear. A failed ASSERT leaves only this helper, and the calling test
        // runs on.
        Seconds(0.7f);
        ASSERT_TRUE(m._giftBoxAnim->gameObject().activeSelf());
        m.ClickToOpenGift();
        Seconds(1.5f);
        ClaimPack(m);
    }
    // Expects the pack to be up already. It is also used alone where a claim brings the pack
    // without a gift box to tap, as in DoubleSweet.
    static void ClaimPack(MapsManager& m) {
        ASSERT_TRUE(m.m_packGo);
        auto* pack = m.m_packGo->GetComponent<PopupPackInMap>();
        ASSERT_NE(pack, nullptr);
        Seconds(1.5f);
        pack->OnButtonClick(pack->Button_OpenNormal.get());
        Seconds(1.0f);
        // The once-more offer does not have to appear, so it is closed only if it exists.
        if (GameObject* once = m.m_onceMorePackGo.get())
            once->GetComponent<PopupOnceMore>()->CloseClick();
        Seconds(1.5f);
    }
    // Gives the name of the animation on track 0. A null skeleton or an empty track gives an empty
    // string, so a missing animation fails the comparison instead of crashing the test.
    static std::string Look(engine::SkeletonPlayer* sk) {
        const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
        return e ? e->animationName() : std::string{};
    }
    // Months are written as year times 100 plus month, and the end month is not part of the
    // window: 202604 closes it as April begins, just as 202613 closes the December one at 1
    // January.
    static void WateringWindow() {
        M_GameData::WateringMonthStartTime(202603);
        M_GameData::WateringMonthEndTime(202604);
    }
    static void FertilizerWindow() {
        M_GameData::FertilizerMonthStartTime(202603);
        M_GameData::FertilizerMonthEndTime(202604);
    }
};

// ---- watering ---------------------------------------------------------------------------------

TEST_F(MonthEvents, WateringSpendsAHundredDropsAndGrowsOneStageEveryTwoWaterings) {
    Map();
    WateringWindow();
    // The first three numbers are the state before one tap, the last three the state expected
    // after it.
    struct Case {
        const char* name;
        int drops, exp, stage;
        int drops2, exp2, stage2;
    };
    // A tap costs 100 drops and adds 100 exp, and the stage reached is exp / 200, up to 5. From
    // 300 drops and 500 exp at stage 2, one tap leaves 200 drops and 600 exp at stage 3, although
    // the drops would pay for three.
    const Case cases[] = {
        {"99 drops are refused", 99, 0, 0, 99, 0, 0},
        {"the first watering stays a sapling", 100, 0, 0, 0, 100, 0},
        {"the second grows a stage", 100, 100, 0, 0, 200, 1},
        {"one stage at most", 300, 500, 2, 200, 600, 3},
        {"the fruit tree", 100, 900, 4, 0, 1000, 5},
        {"no watering past the fruit tree", 500, 1000, 5, 500, 1000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M_GameData::SetWateringDropCount(c.drops);
        M_GameData::SetWateringTreeTotalExp(c.exp);
        M_GameData::SetWateringTreeGrowthState(static_cast<WaterTree>(c.stage));
        auto* p = dynamic_cast<ActivityWateringCandyTree*>(Hub().OpenWateringTreePopup(true));
        ASSERT_NE(p, nullptr);
        // No frame runs between the opening, the tap and the checks below, so the saved values,
        // buttons and drop text have to change within the tap itself.
        p->OnWateringButtonClick();
        EXPECT_EQ(M_GameData::GetWateringDropCount(), c.drops2);
        EXPECT_EQ(M_GameData::GetWateringTreeTotalExp(), c.exp2);
        EXPECT_EQ(static_cast<int>(M_GameData::GetWateringTreeGrowthState()), c.stage2);
        const bool fruit = c.stage2 == 5;
        EXPECT_EQ(p->m_WaterBtn->activeSelf(), !fruit);
        EXPECT_EQ(p->m_ClaimBtn->activeSelf(), fruit);
        EXPECT_EQ(p->m_HandEffectGo->activeSelf(), fruit);
        EXPECT_EQ(p->m_CurWaterDrop->text, std::to_string(c.drops2) + "/100");
        // Animation names count stages from 1. Growing from stage 2 to 3 plays "3cf" for the old
        // stage, then rests on "4xh" for the new one.
        if (c.stage2 != c.stage) {
            Seconds(0.2f);
            EXPECT_EQ(Look(p->m_TreeAni.get()), std::to_string(c.stage + 1) + "cf");
            Seconds(1.2f);
            EXPECT_EQ(Look(p->m_TreeAni.get()), std::to_string(c.stage + 2) + "xh")
                << "the next stage rests after the growth";
        }
        // The close needs its time to finish before the next case opens the same pop-up with other
        // values.
        p->CloseButtonClick();
        Seconds(1.1f);
    }
}

TEST_F(MonthEvents, TheTreesBarGrowsFromBeforeTheLatestWatering) {
    Map();
    WateringWindow();
    // The fill is 0.11 plus 0.089 for each 100 exp. At 1000 exp the bar therefore starts from the
    // 900 mark, 0.11 + 9 * 0.089 = 0.911, and ends at 1.0. With no exp there is no latest
    // watering, so it stays at 0, not 0.11, and nothing sparkles.
    struct Case {
        int exp;
        float from, to;
        bool sparkle;
    } cases[] = {{0, 0, 0, false}, {100, 0.11f, 0.199f, true}, {1000, 0.911f, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        M_GameData::SetWateringTreeTotalExp(c.exp);
        auto* p = dynamic_cast<ActivityWateringCandyTree*>(Hub().OpenWateringTreePopup(true));
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->barFrom, c.from, 1e-4);
        EXPECT_NEAR(p->barTo, c.to, 1e-4);
        EXPECT_EQ(p->m_LoopParticalRect->gameObject().activeSelf(), c.sparkle);
        Seconds(0.6f);
        EXPECT_NEAR(p->m_ExpProgress->fillAmount, c.to, 1e-4);
        const float h = p->progressHeight;
        // The sparkle rides on the top edge of the fill, measured from the bar's middle: a full
        // bar puts it at h / 2, and a fill of 0.199 at -0.301 h.
        EXPECT_NEAR(p->m_LoopParticalRect->localPosition.y, h * c.to - h / 2, 1e-2);
        p->CloseButtonClick();
        Seconds(1.1f);
    }
}

TEST_F(MonthEvents, TheFruitTreesPrizeIsTakenAsThePackGrantsAndFinishesTheMonthOnce) {
    MapsManager& m = Map();
    WateringWindow();
    M_GameData::SetWateringTreeTotalExp(1000);
    M_GameData::SetWateringTreeGrowthState(WaterTree::FruitTree);
    // The hub's button is switched on first, so that finding it hidden at the end shows that the
    // claim did it.
    Hub().SetWateringTreeActivityOpen(true);
    auto* p = dynamic_cast<ActivityWateringCandyTree*>(Hub().OpenWateringTreePopup(true));
    ASSERT_NE(p, nullptr);
    // The pop-up is destroyed during this test, so its end is checked through a Ref, which then
    // tests false; the raw pointer must not be used after that.
    const engine::Ref<ActivityWateringCandyTree> ref(p);
    p->OnClaimPrizeBtnClick();
    EXPECT_TRUE(p->isGetRewarding);
    Seconds(1.1f);
    p->OnClaimPrizeBtnClick(); // refused while the claim is under way
    m.ClickToOpenGift();
    Seconds(1.5f);
    ASSERT_TRUE(m.m_packGo);
    auto* pack = m.m_packGo->GetComponent<PopupPackInMap>();
    const int gold = M_GameData::GetPlayerGold();
    // With the pack up but not accepted, the prize still counts as untaken, so leaving at this
    // point does not lose it. The flag turns within the click on the normal button, before another
    // frame runs.
    EXPECT_FALSE(M_GameData::GetWateringPrize());
    Seconds(1.5f);
    pack->OnButtonClick(pack->Button_OpenNormal.get());
    EXPECT_TRUE(M_GameData::GetWateringPrize()) << "taken as the pack grants";
    Seconds(1.0f);
    if (GameObject* once = m.m_onceMorePackGo.get())
        once->GetComponent<PopupOnceMore>()->CloseClick();
    // Leaves time for the coins to reach the total and for the callback to close the pop-up.
    Seconds(3.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 300);
    EXPECT_FALSE(ref) << "the callback closed the pop-up";
    EXPECT_FALSE(Hub().activityWateringTreeButton->activeSelf());
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_EQ(PlatformSeen::Design("Activity:Watering:Complete"), 1);
    // A second callback (another pop-up) stamps nothing more; a taken prize refuses a claim.
    auto* again = dynamic_cast<ActivityWateringCandyTree*>(Hub().OpenWateringTreePopup(true));
    ASSERT_NE(again, nullptr);
    // Called directly, as if a second pack had finished, to show that the month's stamp stays at
    // 1.
    again->CallBack();
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    Seconds(1.1f);
    again = dynamic_cast<ActivityWateringCandyTree*>(Hub().OpenWateringTreePopup(true));
    ASSERT_NE(again, nullptr);
    again->OnClaimPrizeBtnClick();
    EXPECT_FALSE(again->isGetRewarding);
}

TEST_F(MonthEvents, ADecemberWindowEndsAtTheFirstOfJanuary) {
    Map();
    M_GameData::WateringMonthStartTime(202612);
    // Month 13 stands for January of the next year. One second before midnight one second is left,
    // and at midnight itself none, so the end moment is already outside the window.
    M_GameData::WateringMonthEndTime(202613);
    engine::Clock::Set(engine::Clock::FromDate(2026, 12, 31, 23, 59, 59));
    EXPECT_EQ(M_GameData::GetWateringTimeLeftInSeconds(), 1);
    engine::Clock::Set(engine::Clock::FromDate(2027, 1, 1, 0, 0, 0));
    EXPECT_EQ(M_GameData::GetWateringTimeLeftInSeconds(), 0);
}

// ---- fertilizer -------------------------------------------------------------------------------

TEST_F(MonthEvents, AFlowerTakesSixtyAUseOneTapASecond) {
    Map();
    FertilizerWindow();
    // One short of the 60 that a use costs, so the tap must change neither the flower nor the
    // stock.
    M_GameData::SetFertilizerCount(59);
    auto* p = dynamic_cast<ActivityFertilizer*>(Hub().OpenFertilizerPopup(true));
    ASSERT_NE(p, nullptr);
    // The array counts from 0 and the saved flower numbers from 1, so index 4 is flower 5.
    ActivityFlowerItem& flower = *p->m_kFlowerItemArray[4];
    flower.OnFertilizerFlower();
    // Longer than the one second that taps share, so the next tap is not turned away for coming
    // too early.
    Seconds(1.1f);
    EXPECT_EQ(M_GameData::GetFlowersFertilizerCount(5), 0);
    EXPECT_EQ(M_GameData::GetFertilizerCount(), 59);
    M_GameData::SetFertilizerCount(120);
    flower.OnFertilizerFlower();
    flower.OnFertilizerFlower(); // within the shared second
    Seconds(1.1f);
    flower.OnFertilizerFlower();
    Seconds(1.1f);
    EXPECT_EQ(M_GameData::GetFlowersFertilizerCount(5), 2);
    EXPECT_EQ(M_GameData::GetFertilizerCount(), 0);
    EXPECT_EQ(Look(flower.m_flowerAni.get()), "3_DJ");
    // The bar towards the next use.
    for (auto [have, width] : {std::pair{0, 0.0f}, {30, 524.5f}, {59, 1031.5167f}}) {
        // The width is have / 60 of a full 1049: 30 gives 524.5 and 59 gives 1031.5167.
        M_GameData::SetFertilizerCount(have);
        p->UpdateUIInfo();
        EXPECT_NEAR(p->m_ProgressRect->sizeDelta.x, width, 0.01) << have;
    }
}

// Flowers 1, 9, 3 and 7 have bloomed: blooming 5 completes both diagonals at once, paid in one
// pack (rockets 7 + 8, gold 100 + 100) after the bloom's 15 gold is claimed.
TEST_F(MonthEvents, TheBloomThatCompletesTwoLinesPaysThemInOnePack) {
    MapsManager& m = Map();
    FertilizerWindow();
    for (int f : {1, 9, 3, 7})
        M_GameData::SetFlowersFertilizerCount(f, 3);
    // Three uses make a full bloom, so flower 5 is one use short and the 60 fertilizer set next
    // pays for exactly that one.
    M_GameData::SetFlowersFertilizerCount(5, 2);
    M_GameData::SetFertilizerCount(60);
    auto* p = dynamic_cast<ActivityFertilizer*>(Hub().OpenFertilizerPopup(true));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(m.m_packGo) << "nothing to offer yet";
    const int gold = M_GameData::GetPlayerGold();
    p->m_kFlowerItemArray[4]->OnFertilizerFlower();
    Seconds(0.6f);
    EXPECT_EQ(M_GameData::GetFlowersFertilizerCount(5), 3);
    EXPECT_TRUE(p->m_lineObj[6]->activeSelf());
    EXPECT_TRUE(p->m_lineObj[7]->activeSelf());
    // With 1, 3, 5, 7 and 9 in bloom only the diagonals have all three flowers, so no other line
    // may light up.
    EXPECT_FALSE(p->m_lineObj[1]->activeSelf());
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold) << "the bloom's gold waits for its claim";
    Seconds(3.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 15);
    // A full bloom takes no more.
    M_GameData::SetFertilizerCount(60);
    p->m_kFlowerItemArray[4]->OnFertilizerFlower();
    EXPECT_EQ(M_GameData::GetFertilizerCount(), 60);

    Seconds(0.7f);
    m.ClickToOpenGift();
    Seconds(1.5f);
    ASSERT_TRUE(m.m_packGo);
    auto* pack = m.m_packGo->GetComponent<PopupPackInMap>();
    // Rewards of the same type are merged: two lines with two rewards each come out as two
    // entries, 7 + 8 = 15 rockets and 100 + 100 = 200 gold, not four.
    ASSERT_EQ(pack->_giftInPack.size(), 2u);
    for (const ActivityReward& r : pack->_giftInPack)
        EXPECT_EQ(r.number, r.type == RT::Rocket ? 15 : 200) << EnumName(r.type);
    ClaimPack(m);
    // Saved lines count from 1, so 7 and 8 are the diagonals shown by m_lineObj[6] and [7].
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(7), 1);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(8), 1);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(2), 0);
    EXPECT_EQ(Look(p->m_RewardItem[6].get()), "TC");
    // Paid lines are never paid again.
    EXPECT_FALSE(p->CheckPrizeCount());
    bool chest = false;
    PackPayment pay;
    EXPECT_TRUE(PopupPackInMap::Goods(PackType::Fertilizer, chest, pay).empty());
}

TEST_F(MonthEvents, APackClosedUnreceivedIsOfferedAgainAtTheNextOpening) {
    MapsManager& m = Map();
    FertilizerWindow();
    for (int f : {1, 2, 3})
        M_GameData::SetFlowersFertilizerCount(f, 3);
    auto* p = dynamic_cast<ActivityFertilizer*>(Hub().OpenFertilizerPopup(true));
    ASSERT_NE(p, nullptr);
    Seconds(0.7f);
    ASSERT_TRUE(m._giftBoxAnim->gameObject().activeSelf()) << "line 1 is offered at once";
    m.ClickToOpenGift();
    Seconds(1.5f);
    ASSERT_TRUE(m.m_packGo);
    // The game closes with the pack up: nothing was granted, the line stays unpaid.
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(1), 0);
    // Loading the map again replaces the old scene with its pack and pop-up, while the saved
    // flowers stay. The old map reference must not be used from here on, hence the new one below.
    engine::SceneManager::LoadScene(MapScene::kName);
    Seconds(0.1f);
    MapsManager& again = *MapsManager::_inst;
    FertilizerWindow();
    ASSERT_NE(Hub().OpenFertilizerPopup(true), nullptr);
    const int rockets = M_GameData::getToolCount(M_Tool_Type::FlyBroom);
    OpenBoxAndClaim(again);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::FlyBroom), rockets + 1);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(1), 1);
}

TEST_F(MonthEvents, AllLinesPaidFinishTheMonthAndThePopupStaysOpen) {
    Map();
    FertilizerWindow();
    for (int f = 1; f <= 9; ++f)
        M_GameData::SetFlowersFertilizerCount(f, 3);
    // With every line already paid the callback has nothing left to grant, which leaves only the
    // finishing of the month to be seen.
    for (int l = 1; l <= 8; ++l)
        M_GameData::SetFlowersCombinationReward(l, 1);
    Hub().SetFertilizerActivityOpen(true);
    auto* p = dynamic_cast<ActivityFertilizer*>(Hub().OpenFertilizerPopup(true));
    ASSERT_NE(p, nullptr);
    const engine::Ref<ActivityFertilizer> ref(p);
    p->CallBack();
    Seconds(1.0f);
    // The watering pop-up closes in its callback; this one must outlive it.
    EXPECT_TRUE(ref);
    EXPECT_FALSE(Hub().activityFertilizerButton->activeSelf());
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::Fertilizer));
    EXPECT_GT(M_GameData::GetFertilizerTimeLeftInSeconds(), 0) << "symbols still drop";
}

// ---- ValentineDay -----------------------------------------------------------------------------

TEST_F(MonthEvents, TheChainsOpeningAtFourHeartsGrowsTheBarToTheNewHeart) {
    // Clock, day stamp, progress and flag all have to be in place before Map(), because the chain
    // that opens the pop-up runs as the map opens.
    engine::Clock::Set(engine::Clock::FromDate(2020, 2, 10, 12, 0, 0));
    M_GameData::SetRefreshActivityDay(Today());
    M_GameData::SetValentineDayProgress(4);
    M_GameData::m_bIsAutoOpenValentineUI = true;
    Map();
    auto* p = GameObject::FindObjectOfType<ActivityValentineDay>();
    ASSERT_NE(p, nullptr) << "the chain opened it";
    const float w = ActivityValentineDay::kBarWidth;
    // The bar starts one heart behind, at 3/9 of its width, while the text already shows the new
    // count of 4.
    EXPECT_NEAR(p->m_ProgressRect->sizeDelta.x, 3.0f / 9 * w, 0.01);
    EXPECT_EQ(p->m_ProgressTxt->text, "4/9");
    Seconds(0.3f);
    EXPECT_EQ(Look(p->m_centerAni.get()), "jiesuo1_xunhuan");
    Seconds(1.0f + 1.3f);
    EXPECT_NEAR(p->m_ProgressRect->sizeDelta.x, 4.0f / 9 * w, 0.5);
    // The centre shows the previous heart's loop until the bar has grown, then plays the new
    // heart's entrance once and goes on to its loop.
    EXPECT_EQ(Look(p->m_centerAni.get()), "jiesuo2_ruchang");
    Seconds(2.0f);
    EXPECT_EQ(Look(p->m_centerAni.get()), "jiesuo2_xunhuan");
    EXPECT_TRUE(p->m_centerAni->state().GetCurrent(0)->loop);
    p->CloseButtonClick();
    EXPECT_FALSE(M_GameData::m_bIsAutoOpenValentineUI);
}

TEST_F(MonthEvents, ValentinePrizesAreGrantedAsTheyAreTaken) {
    engine::Clock::Set(engine::Clock::FromDate(2020, 2, 10, 12, 0, 0));
    M_GameData::SetRefreshActivityDay(Today());
    Map();
    // Seven hearts are enough for prizes 0 and 2 but not for prize 3, so both outcomes can be
    // tried in one opening.
    M_GameData::SetValentineDayProgress(7);
    auto* p = dynamic_cast<ActivityValentineDay*>(Hub().OpenValentineDayPopup(true));
    ASSERT_NE(p, nullptr);
    const int gold = M_GameData::GetPlayerGold();
    p->ClickPrize(0);
    EXPECT_TRUE(M_GameData::IsLifeUnlimited());
    // The unlimited life lasts 30 minutes, 1800 s; the tolerance of 1 allows for the clock moving
    // on.
    EXPECT_NEAR(M_GameData::GetLifeUnlimitedTimeLeft(), 1800, 1);
    EXPECT_EQ(M_GameData::GetValentineDayPrize(0), 1);
    Seconds(3.0f); // the coins fly into the top bar
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 10);
    const int hammers = M_GameData::getToolCount(M_Tool_Type::Hammer);
    p->ClickPrize(2);
    EXPECT_EQ(M_GameData::getToolCount(M_Tool_Type::Hammer), hammers + 1);
    EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 5);
    Seconds(3.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 10) << "prize 2 gives no gold";
    p->ClickPrize(3); // 9 hearts not reached
    p->ClickPrize(0); // taken
    // None of these three clicks may grant anything: the checks below find prize 3 untaken and the
    // free tool time and gold as they were.
    p->ClickPrize(4);
    EXPECT_EQ(M_GameData::GetValentineDayPrize(3), 0);
    EXPECT_EQ(M_GameData::GetValentineDayFreeToolTime(), 5);
    Seconds(3.0f);
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 10);
    const engine::Ref<ActivityValentineDay> ref(p);
    p->CloseButtonClick();
    Seconds(1.0f);
    EXPECT_FALSE(ref);
}

// ---- DoubleSweet ------------------------------------------------------------------------------

TEST_F(MonthEvents, TheLaunchBarMarksFortySixtyAndAHundred) {
    engine::Clock::Set(engine::Clock::FromDate(2020, 6, 10, 12, 0, 0));
    M_GameData::SetRefreshActivityDay(Today());
    Map();
    // The fill is not proportional to the launches: it is 0.2 at 40 but already 0.37583 at 41.
    // Past the last mark it stays at 1.0, as 150 shows.
    struct Case {
        int launches;
        float fill;
        bool c1, c2, c3;
    } cases[] = {{0, 0, false, false, false},
                 {40, 0.2f, true, false, false},
                 {41, 0.37583f, true, false, false},
                 {61, 0.61f, true, true, false},
                 {150, 1.0f, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launches);
        // Writes the saved count directly, so each case starts from an exact number and not from a
        // sum with the case before.
        engine::Prefs::SetInt("DoubleSweetLaunchSkillTime", c.launches);
        auto* p = Sweet();
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->m_ProgressRect->fillAmount, c.fill, 1e-4);
        EXPECT_EQ(p->m_Circle1->activeSelf(), c.c1);
        EXPECT_EQ(p->m_Circle2->activeSelf(), c.c2);
        EXPECT_EQ(p->m_Circle3->activeSelf(), c.c3);
        EXPECT_EQ(p->m_box1->color.a, c.c1 ? 1.0f : 0.5f);
        EXPECT_EQ(p->m_PrizeTran->activeSelf(), c.launches >= 1);
        p->CloseButtonClick();
        Seconds(1.0f);
    }
}

TEST_F(MonthEvents, ExactlySixtyPlaysTheRiseBeforeTheRest) {
    engine::Clock::Set(engine::Clock::FromDate(2020, 6, 10, 12, 0, 0));
    M_GameData::SetRefreshActivityDay(Today());
    Map();
    M_GameData::GetDoubleSweetLeftTimeInSeconds(); // the run starts
    // Reaching a mark raises the flag that asks for the pop-up; opening the pop-up takes it down
    // again, as checked below.
    M_GameData::DoubleSweetLaunchSkillTime(60);
    ASSERT_TRUE(M_GameData::bNeedShowDoubleSweetUI);
    auto* p = Sweet();
    ASSERT_NE(p, nullptr);
    Seconds(0.15f);
    EXPECT_EQ(Look(p->m_ActivityState.get()), "1-2");
    EXPECT_FALSE(M_GameData::bNeedShowDoubleSweetUI);
    Seconds(1.0f);
    EXPECT_EQ(Look(p->m_ActivityState.get()), "2_DJ");
}

TEST_F(MonthEvents, AfterTheRunTheClaimPaysTheHighestMarksStep) {
    struct Case {
        int launches;
        const char* rc;
        const char* xh;
        int gold;
    } cases[] = {{40, "RC", "XH", 40}, {61, "RC2", "XH2", 60}, {150, "RC3", "XH3", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launches);
        // A run's prize can be taken only once, so each case gets a freshly set up fixture and
        // tears it down at its end.
        SetUp();
        engine::Clock::Set(engine::Clock::FromDate(2020, 6, 10, 12, 0, 0));
        M_GameData::SetRefreshActivityDay(Today());
        // An end ten seconds in the past makes the run over but unpaid, so the pop-up opens on its
        // reward side in place of the progress side.
        M_GameData::DoubleSweetEndTimeStamp(M_Functions::GetTimeStampToInt64() - 10);
        engine::Prefs::SetInt("DoubleSweetLaunchSkillTime", c.launches);
        MapsManager& m = Map();
        Hub().SetDoubleSweetActivityOpen(true);
        auto* p = Sweet();
        ASSERT_NE(p, nullptr);
        const engine::Ref<ActivityDoubleSweet> ref(p);
        EXPECT_TRUE(p->m_RewardUI->activeSelf());
        EXPECT_FALSE(p->m_ActivityUI->activeSelf());
        Seconds(0.15f);
        EXPECT_EQ(Look(p->m_RewardState.get()), c.rc);
        Seconds(1.0f);
        EXPECT_EQ(Look(p->m_RewardState.get()), c.xh);
        const int gold = M_GameData::GetPlayerGold();
        p->ClaimButtonClick();
        p->ClaimButtonClick(); // one claim a pop-up
        ClaimPack(m);
        Seconds(1.5f);
        // Only the highest mark reached is paid, not the sum of those passed: 150 launches give
        // 100 gold, not 40 + 60 + 100 = 200.
        EXPECT_EQ(M_GameData::GetPlayerGold(), gold + c.gold);
        EXPECT_EQ(M_GameData::DoubleSweetHaveGetPrize(), 1);
        EXPECT_FALSE(ref);
        EXPECT_FALSE(Hub().activityDoubleSweetButton->activeSelf());
        EXPECT_FALSE(M_GameData::CanReceiveDoubleSweetReward());
        TearDown();
    }
}

TEST_F(MonthEvents, ARunEndingBelowFortyClosesThePopupAndHidesTheButton) {
    engine::Clock::Set(engine::Clock::FromDate(2020, 6, 10, 12, 0, 0));
    M_GameData::SetRefreshActivityDay(Today());
    Map();
    M_GameData::DoubleSweetEndTimeStamp(M_Functions::GetTimeStampToInt64() + 2);
    // One launch below the lowest mark, so the ended run has no prize and the pop-up has no reason
    // to stay.
    engine::Prefs::SetInt("DoubleSweetLaunchSkillTime", 39);
    Hub().SetDoubleSweetActivityOpen(true);
    auto* p = Sweet();
    ASSERT_NE(p, nullptr);
    const engine::Ref<ActivityDoubleSweet> ref(p);
    Seconds(0.5f);
    ASSERT_TRUE(ref);
    // The pop-up was opened while the run still had time left; moving the clock by the full 2 s
    // puts the end behind it while the pop-up is up.
    engine::Clock::Set(engine::Clock::Now() + 2);
    Seconds(2.0f); // the next tick finds the run over; the close takes 0.9 s
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Hub().activityDoubleSweetButton->activeSelf());
    EXPECT_FALSE(M_GameData::IsInDoubleSweetActivityTime());
}

} // namespace
