// A level session saves to a data folder only when it is given one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/App.h"
#include "engine/Prefs.h"
#include "level/LevelSession.h"

namespace fs = std::filesystem;

TEST(LevelSessionSavedData, ADataDirKeepsTheLevelsSavedValuesAndNoneMeansMemory) {
    char tmpl[] = "/tmp/fizzlepop-session-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;

    {
        LevelSession s({.level = 2, .seed = 1});
        EXPECT_TRUE(engine::Prefs::LastOpen().inMemory); // tests and benchmarks leave nothing
        s.Play();
    }
    {
        LevelSession::Options o;
        o.level = 2;
        o.dataDir = dir.string();
        LevelSession s(o);
        EXPECT_FALSE(engine::Prefs::LastOpen().inMemory);
        EXPECT_EQ(engine::Prefs::LastOpen().path, dir / "prefs.db");
        const LevelOutcome& r = s.Play();
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
    }
    ASSERT_TRUE(engine::Prefs::Open(dir / "prefs.db").ok);
    EXPECT_EQ(engine::Prefs::GetInt("MapLevel"), 2); // what the map writes before a level
    engine::Prefs::OpenInMemory();
    engine::Application::ResetForTests();
    fs::remove_all(dir);
}
