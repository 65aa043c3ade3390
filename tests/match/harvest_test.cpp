// The bonus phase's conversion runs: spacing, the 80 cap, skip, and the moves-left event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/BoardFixture.h"
#include "support/Frames.h"

using testkit::RunFor;

namespace {

// A board of plain candies without a run, started (the level rules' defaults are in) and
// able to make cross specials.
void PlainBoard(fixture::Board& b) {
    // Static because the board keeps a pointer to the template after this function returns; the
    // boards of the different tests share it.
    static engine::Template cross("Fixture/Cross", [](engine::GameObject& root) {
        root.AddComponent<ItemManager>().ItemType = M_ItemType::CrossMarch;
    });
    // The tick comes before a test writes its own StepLeft, so the defaults put in at the start
    // cannot overwrite that value.
    engine::Engine::Tick(1.0f / 60);
    b.gp().m_MultyItems[3] = &cross;
    // Each row is the one above shifted by one colour, so no two side neighbours match and the
    // crosses counted later come from the conversion.
    b.Set({"1 2 3 1 2 3 1 2 3", "2 3 1 2 3 1 2 3 1", "3 1 2 3 1 2 3 1 2", "1 2 3 1 2 3 1 2 3",
           "2 3 1 2 3 1 2 3 1"});
}

// Scans the 9 by 9 cells and skips the empty ones, since the board fills just five rows.
int Crosses(fixture::Board& b) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (ItemManager* im = b.item(x, y); im && im->ItemType == M_ItemType::CrossMarch) ++n;
    return n;
}

TEST(BonusPhase, MovesTurnIntoCrossesAtTheirInterval) {
    const struct {
        int moves;
        float probe;  // seconds after the start
        int leftThen; // moves still left at the probe
    } cases[] = {
        {10, 0.55f, 5}, // 1/10 s apart
        {2, 0.35f, 1},  // 1/2 s capped to 0.3 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        fixture::Board b;
        PlainBoard(b);
        LevelManager& lm = b.level();
        lm.StepLeft = c.moves;
        b.gp().isHarvest = true;
        b.gp().StartCoroutine(b.gp().HarvestStepChange(0));
        RunFor(c.probe);
        // With 10 moves, five intervals of 0.1 s fit into 0.55 s and 5 moves remain. With 2 moves,
        // one interval of 0.3 s fits into 0.35 s and 1 remains; without the cap, at 0.5 s, both
        // would still be there.
        EXPECT_EQ(lm.StepLeft, c.leftThen);
        RunFor(2.0f);
        EXPECT_EQ(lm.StepLeft, 0);
        // Each move gives one cross and 1000 points, and the run ends by handing the board back to
        // the check.
        EXPECT_EQ(Crosses(b), c.moves);
        EXPECT_EQ(lm.m_scoreInLevel, 1000 * c.moves);
        EXPECT_EQ(b.gp().m_gameState(), M_GameState::waitToCheck);
    }
}

TEST(BonusPhase, ARunConvertsAtMostEightyCountingTheSpecialsOfTheCheck) {
    fixture::Board b;
    PlainBoard(b);
    b.level().StepLeft = 10;
    b.gp().isHarvest = true;
    // The argument counts specials already taken by the check: 80 - 76 leaves room for 4
    // conversions, so 10 - 4 = 6 moves stay unspent.
    b.gp().StartCoroutine(b.gp().HarvestStepChange(76));
    RunFor(2.0f);
    EXPECT_EQ(b.level().StepLeft, 6);
    EXPECT_EQ(Crosses(b), 4);
}

TEST(BonusPhase, SkipSpendsOneMovePerFrameWithScoreAndNoConversion) {
    fixture::Board b;
    PlainBoard(b);
    b.level().StepLeft = 6;
    b.gp().isHarvest = true;
    b.gp().isSkipHarvest = true;
    b.gp().StartCoroutine(b.gp().HarvestStepChange(0));
    // Three ticks take the moves from 6 to 3, with no interval between conversions to wait for.
    for (int frame = 0; frame < 3; ++frame)
        engine::Engine::Tick(1.0f / 60);
    EXPECT_EQ(b.level().StepLeft, 3);
    RunFor(1.0f);
    EXPECT_EQ(b.level().StepLeft, 0);
    EXPECT_EQ(Crosses(b), 0);
    // Skipped moves still pay 1000 points each, 6000 for six, although no cross appears.
    EXPECT_EQ(b.level().m_scoreInLevel, 6000);
}

TEST(BonusPhase, MovesLeftEventOnlyForTheNewestLevelAndZeroAfterAContinue) {
    const struct {
        const char* name;
        int lastLevel;
        int reviveTime;
        const char* expected; // the event's value, or null for no event
    } cases[] = {
        {"newest level", 1, 0, "4"},
        {"after a continue", 1, 1, "0"},
        {"older level", 5, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::Board b;
        PlainBoard(b);
        engine::Prefs::OpenInMemory(); // a player whose newest level is still to be set
        M_GameData::setMapLevel(1);
        M_GameData::setLastLevel(c.lastLevel);
        b.level().StepLeft = 4;
        b.level().ReviveTime = c.reviveTime;
        // Drops what was recorded before, so the event found below belongs to this case.
        PlatformSeen::Clear();
        b.gp().isHarvest = true;
        b.gp().StartCoroutine(b.gp().HarvestStepChange(0));
        const std::string id = "Values:StepLeft_Pass:stage0:level_1";
        // No frame runs between the start of the coroutine and this read, so the event has to be
        // sent during the coroutine's first step.
        const std::vector<SdkEvent> design = AnalyticsSink::Of("design");
        const SdkEvent* sent = nullptr;
        // The pointer refers into the local list, which therefore has to outlive the checks below.
        for (const SdkEvent& e : design)
            if (e.fields[0] == id) sent = &e;
        // The older level is 1 while the last level is 5, so no event is expected and the value
        // checks are skipped.
        if (!c.expected) {
            EXPECT_EQ(sent, nullptr);
            continue;
        }
        // A fatal check, because the next lines dereference the pointer.
        ASSERT_NE(sent, nullptr);
        ASSERT_EQ(sent->fields.size(), 2u);
        EXPECT_EQ(sent->fields[1], c.expected);
    }
}

} // namespace
