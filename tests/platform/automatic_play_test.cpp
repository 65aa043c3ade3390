// A whole level played by the automatic play mode through the local play-data server: every
// move asked for and played, the result posted and the next level loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "board/M_GamePlay.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "platform/AIManager.h"
#include "support/LevelRoot.h"
#include "support/PlayDataServer.h"
#include "ui/BuyMovesManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 9101; // numbers no shipped level uses

// The shipped resources with the fixture level as levels kLevel and kLevel + 1.
struct AutoplayRoot : testsupport::LevelRoot {
    AutoplayRoot() : LevelRoot("autoplay") {
        const auto fixture =
            std::filesystem::path(FIZZLEPOP_TEST_FIXTURES) / "levels" / "autoplay" / "short.txt";
        for (int level : {kLevel, kLevel + 1})
            Copy(level, fixture);
    }
};

TEST(AutomaticPlay, AFixtureLevelIsPlayedThroughTheServerAndTheNextOneLoaded) {
    playdata::Server server;
    AutoplayRoot root;
    engine::Engine::Reset();
    engine::Debug::SetEnabled(std::getenv("AUTOPLAY_LOG") != nullptr);
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(1);
    engine::Settings::Set("play_data_server_url", server.url());
    for (int level : {kLevel, kLevel + 1})
        M_GameData::guideEnd(level);
    M_GameData::setHeart(5);
    engine::Prefs::SetInt(M_Functions::LastLevel, kLevel);
    M_GameData::setMapLevel(kLevel);
    Vals& vals = Vals::Inst();
    const int total = vals._totalLevelCount;
    vals._isAiMod = true;
    vals.SetTotalLevelCount(kLevel + 1);
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(LevelScene::kBuildIndex);

    bool nextStarted = false;
    for (long i = 0; i < 60L * 60 * 10 && !nextStarted; ++i) {
        engine::Engine::Tick(1.0f / 60);
        if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
            offer->InActivityFail(); // no extra moves: on to the level's end
        const LevelManager* lm = LevelManager::Instance.get();
        nextStarted = lm && lm->MapCount == kLevel + 1 && M_GamePlay::Instance &&
                      M_GamePlay::Instance->m_gameState() == M_GameState::playing;
        if (i % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    vals._isAiMod = false;
    vals.SetTotalLevelCount(total);
    const int plays = server.count("/game/play");
    const std::vector<playdata::Request> requests = server.requests();
    engine::Engine::Reset();
    engine::Settings::ClearOverrides();
    engine::Debug::SetEnabled(true);

    EXPECT_TRUE(nextStarted) << "the next level did not start";
    EXPECT_GE(plays, 1);
    // Seed 1 wins the level with the finder's moves: the next level follows the result.
    int results = 0;
    for (const playdata::Request& r : requests)
        if (r.path == "/game/result") {
            ++results;
            EXPECT_EQ(r.body, "{\"session\":1,\"result\":1,\"level\":9101}");
        }
    EXPECT_EQ(results, 1);
}

} // namespace
