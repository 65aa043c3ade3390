// Levels whose file has a CS line played headless to their end: the hero's skill charges from
// the board's clears and launches for real, every kind that launches, and the level ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "support/LevelRoot.h"
#include "tests/app/board_faults.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 9998; // a number no shipped level uses

TEST(SkillLevels, EveryLaunchingKindLaunchesAndTheLevelEnds) {
    testsupport::LevelRoot root("skills");
    for (int kind : {0, 1, 3, 12, 13, 14, 15}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        root.Copy(kLevel, fs::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "skills" /
                              ("skill_" + std::to_string(kind) + ".txt"));
        LevelSession::Options o;
        o.level = kLevel;
        o.checks = true;
        LevelSession session(o);
        int casts = 0;
        bool launching = false;
        while (session.Step()) {
            const LevelManager* lm = LevelManager::Instance.get();
            const bool now = lm && lm->isCollegeSkillLaunching;
            if (launching && !now) ++casts; // the cast spent the charge
            launching = now;
        }
        const LevelOutcome& r = session.Outcome();
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost)
            << PlayEndName(r.end) << " in " << r.turnStateName << " " << r.error;
        EXPECT_GE(casts, 1);
        EXPECT_EQ(boardfaults::Of(r), "");
        EXPECT_EQ(r.settledRunFrames, 0) << r.firstFault;
        for (const char* name : {"LevelManager.TryLaunchCollegeSkill", "SkillManManager.InitSkill"})
            EXPECT_EQ(std::count(r.standIns.begin(), r.standIns.end(), name), 0) << name;
    }
}

} // namespace
