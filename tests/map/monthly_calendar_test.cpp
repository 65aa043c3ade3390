// The monthly calendar and the new month's notice: the prizes' thresholds and the bar, the month
// names, the skin prizes with their gold for skins the set cannot give, the finished badge's
// drop, the close's hand-over to the map's chain, and the notice between two chain steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StandIn.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/HeadInMap.h"
#include "map/MapScene.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/MonthlyActivityCalendarManager.h"
#include "map/MonthlyActivityIconItem.h"
#include "map/MonthlyRefreshItem.h"
#include "map/Skin_Config.h"
#include "support/PlatformSeen.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/RewardClaimPopup.h"
#include "ui/TitleScene.h"

namespace {

using engine::GameObject;
using Cal = MonthlyActivityCalendarManager;

// The map tests open at level 25, so this entry is already passed there while the fixture's other
// entries, which start at 200, are still far off.
constexpr int kCalendarLevel = 20; // the map-source entry that unlocks the calendar

// A configuration of n activities that the calendar lists (Other group, in order).
void Configure(const std::vector<ActivityName>& names) {
    ActivityGroup g;
    g.groupType = ActivityGroupType::Other;
    for (ActivityName n : names) {
        ActivityInfoContainer c;
        c.activityInfo.name = n;
        c.activityInfo.unlockLevel = 5;
        c.activityInfo.calendarNormalIcon = engine::Sprite::Create("Calendar_" + EnumName(n));
        g.activityInfos.push_back(c);
    }
    Activity_Config::Inst().SetGroups({g});
}

// Gives each test a map with a calendar that unlocks at a known level, English texts and a current
// month of March 2026, which the saved data writes as 202603. Tests either open the whole map, to
// follow the calendar's place in the map's chain of steps, or create a calendar alone, to look at
// its layout and prizes.
class Calendar : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        FixedStart(5);
        QuietMap({30, 30, 30}, 80);
        // The calendar's unlock is the item table's entry 33.
        engine::Resources::RegisterTemplate(Map_Sources::TemplatePath, [](GameObject& root) {
            auto& m = root.AddComponent<Map_Sources>();
            m.ItemPair.resize(34);
            for (int i = 0; i < 34; ++i)
                m.ItemPair[static_cast<std::size_t>(i)].Level = i == 33 ? kCalendarLevel : 200 + i;
        });
        Map_Sources::ResetForTests();
        PlatformSeen::VideoReady(false);
        engine::StandIns::Reset();
        LanguageUtil::instance().SetLanguageType(LanguageType::English);
    }
    // Undoes the state that outlives a scene: runtime values, the activity groups, the skin set
    // and the clock. The base fixture goes last, mirroring SetUp, where it goes first.
    void TearDown() override {
        M_GameData::ResetRuntimeValues();
        Activity_Config::Inst().SetGroups({});
        PlatformSeen::VideoReady(true);
        Skin_Config::ResetForTests();
        engine::Clock::UseSystemClock();
        MapFixture::TearDown();
    }
    static void Seconds(float s) {
        // Adding a half rounds to the nearest frame, because a product just under a whole number
        // would otherwise lose one. For 2/60 of a second the sum is about 2.5, which gives 2
        // frames; 0.3 seconds gives 18.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i)
            engine::Engine::Tick(1.0f / 60.0f);
    }
    static void OpenMap(int level) {
        OpenMapAt(level);
        Seconds(2.0f / 60.0f);
    }
    // A calendar of its own (no map), built and a second on.
    static Cal& OpenCalendar() {
        Cal* c = Cal::Create();
        EXPECT_NE(c, nullptr);
        Seconds(1.0f);
        return *c;
    }
    template <class T> static T* Find() { return GameObject::FindObjectOfType<T>(); }
};

// The first prize needs half the activities, rounded down: with five shown, 5 / 2 gives 2, so one
// stamp is short and two are enough. The second prize needs a stamp for all of them.
TEST_F(Calendar, PrizesAreReachedAtHalfAndAllOfTheActivitiesShown) {
    struct Case {
        int count, stamps;
        bool first, second;
        float bar;
    };
    // The last two rows are the edges. With no activities the bar is full rather than the result
    // of 0 / 0, and 7 stamps for 3 activities stop at 1 instead of filling past the end.
    for (const Case c : {Case{5, 1, false, false, 0.2f}, Case{5, 2, true, false, 0.4f},
                         Case{5, 4, true, false, 0.8f}, Case{5, 5, true, true, 1.0f},
                         Case{4, 2, true, false, 0.5f}, Case{0, 0, true, true, 1.0f},
                         Case{3, 7, true, true, 1.0f}}) {
        EXPECT_EQ(Cal::FirstPrizeReached(c.stamps, c.count), c.first) << c.count << " " << c.stamps;
        EXPECT_EQ(Cal::SecondPrizeReached(c.stamps, c.count), c.second)
            << c.count << " " << c.stamps;
        EXPECT_FLOAT_EQ(Cal::BarFill(c.stamps, c.count), c.bar) << c.count << " " << c.stamps;
    }
}

// January is the fallback as well as month 1, so 0, 13 and a negative month still give a valid
// text key.
TEST_F(Calendar, MonthNamesOutsideTwoToTwelveAreJanuarys) {
    for (const auto& [month, key] :
         {std::pair{0, LanguageText::Month_1}, std::pair{1, LanguageText::Month_1},
          std::pair{2, LanguageText::Month_2}, std::pair{7, LanguageText::Month_7},
          std::pair{12, LanguageText::Month_12}, std::pair{13, LanguageText::Month_1},
          std::pair{-4, LanguageText::Month_1}})
        EXPECT_EQ(Cal::MonthKey(month), key) << month;
}

TEST_F(Calendar, ListsTheMonthsActivitiesLastGroupFirstAndBarFillsToTheStamps) {
    Configure({ActivityName::Ice, ActivityName::Pearl, ActivityName::LuckyEggs, ActivityName::Joker,
               ActivityName::LilySale});
    // The hidden activity goes into a group at the very end. As the last group is listed first, it
    // would head the list and raise the count to 6 if the bShowInMonth flag were ignored.
    ActivityGroup hidden;
    hidden.activityInfos.resize(1);
    hidden.activityInfos[0].activityInfo.name = ActivityName::CandyBoom;
    hidden.activityInfos[0].activityInfo.bShowInMonth = false;
    // Works on a copy of the groups and sets it back whole, which keeps the five activities from
    // Configure in front of the hidden one.
    std::vector<ActivityGroup> groups = Activity_Config::Inst().Groups();
    groups.push_back(hidden);
    Activity_Config::Inst().SetGroups(groups);
    M_GameData::MonthlyActivityCalendarStamp(2);
    M_GameData::MonthlyActivityCalendarRefreshTime(202603);
    Cal& c = OpenCalendar();
    ASSERT_EQ(c.shownCount, 5);
    std::vector<ActivityName> order;
    for (const ActivityInfo* i : Cal::ShownActivities())
        order.push_back(i->name);
    EXPECT_EQ(order, (std::vector<ActivityName>{ActivityName::LilySale, ActivityName::Joker,
                                                ActivityName::LuckyEggs, ActivityName::Pearl,
                                                ActivityName::Ice}));
    // Only looks for the month's name inside the label, so further text around it does not matter.
    EXPECT_NE(c.m_MonthText->text.find("March"), std::string::npos) << c.m_MonthText->text;
    // The bar and the icons move into place over time, so their end values are read only now,
    // three seconds after the calendar was made. Two stamps of five give 0.4.
    Seconds(2.0f);
    EXPECT_NEAR(c.m_ProgressBar->fillAmount, 0.4f, 1e-3f);
    // Five icons in two columns need three rows, at 656 each: 1968 in all.
    EXPECT_FLOAT_EQ(c.m_ContentRectTrans->sizeDelta.y, 2 * 656.0f + 656.0f) << "three rows";
    // Icon 4 (third row, left column) has slid into place.
    MonthlyActivityIconItem* ice = c.m_MonthlyActivityCalendarDic[ActivityName::Ice].get();
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->transform().localPosition.x, -344.0f);
    EXPECT_FLOAT_EQ(ice->transform().localPosition.y, -348.0f - 2 * 564.0f);
    EXPECT_TRUE(ice->gameObject().activeSelf());
    // The first prize is reached (2 of 5): it bounces; the second waits.
    EXPECT_TRUE(engine::Tweens::IsTweening(c.m_prize1->transform()));
    EXPECT_FALSE(engine::Tweens::IsTweening(c.m_prize2->transform()));
    c.OnSecondPrizeButtonClick();
    EXPECT_EQ(M_GameData::GetMonthlyActivityPrize(2), 0) << "short of stamps: nothing";
}

// An empty month must not lock the prizes: zero stamps already meet a threshold of zero, and the
// tap is recorded as a claim.
TEST_F(Calendar, WithNoActivityShownBothPrizesAreReachedAndTheBarIsFull) {
    Configure({});
    Cal& c = OpenCalendar();
    Seconds(2.0f);
    EXPECT_EQ(c.shownCount, 0);
    EXPECT_FLOAT_EQ(c.m_ProgressBar->fillAmount, 1.0f);
    c.OnFirstPrizeButtonClick();
    EXPECT_EQ(M_GameData::GetMonthlyActivityPrize(1), 1);
}

TEST_F(Calendar, TheSecondPrizeWithOneSkinLeftPaysOneSkinAndFiveHundredGold) {
    Configure({ActivityName::Ice, ActivityName::Pearl});
    M_GameData::MonthlyActivityCalendarStamp(2);
    M_GameData::MonthlyActivityCalendarRefreshTime(202603);
    // One gold skin on sale and not owned; a free one and a store one never count.
    const engine::SpriteRef picture = engine::Sprite::Create("Skin_Test");
    // The path carries the same name that is passed to InstFor below. The order matters: register
    // the template, reset, build the skin set, then open the calendar, which rebuilds the month's
    // prize set from it. The lambda holds the picture by value because it runs later, and the
    // claim pop-up is checked for that same sprite.
    engine::Resources::RegisterTemplate("LevelRes/calendartest_Skin_Config",
                                        [picture](GameObject& root) {
                                            auto& config = root.AddComponent<Skin_Config>();
                                            RoleSkins g;
                                            g.m_RoleType = static_cast<RoleType>(0);
                                            RoleSkinInfo free, gold, store;
                                            free.m_SkinName = "pf";
                                            gold.m_SkinName = "candy";
                                            gold.m_SalePrice = 500;
                                            gold.m_NormalImg = picture;
                                            store.m_SkinName = "shop";
                                            store.m_SalePrice = 3;
                                            store.m_kSkinBuyType = SkinBuyType::IPABuy;
                                            g.m_NormalSkinList = {free, gold, store};
                                            config.m_RoleSkinsGroup.push_back(g);
                                        });
    Skin_Config::ResetForTests();
    Skin_Config* skins = Skin_Config::InstFor("calendartest");
    ASSERT_NE(skins, nullptr);
    Cal& c = OpenCalendar();
    ASSERT_EQ(skins->MonthRewardSkinDicList.size(), 1u) << "the month's set was rebuilt";
    // A copy, because the claim empties the list and the key is still needed to check ownership
    // afterwards.
    const std::string key = skins->MonthRewardSkinDicList[0].first;
    const int gold = M_GameData::GetPlayerGold();
    c.OnSecondPrizeButtonClick();
    EXPECT_EQ(M_GameData::GetMonthlyActivityPrize(2), 1);
    EXPECT_TRUE(M_GameData::GetPlayerOwnSkin(key));
    EXPECT_TRUE(skins->MonthRewardSkinDicList.empty());
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 500) << "no top bar: saved at once";
    RewardClaimPopup* claim = Find<RewardClaimPopup>();
    ASSERT_NE(claim, nullptr);
    ASSERT_EQ(claim->_rewardClaimItemDatas.size(), 2u);
    EXPECT_EQ(claim->_rewardClaimItemDatas[0].type, RewardClaimItemType::RoleSkin);
    EXPECT_EQ(claim->_rewardClaimItemDatas[0].param, picture);
    EXPECT_EQ(claim->_rewardClaimItemDatas[1].type, RewardClaimItemType::Gold);
    EXPECT_EQ(claim->_rewardClaimItemDatas[1].number, 500);
    EXPECT_FALSE(c.m_prize2->activeSelf());
    // Taken: a second tap pays nothing.
    c.OnSecondPrizeButtonClick();
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 500);
}

// The saved string names the activity whose badge has yet to drop. Opening the calendar clears it,
// so the drop plays once, and a later opening shows the badge in its final place straight away.
TEST_F(Calendar, ANewlyFinishedActivitysBadgeDropsOnceThenShowsFinished) {
    Configure({ActivityName::Ice, ActivityName::Pearl});
    M_GameData::FinishActivityForMonth(ActivityName::Ice);
    ASSERT_EQ(engine::Prefs::GetString("MonthlyActivityCalendar_Current"), "Ice");
    {
        Cal* c = Cal::Create();
        // Half a second is early enough to find the badge still waiting at 300, with the
        // unfinished name showing. By two seconds it has landed at 230 in full size and the names
        // have swapped.
        Seconds(0.5f);
        MonthlyActivityIconItem* ice = c->m_MonthlyActivityCalendarDic[ActivityName::Ice].get();
        ASSERT_NE(ice, nullptr);
        EXPECT_EQ(engine::Prefs::GetString("MonthlyActivityCalendar_Current"), "") << "shown now";
        engine::Transform& badge = ice->m_ActivityFinished->transform();
        EXPECT_FLOAT_EQ(badge.localPosition.y, 300.0f);
        EXPECT_TRUE(ice->m_ActivityNameUnfinish->gameObject().activeSelf());
        Seconds(1.5f);
        EXPECT_FLOAT_EQ(badge.localPosition.y, 230.0f);
        EXPECT_FLOAT_EQ(badge.localScale.x, 1.0f);
        EXPECT_TRUE(ice->m_ActivityNameNormal->gameObject().activeSelf());
        EXPECT_FALSE(ice->m_ActivityNameUnfinish->gameObject().activeSelf());
        EXPECT_TRUE(ice->m_LoopEffect->activeSelf());
        MonthlyActivityIconItem* pearl = c->m_MonthlyActivityCalendarDic[ActivityName::Pearl].get();
        EXPECT_FALSE(pearl->m_ActivityFinished->activeSelf());
        EXPECT_FALSE(pearl->m_LoopEffect->activeSelf());
        engine::Destroy(c->gameObject());
        // Lets the destroyed calendar go before the next one is made, so that the two do not
        // overlap.
        Seconds(0.1f);
    }
    Cal& again = OpenCalendar();
    MonthlyActivityIconItem* ice = again.m_MonthlyActivityCalendarDic[ActivityName::Ice].get();
    ASSERT_NE(ice, nullptr);
    EXPECT_TRUE(ice->m_ActivityFinished->activeSelf());
    EXPECT_FLOAT_EQ(ice->m_ActivityFinished->transform().localPosition.y, 230.0f) << "no drop";
    EXPECT_TRUE(ice->m_ActivityNameNormal->gameObject().activeSelf());
}

TEST_F(Calendar, OpenedFromTheButtonItsCloseEndsTheChainWithoutTheLevelPopup) {
    Configure({ActivityName::Ice, ActivityName::Pearl});
    M_GameData::MonthlyActivityCalendarRefreshTime(202603); // not a new month
    // With two activities the first prize needs 2 / 2 = 1 stamp. Nothing in this test claims it,
    // so the button has a reason to glow both before the calendar opens and after it closes.
    M_GameData::MonthlyActivityCalendarStamp(1); // the first prize waits: the button glows
    OpenMap(25);
    Seconds(2.0f);
    HeadInMap* head = HeadInMap::Instance.get();
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->m_kMonthlyEffect.get(), nullptr) << "the chain's last step lit the button";
    head->ClickMonthlyActivityCalendarBtn();
    Cal* c = Find<Cal>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->m_bIsOpen);
    EXPECT_TRUE(c->m_bCallEndFunc) << "the button leaves the defaults";
    EXPECT_EQ(head->m_kMonthlyEffect.get(), nullptr);
    Seconds(1.0f);
    c->CloseButtonClick();
    c->CloseButtonClick(); // a second tap while it flies apart
    Seconds(1.5f);
    EXPECT_EQ(Find<Cal>(), nullptr) << "faded and removed";
    EXPECT_NE(head->m_kMonthlyEffect.get(), nullptr) << "OnMonthlyActivityCalendarShowEnd ran";
    EXPECT_EQ(Find<PopupCanvas_Start_Bottom>(), nullptr) << "with false: no level-start pop-up";
}

// Closing clears the first-open flag and runs the day's draw.
TEST_F(Calendar, TheFirstCloseAfterTheButtonsFirstDialogRunsTheDraw) {
    Configure({ActivityName::Ice});
    M_GameData::MonthlyActivityCalendarRefreshTime(202603);
    OpenMap(25);
    Seconds(1.0f);
    M_GameData::bFirstOpenMontlyUI = true;
    // Read after the map has opened, then set one day back, so that only a draw run by the close
    // can bring the value up to today again.
    const int today = M_GameData::GetRefreshActivityDay();
    M_GameData::SetRefreshActivityDay(today - 1); // as if the day's draw had not run
    Cal& c = OpenCalendar();
    c.CloseButtonClick();
    Seconds(1.0f);
    EXPECT_FALSE(M_GameData::bFirstOpenMontlyUI);
    EXPECT_EQ(M_GameData::GetRefreshActivityDay(), today) << "the close ran the draw";
}

// The notice holds up the chain: it takes taps only once it has arrived, then sends a trail to the
// button, and the calendar opens after that trail has landed.
TEST_F(Calendar, TheNoticeOfANewMonthFliesToTheButtonAndTheChainGoesOn) {
    Configure({ActivityName::Ice});
    M_GameData::MonthlyActivityCalendarRefreshTime(202602); // last visit in February
    M_GameData::isOpenMonthlyActivityCalendarPopup = true;  // the chain's calendar step is due
    OpenMap(25);
    // The new month is saved as soon as the map opens, not when the notice is closed. That is why
    // the second opening at the end finds the same month and shows no notice.
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarRefreshTime(), 202603);
    MonthlyRefreshItem* notice = Find<MonthlyRefreshItem>();
    ASSERT_NE(notice, nullptr);
    notice->CloseMonthlyNotice();
    Seconds(1.0f);
    ASSERT_NE(Find<MonthlyRefreshItem>(), nullptr) << "a tap before it arrived does nothing";
    EXPECT_FALSE(Find<Cal>()) << "the chain waits for the notice";
    Seconds(1.0f);
    // About two seconds after the map opened the notice has arrived, so the same call that was
    // ignored before now closes it.
    ASSERT_TRUE(notice->m_canClick);
    EXPECT_EQ(notice->m_Text1->text, "March");
    notice->CloseMonthlyNotice();
    Seconds(0.3f);
    EXPECT_EQ(Find<Cal>(), nullptr) << "the trail is still flying";
    Seconds(1.0f);
    EXPECT_EQ(Find<MonthlyRefreshItem>(), nullptr);
    Cal* calendar = Find<Cal>();
    ASSERT_NE(calendar, nullptr) << "the chain went on to the calendar";
    EXPECT_TRUE(calendar->m_bCallEndFunc);
    calendar->CloseButtonClick();
    Seconds(1.0f);
    // The same month again: no notice.
    OpenMap(25);
    Seconds(0.1f);
    EXPECT_EQ(Find<MonthlyRefreshItem>(), nullptr);
}

} // namespace
