// The gold bag on the map: its countdown from the clock, taking it and its hour running out.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "shop/GoldPack.h"
#include "support/Frames.h"

using testkit::Frames;

namespace {

// Follows the gold bag on the map through its one-hour life. M_GameData keeps the number of bags
// left, the start of the hour and the level, while GoldPack turns the remaining time into its
// timer text as frames run. Taking the bag uses up one, and letting the hour run out uses up all
// that are left. Most cases use a bare bag without an animation, and the last one builds the real
// bag from its template.
class Bag : public ::testing::Test {
protected:
    GoldPack* bag = nullptr;
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        M_GameData::ResetRuntimeValues();
        Vals::ClearCache();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        engine::SceneManager::Register(1, "MapSence", [] {});
        // The load is given a frame before the bag is created, so the bag belongs to the map
        // scene.
        engine::SceneManager::LoadScene("MapSence");
        Frames(1);
        engine::GameObject& go = engine::GameObject::Create("GoldPack");
        bag = &go.AddComponent<GoldPack>();
        // A bag built by hand has no timer of its own, and the component writes its text into this
        // one.
        bag->m_Timer =
            &engine::GameObject::Create("Timer", &go.transform()).AddComponent<engine::TextMesh>();
    }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(Bag, TheTimerFollowsTheClockAndTheHourEndsTheCycle) {
    // 3599 is 59 * 60 + 59. Minutes are not split into hours, so a full hour reads "60:00", and a
    // negative rest is shown as zero.
    EXPECT_EQ(GoldPack::TimerText(3599), "59:59");
    EXPECT_EQ(GoldPack::TimerText(65), "01:05");
    EXPECT_EQ(GoldPack::TimerText(-4), "00:00");
    M_GameData::SetTodaysGoldPackTime(2);
    Frames(2); // the first read starts the hour
    EXPECT_EQ(bag->m_Timer->text, "60:00");
    // 601 seconds after the start, 3600 - 601 = 2999 are left, which is 49 minutes and 59 seconds.
    // A single frame runs, so the text cannot come from counting frames.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 10, 1));
    Frames(1);
    EXPECT_EQ(bag->m_Timer->text, "49:59") << "from the clock";
    // Exactly 3600 seconds have passed: reaching zero already counts as the time-out.
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 13, 0, 0));
    Frames(1);
    EXPECT_TRUE(bag->isTimeOut);
    EXPECT_EQ(bag->m_Timer->text, "00:00");
    EXPECT_EQ(M_GameData::GetTodaysGoldPackTimes(), 0) << "time-out: no bag left";
    Frames(30);
    EXPECT_FALSE(bag->gameObject().activeSelf());
}

TEST_F(Bag, TakingOneLeavesTheOther) {
    M_GameData::SetTodaysGoldPackTime(2);
    Frames(2);
    bag->GoldPackGet();
    // The flag is set by taking the bag as well as by the clock, so it means this bag is finished,
    // not that its hour is over.
    EXPECT_TRUE(bag->isTimeOut);
    EXPECT_EQ(M_GameData::GetTodaysGoldPackTimes(), 1);
    EXPECT_FALSE(bag->gameObject().activeSelf()) << "no animation: gone at once";
}

TEST_F(Bag, ItsLevelIsFiveAheadOrTheChaptersEndAndNoneUpToLevel18) {
    Vals::Inst()._totalLevelCount = 500;
    // From 26, five ahead would be 31, so the chapter's end at 30 wins. From 24 it is 29, still
    // inside the chapter. From 56, 61 is cut to 60.
    for (const auto& [last, level] : {std::pair{26, 30}, std::pair{24, 29}, std::pair{56, 60}}) {
        SCOPED_TRACE(last);
        // The chosen level is saved under this key; without the removal the next round would get
        // the level of the round before.
        engine::Prefs::DeleteKey("GoldPackLevel");
        engine::Prefs::SetInt(M_Functions::LastLevel, last);
        EXPECT_EQ(M_GameData::GetGoldPackLevel(), level);
        EXPECT_TRUE(M_GameData::GetIsGoldPackReady());
    }
    engine::Prefs::SetInt(M_Functions::LastLevel, 18);
    EXPECT_FALSE(M_GameData::GetIsGoldPackReady()) << "never up to level 18";
}

TEST_F(Bag, ThePlacedBagRunsItsHourAndLeavesByItsAnimationWhenTaken) {
    // The template must be registered before it can be found and instantiated below.
    GoldPack::RegisterTemplate();
    M_GameData::SetTodaysGoldPackTime(2);
    engine::GameObject& go =
        engine::Instantiate(*engine::Resources::FindTemplate(GoldPack::kTemplate));
    auto* placed = go.GetComponent<GoldPack>();
    ASSERT_NE(placed, nullptr);
    // The animation state is read through this pointer further down, so a bag without one has to
    // stop the test here.
    ASSERT_NE(placed->rState(), nullptr) << "its animation";
    Frames(2);
    EXPECT_EQ(placed->m_Timer->text, "60:00");
    placed->GoldPackGet();
    EXPECT_EQ(placed->rState()->GetCurrent(0)->animationName(), "TC");
    EXPECT_TRUE(go.activeSelf()) << "until its animation ends";
    // The bag is used up at the press, while its leaving animation is still to play.
    EXPECT_EQ(M_GameData::GetTodaysGoldPackTimes(), 1);
    Frames(40);
    EXPECT_FALSE(go.activeSelf());
}

} // namespace
