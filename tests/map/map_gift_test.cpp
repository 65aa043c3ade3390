// The map's gift box and its packs: the box's looks and tap guard, the pack's goods by kind and
// saved state, the reveals, the grants by Open and by video, and the once-more pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "activities/ActivityManage.h"
#include "activities/ActivityPopupBase.h"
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
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/Map_Sources.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/PopupOnceMore.h"
#include "shop/PopupPackInMap.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/LevelSceneUi.h"
#include "ui/TitleScene.h"

using testkit::Seconds;

namespace {

using engine::GameObject;

// Runs a routine to its end and then raises the flag.
engine::Routine Flagged(engine::Routine inner, bool* done) {
    // The flag goes up only after the inner routine has finished, so a false flag proves the
    // routine is still waiting. The flag is held by pointer, and the caller's bool must live until
    // then.
    co_await inner;
    *done = true;
}
using RT = ActivityRewardType;

// Tests give the activity rewards first where they need them, then call Map() to load the scene,
// and then let the clock run with Seconds(), since the box, the pack and the grants are all timed.
class MapGift : public MapFixture {
protected:
    // The clock is pinned to 3600 s past a whole number of 86400 s days, so nothing here depends
    // on the day the tests run. The gift start level 5 and the gold level 9 decide which goods a
    // default pack holds, and the 2 s award delay is what the video tests wait out.
    void SetUp() override {
        MapFixture::SetUp();
        engine::Clock::Set(86400.0 * 20000 + 3600);
        Chapters({30, 30});
        Vals::Inst()._giftStartLevel = 5;
        Vals::Inst()._giftGoldLevel = 9;
        Vals::Inst()._GoldChestStartLevel = 5;
        Vals::Inst()._adsVideoAwardDelay = 2.0f;
        PlatformSeen::VideoReady(true);
        EmptySources();
    }
    // The reward groups and the pinned clock belong to objects shared by the whole program, so
    // they are put back here; otherwise the next test would start with this one's activities and
    // time.
    void TearDown() override {
        Activity_Config::Inst().SetGroups({});
        engine::Clock::UseSystemClock();
        MapFixture::TearDown();
    }
    // Saves the level and the chapter before loading, because the map reads them as it starts,
    // then gives it 0.05 s to build. The reference is good until another scene replaces this map.
    MapsManager& Map(int last, int mapId = 0) {
        engine::Prefs::SetInt(M_Functions::LastLevel, last);
        M_GameData::GameMapID(mapId);
        engine::SceneManager::LoadScene(MapScene::kName);
        Seconds(0.05f);
        return *MapsManager::_inst;
    }
    // An empty string stands for both no graphic and nothing playing on track 0, so a missing
    // animation fails the comparison instead of crashing the test.
    static std::string Current(engine::SkeletonGraphic* a) {
        engine::TrackEntry* e = a ? a->state().GetCurrent(0) : nullptr;
        return e ? e->animationName() : std::string();
    }
    // An open activity pop-up in one of the hub's slots that counts the rewards forwarded to it.
    struct CountingPopup : ActivityPopupBase {
        int calls = 0;
        void CallBack() override { ++calls; }
    };
    // Takes the slot as a pointer to member, so one helper can fill the slot of whichever activity
    // a test needs. The hub finds the pop-up through that slot, and the returned reference lets
    // the test read its count.
    static CountingPopup& OpenIn(engine::Ref<GameObject> ActivityManage::*slot) {
        GameObject& go = GameObject::Create("CountingPopup");
        auto& p = go.AddComponent<CountingPopup>();
        ActivityManage::instance()->*slot = &go;
        return p;
    }
    // Gives null while no pack is up and also after the pack was destroyed, because the map's
    // reference empties with its object. Ask again after each wait instead of keeping the pointer.
    static PopupPackInMap* Pack(MapsManager& m) {
        GameObject* go = m.m_packGo.get();
        return go ? go->GetComponent<PopupPackInMap>() : nullptr;
    }
    static int Events(const std::string& id) { return PlatformSeen::Sent("design", {id}); }
};

// Each look goes through one full round: the box appears, idles, is tapped, gives way to the pack,
// and the routine ends when the pack is gone.
TEST_F(MapGift, TheBoxTakesItsLookAndOpensThePackOnItsOpeningEvent) {
    // Look 0 and 1 use the bare names, later looks add their number.
    struct Case {
        int look;
        const char* rc;
        const char* xh;
        const char* tc;
    };
    MapsManager& m = Map(5);
    engine::SkeletonGraphic* box = m._giftBoxAnim.get();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->gameObject().activeSelf());
    for (const Case& c : {Case{0, "RC", "XH", "TC"}, Case{1, "RC", "XH", "TC"},
                          Case{2, "RC2", "XH2", "TC2"}, Case{5, "RC5", "XH5", "TC5"}}) {
        SCOPED_TRACE(c.look);
        bool ended = false;
        // The routine runs up to its first wait inside this call, so the box is already visible
        // and playing its entrance on the next line, without a frame in between.
        m.StartCoroutine(Flagged(m.OpenGoldChest(c.look), &ended));
        EXPECT_TRUE(box->gameObject().activeSelf());
        EXPECT_EQ(Current(box), c.rc);
        Seconds(1.0f);
        EXPECT_EQ(Current(box), c.xh);
        EXPECT_EQ(m.giftID, c.look);
        m.ClickToOpenGift();
        Seconds(0.1f);
        EXPECT_EQ(Current(box), c.tc);
        // This is about 0.1 s into the opening animation. Were the second tap to start it again,
        // the time read 0.05 s later would be about 0.05 and fall below this value; going on, it
        // is about 0.15.
        const float t = box->state().GetCurrent(0)->trackTime;
        m.ClickToOpenGift(); // inside the 2 s guard: nothing starts again
        Seconds(0.05f);
        EXPECT_GT(box->state().GetCurrent(0)->trackTime, t);
        Seconds(1.0f);
        EXPECT_FALSE(box->gameObject().activeSelf());
        ASSERT_NE(Pack(m), nullptr);
        EXPECT_FALSE(ended) << "the pack is still up";
        // Removing the pack by hand is enough to end the routine: it waits for the object to go,
        // not for a claim.
        engine::Destroy(*m.m_packGo);
        Seconds(0.1f);
        EXPECT_TRUE(ended);
        // Since the first tap 0.1 + 0.05 + 1 + 0.1 + 1 = 2.25 s have passed, so the 2 s guard is
        // over before the next look is tapped.
        Seconds(1.0f);
    }
}

// Both routines show the box and then a pack, and both claims bring the once-more pop-up; they
// differ in what they wait for. Closing that pop-up by hand is what separates the two cases.
TEST_F(MapGift, AnActivityRoutineEndsUnderTheOnceMorePopUpAChestsWaitsForIt) {
    Activity_Config::Inst().SetGroups(
        {ActivityGroup{ActivityGroupType::Other,
                       {ActivityInfoContainer{ActivityInfo{
                           .name = ActivityName::ChallengeUnFullLevel,
                           .rewardGroups = {ActivityRewardGroup{1, 0, {{RT::Gold, 40}}}}}}}}});
    MapsManager& m = Map(5);
    CountingPopup& replay = OpenIn(&ActivityManage::popupChallengeUnFullGo);
    // Read before the claim, so the check below measures the 40 gold of the configured reward and
    // not the total the save began with.
    const int gold = M_GameData::GetPlayerGold();
    bool activityEnded = false, chestEnded = false;
    m.StartCoroutine(Flagged(m.OpenActivityChallengeUnFullRewards(2), &activityEnded));
    Seconds(0.7f);
    m.ClickToOpenGift();
    Seconds(1.5f);
    PopupPackInMap* p = Pack(m);
    ASSERT_NE(p, nullptr);
    // This pack holds a single good and has the tail _1; the two goods of the level 9 pack go with
    // _2.
    EXPECT_EQ(p->tail, "_1");
    p->OnButtonClick(p->Button_OpenNormal.get());
    // The gold is in the save as soon as Open is pressed, with no time passing, so leaving during
    // the closing animation can't lose it.
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 40);
    Seconds(1.0f);
    ASSERT_TRUE(m.m_onceMorePackGo);
    EXPECT_TRUE(m.bIsInAdsPackGift);
    Seconds(1.0f);
    EXPECT_TRUE(activityEnded) << "only the box and the pack are awaited";
    EXPECT_FALSE(m.m_packGo);
    // The activity's reward call waits for the once-more pop-up to leave.
    EXPECT_EQ(replay.calls, 0);
    m.m_onceMorePackGo->GetComponent<PopupOnceMore>()->CloseClick();
    Seconds(1.0f);
    // Closing the once-more pop-up lowers the map's flag, and only then does the reward call reach
    // the replay pop-up: its count was 0 while the flag was up.
    EXPECT_FALSE(m.bIsInAdsPackGift);
    EXPECT_EQ(replay.calls, 1) << "the replay pop-up hears of the claimed reward";

    // A chest's routine outlasts the once-more pop-up (level 5 pays the start gift's 100).
    m.StartCoroutine(Flagged(m.OpenGoldChest(1), &chestEnded));
    Seconds(0.7f);
    m.ClickToOpenGift();
    Seconds(1.5f);
    ASSERT_NE(Pack(m), nullptr);
    Seconds(1.0f);
    Pack(m)->OnButtonClick(Pack(m)->Button_OpenNormal.get());
    EXPECT_EQ(M_GameData::GiftLevel(), 5);
    // Longer than the 2 s after Open that were enough for the activity's routine to end, so a
    // chest routine still running here is really held by the once-more pop-up.
    Seconds(2.5f);
    EXPECT_FALSE(m.m_packGo);
    ASSERT_TRUE(m.m_onceMorePackGo);
    EXPECT_FALSE(chestEnded);
    m.m_onceMorePackGo->GetComponent<PopupOnceMore>()->CloseClick();
    Seconds(1.0f);
    EXPECT_TRUE(chestEnded);
}

TEST_F(MapGift, DoubleSweetOpensItsPackWithoutTheBoxAndLeavesItsLook) {
    MapsManager& m = Map(12);
    CountingPopup& sweet = OpenIn(&ActivityManage::popupDoubleSweetGo);
    // Called directly and not as a coroutine: the pack is there when the call returns, with no tap
    // on the box. Look 3 is only remembered, for the next time the box shows.
    m.OpenActivityDoubleSweetRewards(3);
    EXPECT_FALSE(m._giftBoxAnim->gameObject().activeSelf());
    ASSERT_NE(Pack(m), nullptr);
    EXPECT_EQ(Pack(m)->_packType, PackType::DoubleSweet);
    EXPECT_TRUE(Pack(m)->_giftInPack.empty()) << "no skills launched yet";
    // Nothing to grant: Open closes it and its callback still runs.
    Seconds(1.5f);
    Pack(m)->OnButtonClick(Pack(m)->Button_OpenNormal.get());
    // The callback runs even with an empty goods list, so an activity waiting for it goes on when
    // there was nothing to pay.
    EXPECT_EQ(sweet.calls, 1);
    Seconds(1.5f);
    EXPECT_FALSE(m.m_packGo);
    // The next box the marker's step shows takes that look.
    m.ShowGiftBoxIdle();
    Seconds(0.1f);
    EXPECT_EQ(Current(m._giftBoxAnim.get()), "XH3");
}

TEST_F(MapGift, PackGoodsByKindAndSavedState) {
    // Goods() fills two output arguments. The chest flag is copied out only when the caller asks
    // for it, and the payment record is dropped, as this test looks at the goods alone.
    auto goods = [](PackType type, bool* chest = nullptr) {
        bool gc = false;
        PackPayment pay;
        auto g = PopupPackInMap::Goods(type, gc, pay);
        if (chest) *chest = gc;
        return g;
    };
    // The order of the goods counts as well as their number. Sizes are compared first, which keeps
    // the index inside both lists.
    auto eq = [](const std::vector<ActivityReward>& g, std::vector<std::pair<RT, int>> want) {
        if (g.size() != want.size()) return false;
        for (std::size_t i = 0; i < g.size(); ++i)
            if (g[i].type != want[i].first || g[i].number != want[i].second) return false;
        return true;
    };
    // Starts as true so that the false expected after the level 5 call can only come from that
    // call.
    bool chest = true;
    // Level 5 is the gift start level and pays 100 gold; level 9 is the gold level and pays 50
    // gold and a lollipop.
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    EXPECT_TRUE(eq(goods(PackType::Default, &chest), {{RT::Gold, 100}}));
    EXPECT_FALSE(chest);
    engine::Prefs::SetInt(M_Functions::LastLevel, 9);
    EXPECT_TRUE(eq(goods(PackType::Default, &chest), {{RT::Gold, 50}, {RT::Lollipop, 1}}));

    // Chest levels 40, 44 and 48: 100, 150 and 300 gold; the third finishes the Joker once.
    M_GameData::goldChestStartLevel(40);
    const std::string complete = "Activity:Joker:Complete";
    // Chests come every 4 levels from 40. Level 46 lies between two of them: it still counts as a
    // chest pack but has no goods.
    for (auto [level, gold] : {std::pair{40, 100}, {44, 150}, {48, 300}, {48, 300}, {46, 0}}) {
        SCOPED_TRACE(level);
        engine::Prefs::SetInt(M_Functions::LastLevel, level);
        const auto g = goods(PackType::Default, &chest);
        EXPECT_TRUE(chest);
        if (gold)
            EXPECT_TRUE(eq(g, {{RT::Gold, gold}}));
        else
            EXPECT_TRUE(g.empty());
    }
    EXPECT_EQ(M_GameData::MonthlyActivityCalendarStamp(), 1);
    EXPECT_TRUE(M_GameData::IsActivityHaveFinished(ActivityName::Joker));
    // Level 48 is asked for twice in the loop. The monthly stamp above stays at 1, while the event
    // is sent for both calls.
    EXPECT_EQ(Events(complete), 2);

    // TotalWin tiers: 2-7, 8-19, 20 and more.
    std::vector<ActivityRewardGroup> tiers;
    for (int t : {30, 60, 120})
        tiers.push_back(ActivityRewardGroup{2, 0, {{RT::FreeHeart, t}, {RT::Gold, 5}}});
    Activity_Config::Inst().SetGroups(
        {ActivityGroup{ActivityGroupType::Energy,
                       {ActivityInfoContainer{
                           ActivityInfo{.name = ActivityName::TotalWin, .rewardGroups = tiers}}}}});
    // Both sides of each border are tried: 1 and 2, 7 and 8, 19 and 20. Every tier also lists 5
    // gold, yet the free hearts are the only good expected, so the gold must not come through this
    // pack.
    for (auto [lv, minutes] : {std::pair{1, 0}, {2, 30}, {7, 30}, {8, 60}, {19, 60}, {20, 120}}) {
        SCOPED_TRACE(lv);
        M_GameData::SetActivityEnergyTotalWinCurLv(lv);
        const auto g = goods(PackType::TotalWin);
        if (minutes)
            EXPECT_TRUE(eq(g, {{RT::FreeHeart, minutes}}));
        else
            EXPECT_TRUE(g.empty());
    }
}

TEST_F(MapGift, AFertilizerLineIsPaidOnceAndOnlyWhenGranted) {
    std::vector<ActivityRewardGroup> lines(
        8, ActivityRewardGroup{2, 0, {{RT::Gold, 10}, {RT::Heart, 1}}});
    Activity_Config::Inst().SetGroups(
        {ActivityGroup{ActivityGroupType::Other,
                       {ActivityInfoContainer{ActivityInfo{.name = ActivityName::Fertilizer,
                                                           .rewardGroups = lines}}}}});
    // The map's start may start a new month event, which clears the flowers: grow them after.
    MapsManager& m = Map(12);
    // Flowers 1 to 5 and 9 grown: lines {1,2,3} and {1,5,9}.
    for (int f : {1, 2, 3, 4, 5, 9})
        M_GameData::SetFlowersFertilizerCount(f, 3);
    // Taken after the map has started and before any pack opens, so it is the base for the 20 gold
    // claimed further down.
    const int gold = M_GameData::GetPlayerGold();
    // A pack that leaves before Open pays nothing and marks nothing.
    m.m_packGo = m.openPackInMap(PackType::Fertilizer, nullptr);
    PopupPackInMap* p = Pack(m);
    ASSERT_NE(p, nullptr);
    // Goods of the same kind are added up over the finished lines: two lines of 10 gold and 1
    // heart give one entry of 20 gold and one of 2 hearts, not four entries.
    ASSERT_EQ(p->_giftInPack.size(), 2u);
    EXPECT_EQ(p->_giftInPack[0].number, 20);
    EXPECT_EQ(p->_giftInPack[1].number, 2);
    engine::Destroy(p->gameObject());
    Seconds(0.1f);
    // The lines {1,2,3} and {1,5,9} are kept under the numbers 1 and 7; 0 means not yet paid.
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(1), 0);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(7), 0);

    m.m_packGo = m.openPackInMap(PackType::Fertilizer, nullptr);
    Seconds(1.5f);
    Pack(m)->OnButtonClick(Pack(m)->Button_OpenNormal.get());
    EXPECT_EQ(M_GameData::GetPlayerGold(), gold + 20);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(1), 1);
    EXPECT_EQ(M_GameData::GetFlowersCombinationReward(7), 1);
    Seconds(3.0f);
    // Flower 6 grows: lines {4,5,6} and {3,6,9} are new, the paid ones stay paid.
    M_GameData::SetFlowersFertilizerCount(6, 3);
    m.m_packGo = m.openPackInMap(PackType::Fertilizer, nullptr);
    // Four lines are complete now, and two of them were paid. If the paid ones counted again, the
    // pack would show 40 gold and 4 hearts instead of 20 and 2.
    ASSERT_EQ(Pack(m)->_giftInPack.size(), 2u);
    EXPECT_EQ(Pack(m)->_giftInPack[0].number, 20);
    EXPECT_EQ(Pack(m)->_giftInPack[1].number, 2);
}

TEST_F(MapGift, PackRevealsItsGoodsAndGrantsOnceOrTwiceByVideo) {
    MapsManager& m = Map(9);
    m.m_packGo = m.openPackInMap(PackType::Default, nullptr);
    PopupPackInMap* p = Pack(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tail, "_2");
    EXPECT_EQ(Current(p->m_Anim.get()), "RC_2");
    auto shown = [&](int i) { return p->_treasureList[static_cast<std::size_t>(i)]->activeSelf(); };
    EXPECT_FALSE(shown(0));
    // The reveals follow the events of the entrance animation. The checks fall at 0.4, 0.7 and 1.3
    // s after opening: first good, second good, then the buttons.
    Seconds(0.4f);
    EXPECT_TRUE(shown(0)) << "DJRC1";
    EXPECT_FALSE(shown(1));
    Seconds(0.3f);
    EXPECT_TRUE(shown(1)) << "DJRC2";
    EXPECT_FALSE(shown(2));
    Seconds(0.6f);
    EXPECT_TRUE(p->Button_OpenNormal->activeSelf());
    EXPECT_TRUE(p->videoReady) << "a joker gift-level pack with a video ready";

    // Grants per good: Open once, video twice.
    struct Case {
        ActivityReward good;
        int openSeconds, videoSeconds, openHearts, videoHearts;
        const char* shownText;
    };
    // The text divides the free-heart minutes by 60: 1 gives 0.0166667 and 120 gives 2. The time
    // paid for 120 is 120 x 60 = 7200 s, while a count of 1 is expected to pay 3600 s. A video
    // doubles each grant.
    for (const Case& c : {Case{{RT::FreeHeart, 1}, 3600, 7200, 0, 0, "x0.0166667"},
                          Case{{RT::FreeHeart, 120}, 7200, 14400, 0, 0, "x2"},
                          Case{{RT::Heart, 2}, 0, 0, 2, 4, "x2"}}) {
        for (bool video : {false, true}) {
            SCOPED_TRACE(std::to_string(c.good.number) + (video ? " video" : " open"));
            // Lives time and hearts go back to zero in each pass, because the expected values are
            // totals and an earlier pass's grant would add to them.
            M_GameData::ClearUnlimitedLivesTime();
            M_GameData::setHeart(0);
            m.m_packGo = m.openPackInMap(PackType::Default, nullptr);
            PopupPackInMap* q = Pack(m);
            // Swapped in after the pack was built for level 9 and before any claim, so the grant
            // pays this one good in place of the level's two.
            q->_giftInPack = {c.good};
            EXPECT_EQ(PopupPackInMap::CountText(c.good), c.shownText);
            Seconds(1.5f);
            if (video) {
                q->OnButtonClick(q->Button_OpenAds.get());
                ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideo(true, true));
                Seconds(0.4f);
                q->OnButtonClick(q->Button_OpenAds.get()); // granted already
            } else {
                q->OnButtonClick(q->Button_OpenNormal.get());
                // A second press straight after the first must pay nothing, even though the pack
                // is still closing.
                q->OnButtonClick(q->Button_OpenNormal.get());
            }
            EXPECT_EQ(M_GameData::GetUnlimitedLivesTime(), video ? c.videoSeconds : c.openSeconds);
            // Hearts stop at the upper limit, so the doubled 4 is compared with whichever of the
            // two is smaller.
            EXPECT_EQ(M_GameData::getHeart(), std::min(video ? c.videoHearts : c.openHearts,
                                                       M_GameData::GetHeartUpperLimitCount()));
            Seconds(3.0f);
            // A claim may leave the once-more pop-up open. It is removed so that it can't stand in
            // the way of the next pass.
            if (GameObject* o = m.m_onceMorePackGo.get()) engine::Destroy(*o);
            Seconds(2.0f);
        }
    }
}

TEST_F(MapGift, TheGrantCallbackRunsOnceWhenThePackGrants) {
    MapsManager& m = Map(5);
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "open");
        m.m_packGo = m.openPackInMap(PackType::Default, nullptr);
        PopupPackInMap* p = Pack(m);
        ASSERT_NE(p, nullptr);
        // One inner list per call of the callback: the outer size counts the calls and the inner
        // list shows what was granted.
        std::vector<std::vector<ActivityReward>> granted;
        p->onGranted = [&](const std::vector<ActivityReward>& goods) { granted.push_back(goods); };
        Seconds(1.5f);
        EXPECT_TRUE(granted.empty()) << "not before the claim";
        if (video) {
            p->OnButtonClick(p->Button_OpenAds.get());
            ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideo(true, true));
            Seconds(2.5f); // the shown callback's late grant finds it granted
        } else {
            // The pack may be destroyed during the wait below, which would leave the plain pointer
            // dangling; this reference turns empty instead.
            const engine::Ref<PopupPackInMap> pack(p);
            p->OnButtonClick(p->Button_OpenNormal.get());
            Seconds(1.1f);
            // A second Open, if the pack is still up, grants nothing more.
            if (PopupPackInMap* q = pack.get()) q->OnButtonClick(q->Button_OpenNormal.get());
        }
        ASSERT_EQ(granted.size(), 1u);
        ASSERT_EQ(granted[0].size(), 1u);
        // The callback gets the goods as the pack lists them. It is 100 in the video pass too,
        // although a video pays double.
        EXPECT_EQ(granted[0][0].number, 100);
        Seconds(2.0f);
        if (GameObject* o = m.m_onceMorePackGo.get()) engine::Destroy(*o);
        Seconds(1.0f);
    }
}

TEST_F(MapGift, OnceMoreOffersTheGiftsAgainForAVideo) {
    EXPECT_EQ(PopupOnceMore::SlotPositions(3),
              (std::vector<engine::Vector2>{{0, 250}, {-270, -130}, {270, -130}}));
    EXPECT_EQ(PopupOnceMore::SlotPositions(2), (std::vector<engine::Vector2>{{-250, 0}, {250, 0}}));
    MapsManager& m = Map(12);
    M_GameData::ClearUnlimitedLivesTime();
    const engine::Template* t = engine::Resources::FindTemplate(PopupOnceMore::TemplatePath);
    ASSERT_NE(t, nullptr);
    GameObject& go = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    // The map is marked as waiting as soon as the pop-up exists, before InitPack has given it any
    // gifts.
    EXPECT_TRUE(m.bIsInAdsPackGift);
    int continued = 0;
    const std::vector<ActivityReward> gifts{{RT::FreeHeart, 30}, {RT::Gold, 20}, {RT::Lollipop, 1}};
    auto* once = go.GetComponent<PopupOnceMore>();
    once->InitPack(PackType::Default, true, &gifts, [&] { ++continued; });
    // 30 free-heart minutes are shown as hours: 30 / 60 = 0.5.
    EXPECT_EQ(once->Bonus_Numbers[0]->text, "x0.5");
    EXPECT_TRUE(once->Go_Bonus[2]->activeSelf());
    // The video is shown but never completes: the gifts still come after the award delay.
    once->AdsClaimPrize(true);
    ASSERT_TRUE(Aux_PlatformAndroid::AnswerVideo(true, false));
    // At 1.5 s the 2 s award delay is still running; the extra second below takes it to 2.5 s,
    // past the delay.
    Seconds(1.5f);
    EXPECT_FALSE(once->hasAwarded);
    Seconds(1.0f);
    EXPECT_TRUE(once->hasAwarded);
    // 30 minutes x 60 = 1800 s, paid once: this video replaces the claim and doubles nothing.
    EXPECT_EQ(M_GameData::GetUnlimitedLivesTime(), 1800);
    EXPECT_GE(M_GameData::getToolCount(M_Tool_Type::Hammer), 1);
    // The claim pop-up hands back, the pop-up closes and the map stops waiting.
    Seconds(6.0f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(m.bIsInAdsPackGift);
}

} // namespace
