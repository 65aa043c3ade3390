// The elements' end-of-turn steps as the turn's chain runs them: order and waits of the hit
// lists, the once-per-turn guards, the first pass's guide delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/level_scene_fixture.h"
#include "engine/Prefs.h"
#include "engine/Skeleton.h"
#include "mechanics/StoneManager.h"
#include "mechanics/bombbox/BombBoxes.h"
#include "mechanics/gembox/GemBoxes.h"

namespace {

// One animation start, stamped with the engine time, so that the order of the elements' steps and
// the gaps between them can be measured.
struct Start {
    std::string animation;
    double time;
};

} // namespace

class EndOfTurn : public LevelSceneTest {
protected:
    // Yields null when the cell holds no object after the call, so a test should check the result
    // before using it.
    StoneManager* Make(int code, int x, int y) {
        gp->TryCreateASquareItem(code, x, y, false);
        engine::GameObject* go = gp->ItemPool[x][y].get();
        return go ? go->GetComponent<StoneManager>() : nullptr;
    }
    void Watch(StoneManager* s) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->m_animation.get(), nullptr);
        // Every watched skeleton writes to the same list without saying which one it was, so
        // elements watched together need animation names of their own.
        s->m_animation->state().Start.AddListener([this](engine::TrackEntry& e) {
            starts.push_back({e.animationName(), engine::Time::timeAsDouble()});
        });
    }
    // Gives the earliest start, or -1 if the animation never ran. Callers must rule out -1 before
    // subtracting, or a missing start would pass for a long gap.
    double FirstStart(const std::string& name) const {
        for (const Start& s : starts)
            if (s.animation == name) return s.time;
        return -1;
    }
    std::vector<Start> starts;
};

TEST_F(EndOfTurn, IceCreamsThenBottlesThenHensWithTheirWaits) {
    OpenText(FullBoard());
    ASSERT_TRUE(RunToPlaying(5));
    StoneManager* ice = Make(44, 1, 1);
    StoneManager* bottle = Make(83, 4, 4);
    StoneManager* hen = Make(40, 7, 7);
    Watch(ice);
    Watch(bottle);
    Watch(hen);
    // One turn hit all three.
    gp->ActiveIceCreams.push_back(engine::Ref<StoneManager>(ice));
    gp->ActiveChemicalBottle.push_back(engine::Ref<StoneManager>(bottle));
    gp->ActiveHens.push_back(engine::Ref<StoneManager>(hen));
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    // The two waits add up to 1.75 s, so 300 frames leave ample room for the last list to start.
    Frames(5 * 60);
    const double tIce = FirstStart("chufa"), tBottle = FirstStart("CF"),
                 tHen = FirstStart("1_qifei");
    ASSERT_GT(tIce, 0);
    ASSERT_GT(tBottle, 0);
    ASSERT_GT(tHen, 0);
    EXPECT_GE(tBottle - tIce, 0.25 - 1e-6); // the ice creams' wait
    EXPECT_GE(tHen - tBottle, 1.5 - 1e-6);  // the bottles' wait
    // The upper bound shows that nothing else delays the hens: their start must fall from 1.5 s to
    // just under 1.6 s after the bottles'.
    EXPECT_LT(tHen - tBottle, 1.6);
    EXPECT_TRUE(gp->ActiveIceCreams.empty());
    EXPECT_TRUE(gp->ActiveChemicalBottle.empty());
    EXPECT_TRUE(gp->ActiveHens.empty());
}

TEST_F(EndOfTurn, SwapWithoutMatchLeavesGuardedStepsAlone) {
    OpenText(FullBoard());
    ASSERT_TRUE(RunToPlaying(5));
    StoneManager* box = Make(76, 2, 2);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(lm->isMod_GemBox);
    gp->TryCreateASquareItem(27, 6, 6, false);
    ItemManager* bomb = gp->ItemAt(6, 6);
    ASSERT_NE(bomb, nullptr);
    ASSERT_TRUE(lm->isMod_BombBox);
    const int power = bomb->m_Power;

    struct Case {
        bool matched; // the swap made a match: the guards are cleared
        // The board is kept between the cases, so a starting power p must read p, p - 1 and p - 1.
        // The last case shows that the matched pass sets its guards again.
        bool toggles;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    bool open = box->GetGemBoxState();
    int expectedPower = power;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matched);
        if (c.matched) {
            gp->FindMechanic<GemBoxes>()->isChangeGemBoxState = false;
            gp->FindMechanic<BombBoxes>()->isChangeBombPower = false;
        }
        gp->EndOfTurnChain();
        Frames(90); // the countdown and the toggle animate
        if (c.toggles) {
            open = !open;
            expectedPower -= 1;
        }
        EXPECT_EQ(box->GetGemBoxState(), open);
        EXPECT_EQ(bomb->m_Power, expectedPower);
        EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    }
}

TEST_F(EndOfTurn, FirstPassWaitsForTheGuide) {
    OpenText(FullBoard(), [](LevelManager& l) {
        l.isMod_Guide = true;
        // Without this, a key stored by an earlier test could decide whether the guide counts as
        // new.
        engine::Prefs::DeleteKey("guide_" + std::to_string(kNoLevel));
    });
    ASSERT_TRUE(RunUntil([&] { return !gp->isFirstCheck; }, 5));
    // The run stops on the first frame after the check, so the tolerance only has to cover about
    // one frame of countdown.
    EXPECT_NEAR(gp->waitTime, gp->guideDelay + 0.2f, 0.02f);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
}
