// Every shipped level played through the game's scenes as in the window: the title's Play,
// the map's level button, the level-start pop-up's Play, then the board's automatic step in the
// level scene with its interface, to the victory or the fail pop-up. No level may need the
// board's watchdog on the way (the hero's skill levels once did, on every turn: the scene built
// behind the curtain left the top bar without its hero, so a launched skill never handed the
// board back).
//
// Nothing in the walk reads the machine's clock: the engine's clock is set to one moment, so the
// level's seed (the clock's second as the level scene loads) and the map's day are the same on
// every run. A dead board (the shuffle gave up and shows the booster hint) gets the level
// session's hammers; a board they do not open is a fault: the walk leaves it, as the level
// session's automatic player does, and fails.
#include <gtest/gtest.h>

#include <string>

#include "board/M_GamePlay.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "map/MapScene.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/MapsManager.h"
#include "platform/AIManager.h"
#include "support/Frames.h"
#include "ui/BuyMovesManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;
using testkit::ReachScene;

namespace {

struct ScenePlay {
    std::string failure; // where the walk stopped short of the level's end
    bool won = false, lost = false;
    bool noMoveLeft = false; // the shuffle gave up and the board waits for a booster
    int waitsBroken = 0;     // the board's watchdog firings
    int hammers = 0;         // launched on a dead board
};

// Every guide up to the level seen and the map's first-visit pop-ups shown before, as for a
// player who has come this far; the level is the newest one.
void SavedProgress(int level) {
    for (int l = 1; l <= level; ++l)
        M_GameData::guideEnd(l);
    M_GameData::IsPrivacyProvided(true);
    M_GameData::HasGiftAdsGuided(true);
    engine::Prefs::SetInt("ShowFirstDialogKey", 1);
    M_GameData::CanDailyBonusShow = false;
    M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate());
    engine::Prefs::SetInt(M_Functions::LastLevel, level);
    M_GameData::setHeart(5);
}

// The level-start draws are seeded from the clock's second: each second plays another game.
ScenePlay PlayThroughScenes(int level, int second = 0) {
    ScenePlay out;
    engine::Engine::Reset();
    engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, second));
    engine::Debug::SetEnabled(false);
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(1);
    SavedProgress(level);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    TilteManager* title = nullptr;
    for (int i = 0; i < 240 && !title; ++i) {
        Frames(1);
        TilteManager* t = engine::GameObject::FindObjectOfType<TilteManager>();
        if (t && t->m_PlayButton && t->m_PlayButton->activeSelf()) title = t;
    }
    if (!title) return {.failure = "the title showed no Play"};
    title->OnButtonClick(*title->m_PlayButton.get());
    // The newest level 1 opens straight from the title; any other goes through the map.
    if (level > 1) {
        if (!ReachScene(MapScene::kName)) return {.failure = "title -> map"};
        Frames(60); // the curtain opens
        MapsManager* map = MapsManager::_inst.get();
        const int index = M_GameData::GetBtnIndexFromLevel(level);
        if (!map || index < 0 || index >= static_cast<int>(map->_btnLevelTransList.size()))
            return {.failure = "no button of the level on the map"};
        Map_BtnLevel* button = map->_btnLevelTransList[static_cast<std::size_t>(index)]
                                   ->gameObject()
                                   .GetComponent<Map_BtnLevel>();
        if (!button) return {.failure = "the level's button is not a level button"};
        button->ButtonClick();
        Frames(36); // the pop-up moves in
        PopupManager* start = engine::GameObject::FindObjectOfType<PopupManager>();
        if (!start || !start->Button_Play) return {.failure = "no level-start pop-up"};
        start->OnButtonClick(*start->Button_Play.get());
    }
    if (!ReachScene(LevelScene::kName)) return {.failure = "-> level"};
    AIRunConfig::IsAIRunUseStep = true;
    const long noMoveLimit = static_cast<long>(LevelSession::kNoMoveSeconds * 60);
    long noMoveFrames = 0;
    for (long i = 0; i < 60L * 60 * 20 && !out.won && !out.lost && !out.noMoveLeft; ++i) {
        Frames(1);
        M_GamePlay* gp = M_GamePlay::Instance.get();
        if (!gp) {
            out.failure = "the level scene went away";
            break;
        }
        gp->isAiLocalPlay = true;
        out.waitsBroken = gp->m_waitRecoveries;
        if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
            offer->InActivityFail(); // the offer's exit: on to the fail pop-up
        out.won = static_cast<bool>(PopupManager_Victory::_inst);
        out.lost = engine::GameObject::FindObjectOfType<PopupManager_Fail>() != nullptr;
        // A dead board's booster hint is answered as the session answers it.
        if (LevelSession::HammerDeadBoard()) ++out.hammers;
        // The board's own last move search is read, as the session reads it.
        const bool stuck = gp->m_gameState() == M_GameState::playing && gp->m_moveSearchValid &&
                           gp->m_moveSearchItems < 2;
        noMoveFrames = stuck ? noMoveFrames + 1 : 0;
        out.noMoveLeft = noMoveFrames >= noMoveLimit;
    }
    AIRunConfig::IsAIRunUseStep = false;
    engine::Engine::Reset();
    return out;
}

// Each level in a process-wide engine of its own; the cases are independent of their order.
class ScenePlayLevel : public ::testing::TestWithParam<int> {};

TEST_P(ScenePlayLevel, EndsAtItsPopupWithoutTheWatchdog) {
    const int level = GetParam();
    const ScenePlay r = PlayThroughScenes(level);
    EXPECT_EQ(r.failure, "") << "level " << level;
    EXPECT_FALSE(r.noMoveLeft) << "level " << level << ": the board was left without a move";
    EXPECT_TRUE(r.won || r.lost || r.noMoveLeft)
        << "level " << level << " did not end in 20 minutes of play";
    EXPECT_EQ(r.waitsBroken, 0) << "level " << level << ": the board's watchdog broke a wait";
}

// Level 29 fills its top rows with locked candies; once the candies below are cleared nothing
// refills, and a careless game can leave the board with no move at all. Every clock second plays
// its own game to the end. At second 9 the candies left cannot hold a line in any placement: the
// shuffle gives up, shows the booster hint, and the automatic player's hammers on the locked
// candies of the top row let the columns refill.
TEST(ScenePlayLevel29, EveryClockSecondEndsAtItsPopup) {
    for (int second = 0; second < 60; ++second) {
        const ScenePlay r = PlayThroughScenes(29, second);
        EXPECT_EQ(r.failure, "") << "second " << second;
        EXPECT_FALSE(r.noMoveLeft) << "second " << second << ": the board was left without a move";
        EXPECT_TRUE(r.won || r.lost) << "second " << second << ": no end in 20 minutes of play";
        EXPECT_EQ(r.waitsBroken, 0) << "second " << second << ": the watchdog broke a wait";
        if (second == 9) {
            EXPECT_GT(r.hammers, 0) << "second 9 no longer reaches its dead board";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenePlayLevel,
                         ::testing::ValuesIn(LevelSession::ShippedLevels()),
                         [](const auto& test) { return "Level" + std::to_string(test.param); });

} // namespace
