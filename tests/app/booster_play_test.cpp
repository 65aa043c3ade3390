// Shipped levels played headless with every booster launched once: the boosters go through
// their buttons and animations, the board settles after each, and the level ends.
#include <gtest/gtest.h>

#include <string>

#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelSession.h"
#include "tests/app/board_faults.h"

namespace {

TEST(BoosterPlay, EachBoosterLaunchedOnceOnAShippedLevelAndTheLevelEnds) {
    const std::vector<M_Tool_Type> all = {M_Tool_Type::Hammer, M_Tool_Type::FlyBroom,
                                          M_Tool_Type::MagicCap, M_Tool_Type::ExchangeItems,
                                          M_Tool_Type::ResetAllItems};
    for (int level : {2, 12}) {
        SCOPED_TRACE(level);
        LevelSession::Options o;
        o.level = level;
        o.checks = true;
        o.boosters = all;
        // All three booster buttons shown (the exchange and the mirror have none).
        o.savedState = [] { engine::Prefs::SetInt("Dazev3_Tools_UnclockNum", 5); };
        const LevelOutcome r = LevelSession::PlayLevel(o);
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost)
            << PlayEndName(r.end) << " in " << r.turnStateName;
        EXPECT_EQ(r.boostersUsed, all);
        EXPECT_EQ(r.settledRunFrames, 0) << r.firstFault;
        EXPECT_EQ(r.clearCountFaults, 0) << r.firstFault;
        EXPECT_EQ(boardfaults::Of(r), "");
        for (const std::string& line : r.errorLines) // the boosters' own errors
            EXPECT_EQ(line.find("booster"), std::string::npos) << line;
        // Each clearing booster took its target and launched once (the magic cap's colour
        // clear then ran to its end: the board settled and the level went on).
        EXPECT_EQ(M_GameData::curGameUseTool_Hammer, 1);
        EXPECT_EQ(M_GameData::curGameUseTool_FlyBroom, 1);
        EXPECT_EQ(M_GameData::curGameUseTool_MagicCap, 1);
    }
}

} // namespace
