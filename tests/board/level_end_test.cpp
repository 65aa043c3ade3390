// The board's side of a level's end: the won level's interstitial rule, its score, the
// victory pop-up with the board sliding out, and the retry's level-start pop-up.
#include "support/PlatformSeen.h"
#include "tests/board/level_scene_fixture.h"

#include "engine/Resources.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/UIHandler_Level.h"
#include "ui/PopupManager.h"

namespace {

class EndOfLevel : public LevelSceneTest {
protected:
    // Counts the interstitial requests for a passed level since the last PlatformSeen::Clear.
    static int Interstitials() {
        return PlatformSeen::Asked("showAdInter",
                                   {M_Functions::Event_Count_AdsShow_Inter_LevelPass});
    }
};

TEST_F(EndOfLevel, InterstitialOnlyPastLevelTenWithAdsOn) {
    struct Case {
        int newest;
        bool ads;
        int requests;
    };
    for (const Case c : {Case{10, true, 0}, Case{11, true, 1}, Case{11, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.newest) + (c.ads ? " ads" : " no ads"));
        Open(1);
        Frames(2);
        // Clearing after the scene has opened keeps requests made during loading out of the count.
        // The prefs have to follow Open too, because Open starts a new in-memory store.
        PlatformSeen::Clear();
        engine::Prefs::SetInt("Dazev3_LastLevel", c.newest);
        engine::Prefs::SetInt("Dazev3_IsPlayAds", c.ads ? 1 : 0);
        Vals::_playTimes = 3;
        gp->StartPopupVictory();
        EXPECT_EQ(Interstitials(), c.requests);
        // The play counter goes back to 0 past level 10 even with ads off, so it follows the level
        // and not the request.
        EXPECT_EQ(Vals::_playTimes, c.newest > 10 ? 0 : 3);
    }
    Vals::_playTimes = 0;
}

TEST_F(EndOfLevel, SavesABetterScoreAndOpensTheVictoryOnce) {
    engine::Resources::RegisterTemplate("tests/Victory", [](engine::GameObject& root) {
        root.AddComponent<PopupManager>(); // a marker: the pop-up itself is the scene flow's
    });
    Open(2);
    Frames(2);
    gp->m_PopupCanvas_Victory = engine::Resources::FindTemplate("tests/Victory");
    // 4000 against a saved 5000 leaves 5000; the second scene's 6000 replaces it. No frame runs
    // before the checks, so the score is saved within the call itself.
    M_GameData::SetLevelScore(2, 5000);
    lm->m_scoreInLevel = 4000;
    gp->StartPopupVictory();
    EXPECT_EQ(M_GameData::GetLevelScore(2), 5000);
    // Through the level interface's victory show, which opens the pop-up once.
    ASSERT_NE(gp->_uiHandler.get(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<PopupManager>().size(), 1u);

    Open(2);
    Frames(2);
    // Saved again because Open began with new prefs.
    M_GameData::SetLevelScore(2, 5000);
    lm->m_scoreInLevel = 6000;
    gp->StartPopupVictory();
    EXPECT_EQ(M_GameData::GetLevelScore(2), 6000);
}

TEST_F(EndOfLevel, TheBoardSlidesOutBehindThePopup) {
    Open(1);
    Frames(2);
    const float x0 = gp->transform().position().x;
    gp->StartPopupVictory();
    // Times add up from the call: 0.85 s is before the slide, 0.85 + 0.3 = 1.15 s is during it,
    // and 1.15 + 0.4 = 1.55 s is after it has reached x = -3700.
    Frames(static_cast<int>(0.85f / kStep));
    EXPECT_FLOAT_EQ(gp->transform().position().x, x0) << "still in place before 0.9 s";
    Frames(static_cast<int>(0.3f / kStep));
    const float mid = gp->transform().position().x;
    EXPECT_LT(mid, x0);
    EXPECT_GT(mid, -3700.0f);
    Frames(static_cast<int>(0.4f / kStep));
    EXPECT_FLOAT_EQ(gp->transform().position().x, -3700.0f);
}

TEST_F(EndOfLevel, RetryOpensTheStartPopupOfTheSameLevel) {
    engine::Resources::RegisterTemplate(
        "tests/PopupStart", [](engine::GameObject& root) { root.AddComponent<PopupManager>(); });
    Open(3);
    Frames(2);
    // Assigned after Open, because Open builds a new controller.
    gp->m_PopupCanvas_Start = engine::Resources::FindTemplate("tests/PopupStart");
    gp->OpenPopupStart();
    auto* start = engine::GameObject::FindObjectOfType<PopupManager>();
    ASSERT_NE(start, nullptr);
    // The pop-up takes its level from the open scene, and both values are there before a frame
    // runs.
    EXPECT_EQ(start->initLevel, 3);
    EXPECT_EQ(start->initType, -1);
}

} // namespace
