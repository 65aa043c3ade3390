// What a level played to its end leaves behind and what its outcome says: every shipped level
// played into one data folder, as `fizzlepop --headless --levels 1-N --data-dir D` plays them,
// with the store read back after each; the player's moves apart from the bonus phase's
// conversions; and a wait the board's watchdog had to break reported as a fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "board/M_GamePlay.h"
#include "engine/App.h"
#include "engine/Prefs.h"
#include "foundation/enums/M_GameState.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelSession.h"
#include "tests/app/board_faults.h"

namespace fs = std::filesystem;

namespace {

class DataDir {
public:
    DataDir()
        : dir_(fs::temp_directory_path() /
               ("fizzlepop_results_" + std::to_string(static_cast<long>(::getpid())))) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
    }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path() const { return dir_.string(); }
    // The store as the next run finds it, open while `read` runs.
    template <class F> void Read(F read) const {
        engine::Application::SetDataDir(path());
        engine::Prefs::OpenDefault();
        read();
        engine::Prefs::Close();
    }

private:
    fs::path dir_;
};

TEST(LevelResults, EveryShippedLevelSavesItsResultInTheDataFolder) {
    const DataDir data;
    int won = 0, lost = 0;
    for (int level : LevelSession::ShippedLevels()) {
        int heartsBefore = 0, failsBefore = 0;
        data.Read([&] {
            heartsBefore = M_GameData::getHeart();
            failsBefore = M_GameData::GetLevelFailTime(level);
        });
        LevelSession::Options o;
        o.level = level;
        o.dataDir = data.path();
        const LevelOutcome r = LevelSession::PlayLevel(o);
        SCOPED_TRACE("level " + std::to_string(level) + " " + PlayEndName(r.end));
        ASSERT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost);
        EXPECT_FALSE(r.noMoveLeft) << "the board was left without a move";
        if (r.noMoveLeft) continue; // left by the automatic player: no pop-up saved anything
        EXPECT_TRUE(r.resultSaved);
        data.Read([&] {
            if (r.end == PlayEnd::Won) {
                ++won;
                EXPECT_EQ(M_GameData::getLevelStar(level), r.stars);
                EXPECT_EQ(M_GameData::GetLevelScore(level), r.score);
                EXPECT_EQ(M_GameData::getLastLevel(), level + 1) << "the newest level";
                EXPECT_EQ(M_GameData::GetLevelFailTime(level), 0);
                EXPECT_EQ(M_GameData::getHeart(), heartsBefore) << "a won level costs no heart";
            } else {
                ++lost;
                EXPECT_EQ(M_GameData::getLevelStar(level), 0);
                EXPECT_EQ(M_GameData::GetLevelFailTime(level), failsBefore + 1);
                // The heart the first swap put at stake (none left to lose after five losses).
                EXPECT_EQ(M_GameData::getHeart(), std::max(heartsBefore - 1, 0));
            }
        });
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}

// Level 1 is won with moves to spare: the moves are the player's, each reported once with its
// own cells, and the moves left go to the bonus phase.
TEST(LevelResults, MovesAreThePlayersAndTheBonusMovesApart) {
    LevelSession::Options o;
    o.level = 1;
    std::vector<LevelMove> reported;
    o.onMove = [&](const LevelMove& m) { reported.push_back(m); };
    const LevelOutcome r = LevelSession::PlayLevel(o);
    ASSERT_EQ(r.end, PlayEnd::Won);
    EXPECT_GT(r.bonusMoves, 0);
    EXPECT_EQ(r.movesUsed + r.bonusMoves, r.movesLimit);
    ASSERT_EQ(reported.size(), static_cast<std::size_t>(r.movesUsed));
    for (std::size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(reported[i].number, static_cast<int>(i) + 1);
        const int dx = reported[i].to.x - reported[i].from.x;
        const int dy = reported[i].to.y - reported[i].from.y;
        EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << "move " << i + 1 << " swaps neighbours";
    }
    EXPECT_LE(reported.back().score, r.score);
}

// A board held in a wait nothing ends: the watchdog moves it on and the level still ends, but
// the outcome carries the fault, with the board checks on or off.
TEST(LevelResults, AWaitTheWatchdogBrokeIsAFault) {
    for (bool checks : {true, false}) {
        SCOPED_TRACE(checks);
        LevelSession::Options o;
        o.level = 1;
        o.checks = checks;
        LevelSession session(o);
        bool held = false;
        while (session.Step()) {
            M_GamePlay* gp = M_GamePlay::Instance.get();
            if (!held && gp && gp->m_gameState() == M_GameState::playing &&
                session.Outcome().moves.size() == 3) {
                gp->m_gameState(M_GameState::waitToPush); // a push that never comes
                held = true;
            }
        }
        const LevelOutcome& r = session.Outcome();
        ASSERT_TRUE(held);
        EXPECT_TRUE(r.end == PlayEnd::Won || r.end == PlayEnd::Lost) << PlayEndName(r.end);
        EXPECT_EQ(r.waitsBroken, 1);
        EXPECT_NE(boardfaults::Of(r), "");
    }
}

} // namespace
