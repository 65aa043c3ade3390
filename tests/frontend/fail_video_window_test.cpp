// The fail pop-up's video in the window, pressed with the mouse: the video's three extra moves
// are saved, the level-start pop-up comes in the fail pop-up's place, and its Play starts the
// level again with its moves plus three, once.
#include <gtest/gtest.h>

#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"
#include "level/LevelManager.h"
#include "map_run.h"
#include "ui/LevelScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupManager_Fail.h"

using frontend_test::Driver;
using frontend_test::Named;
using frontend_test::Script;
using frontend_test::TapOn;
using frontend_test::Until;
using frontend_test::Wait;
using FailVideoWindow = frontend_test::MapWindow;

namespace {

TEST_F(FailVideoWindow, TheVideoRestartsTheLevelWithThreeMoreMoves) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    engine::Prefs::SetInt("MapLevel", 3);
    engine::Prefs::SetInt("guide_3", 1);
    engine::Settings::Set("video_answer", "ok");
    int moves = -1, saved = -1, movesAfter = -1, savedAfter = -1;
    const LevelManager* first = nullptr;
    auto board = [] {
        return M_GamePlay::Instance && LevelManager::Instance &&
               M_GamePlay::Instance->m_gameState() == M_GameState::playing;
    };
    Run(Script(
            {Until(board, 400),
             [&](Driver&) {
                 // The moves have run out and no continue is left: the board's fail pop-up.
                 first = LevelManager::Instance.get();
                 moves = LevelManager::Instance->getSteps();
                 engine::Instantiate(*M_GamePlay::Instance->m_PopupCanvas_Fail, engine::Vector3{},
                                     engine::Vector3{});
                 return true;
             },
             Wait(240), TapOn([] { return Named("AdsButton"); }),
             Until([] { return engine::GameObject::FindObjectOfType<PopupManager>() != nullptr; },
                   400),
             [&](Driver&) {
                 saved = M_GameData::AddRewardMoveChance();
                 return true;
             },
             Wait(90), TapOn([] { return Named("Play"); }),
             Until([&] { return LevelManager::Instance.get() != first && board(); }, 900),
             [&](Driver&) {
                 movesAfter = LevelManager::Instance->getSteps();
                 savedAfter = M_GameData::AddRewardMoveChance();
                 return true;
             }}),
        "FIZZLEPOP_FAIL_VIDEO_PNG", "frontend_fail_video.png", LevelScene::kName);
    engine::Settings::Unset("video_answer");
    ASSERT_GT(moves, 0) << "the level never came to its board";
    EXPECT_EQ(saved, 3) << "the video's moves are saved for the retry";
    EXPECT_EQ(movesAfter, moves + 3) << "the retried level starts with three more moves";
    EXPECT_EQ(savedAfter, 0) << "and only this once";
}

} // namespace
