// The way through the game's scenes: the title's Play opens level 1 for a new player and the
// map for everyone else, a won level's pop-up saves it and leads back to the map or into the
// same level again, a lost level's pop-up leads back into the level or out to the map, the
// out-of-moves offer gives way to the fail pop-up, and the back key in a level asks before
// leaving. Every change but the return to the title goes behind the loading curtain.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "support/PlatformSeen.h"
#include "board/M_GamePlay.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "level/LevelSession.h"
#include "level/UIHeadManager.h"
#include "map/MapScene.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/BuyMovesManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"

using testkit::Frames;

namespace {

class SceneFlow : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Random::InitState(5);
        GuidesSeen(30);
        M_GameData::IsPrivacyProvided(true);
    }

    // Frames until the active scene is `name` (the curtain closes, waits and hands over),
    // and two more; false after `seconds` of game time.
    static bool ReachScene(const std::string& name, float seconds = 6) {
        const int from = engine::SceneManager::GetActiveScene().handle;
        auto there = [&] {
            return engine::SceneManager::GetActiveScene().handle != from && Scene() == name;
        };
        testkit::FramesUntil(there, static_cast<int>(seconds * 60));
        Frames(2);
        return there();
    }
    static int MapLevel() { return engine::Prefs::GetInt("MapLevel", 1); }
    static int LastLevel() { return engine::Prefs::GetInt(M_Functions::LastLevel, 1); }

    // Clicks the button of that name in the active scene with the pointer, as a finger or
    // the mouse would.
    static void Press(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_NE(go->GetComponent<engine::Button>(), nullptr) << name;
        // Overlay canvases of the reference size: layout point + half the screen.
        const engine::Vector3 p = go->transform().position();
        const engine::Vector2 at{p.x + 540, p.y + 960};
        engine::Input::FeedPointerDown(at);
        Frames(1);
        engine::Input::FeedPointerUp(at);
        Frames(1);
    }
    // The level scene of `level`, loaded and started.
    static void InLevel(int level) {
        engine::Prefs::SetInt("MapLevel", level);
        engine::SceneManager::LoadScene(LevelScene::kName);
        Frames(40);
    }
};

TEST_F(SceneFlow, PlayOnTheTitleOpensLevelOneForANewPlayerElseTheMap) {
    struct Case {
        int lastLevel; // saved progress
        const char* scene;
    };
    for (const Case c : {Case{1, LevelScene::kName}, Case{7, MapScene::kName}}) {
        SCOPED_TRACE(c.lastLevel);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
        Frames(90); // the cover's opening, then Play comes in
        EXPECT_EQ(Scene(), TitleScene::kName);
        Press("Button_Play");
        EXPECT_EQ(Scene(), TitleScene::kName) << "the curtain closes first";
        ASSERT_TRUE(ReachScene(c.scene));
        EXPECT_EQ(MapLevel(), 1) << "the title resets the level to play";
        Frames(40);
        if (c.lastLevel == 1) {
            ASSERT_NE(LevelManager::Instance.get(), nullptr);
            EXPECT_EQ(LevelManager::Instance->MapCount, 1);
            EXPECT_TRUE(LevelManager::Instance->levelLoadError.empty())
                << LevelManager::Instance->levelLoadError;
        }
    }
}

TEST_F(SceneFlow, TheLevelSceneShowsTheTopBarTheBoardTalksTo) {
    InLevel(1);
    const LevelManager* lm = LevelManager::Instance.get();
    ASSERT_NE(lm, nullptr);
    const UIHeadManager* head = lm->m_UIHeadManager.get();
    ASSERT_NE(head, nullptr) << "no top bar registered with the level";
    ASSERT_TRUE(head->m_stepText);
    EXPECT_EQ(head->m_stepText->text, std::to_string(lm->StepLeft));
    EXPECT_EQ(head->needCount1, 12) << "level 1's goal is not on the top bar";
    // A few moves of the board's automatic step: the counters follow the play.
    AIRunConfig::IsAIRunUseStep = true;
    M_GamePlay::Instance->isAiLocalPlay = true;
    const int moves = lm->StepLeft;
    for (int i = 0; i < 60 * 60 && lm->StepLeft > moves - 4 && !lm->isGameOver; ++i)
        Frames(1);
    Frames(120);
    AIRunConfig::IsAIRunUseStep = false;
    EXPECT_LE(lm->StepLeft, moves - 4);
    EXPECT_EQ(head->m_stepText->text, std::to_string(lm->StepLeft));
    EXPECT_GT(head->ownCount1, 0) << "no green candy reached the goal";
    EXPECT_GT(lm->m_scoreInLevel, 0);
}

TEST_F(SceneFlow, VictoryPopupSavesTheWinAndLeadsOn) {
    struct Case {
        int level, lastLevel;
        const char* button;
        int mapLevel, lastLevelAfter; // after the press
        bool replay;
    };
    const Case cases[] = {
        {1, 1, "Button_Next", 2, 2, false},  // the newest level: the map moves on
        {3, 9, "Button_Next", 3, 9, false},  // an old level: progress stays
        {3, 3, "Button_Close", 3, 4, false}, // Close leaves the map level
        {3, 3, "Button_Replay", 3, 4, true}, // the same level again
    };
    // Next and Close lead to the map (the title while no map scene is registered).
    const std::string map =
        engine::SceneManager::IsRegistered("MapSence") ? "MapSence" : TitleScene::kName;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.button);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        M_GameData::setHeart(5);
        InLevel(c.level);
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
        LevelManager::Instance->m_scoreInLevel = 1234;
        M_GamePlay::Instance->StartPopupVictory();
        Frames(2);
        ASSERT_TRUE(PopupManager_Victory::_inst);
        EXPECT_EQ(engine::GameObject::FindObjectsOfType<PopupManager_Victory>().size(), 1u);
        EXPECT_EQ(M_GameData::GetLevelScore(c.level), 1234);
        EXPECT_EQ(LastLevel(), c.lastLevelAfter) << "saved on the pop-up's first frame";
        Frames(150); // Next shows 2 s after the first frame
        Press(c.button);
        ASSERT_TRUE(ReachScene(c.replay ? std::string(LevelScene::kName) : map));
        EXPECT_EQ(MapLevel(), c.mapLevel);
        EXPECT_FALSE(PopupManager_Victory::_inst);
    }
}

TEST_F(SceneFlow, VictoryKeepsTheBestStars) {
    engine::Prefs::SetInt("Dazev3_Level2", 2);
    for (int lit : {1, 3}) {
        InLevel(2);
        LevelManager::Instance->m_UIHeadManager->lightStar = lit;
        M_GamePlay::Instance->StartPopupVictory();
        Frames(2);
        EXPECT_EQ(engine::Prefs::GetInt("Dazev3_Level2", 0), lit > 2 ? lit : 2) << lit;
    }
}

TEST_F(SceneFlow, OutOfMovesGivesWayToTheFailPopupWhichLeadsBackOrOut) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c :
         {Case{"TryAgain", LevelScene::kName}, Case{"Button_Close", MapScene::kName}}) {
        SCOPED_TRACE(c.button);
        InLevel(4);
        M_GamePlay* gp = M_GamePlay::Instance.get();
        ASSERT_NE(gp, nullptr);
        ASSERT_NE(gp->BuyMoves, nullptr);
        ASSERT_NE(gp->m_PopupCanvas_Fail, nullptr);
        // The offer opens; its exit on a level never won asks first, and Quit there takes it:
        // no more offers, the board plays on.
        engine::Instantiate(*gp->BuyMoves, engine::Vector3{}, engine::Vector3{});
        Frames(150); // past the panel's 1 s tap guard, which outlives the engine's resets
        ASSERT_TRUE(BuyMovesManager::inst);
        BuyMovesManager::inst->OnButtonClick(BuyMovesManager::inst->Button_Close.get());
        Frames(2);
        ASSERT_TRUE(ExitLevelManager::inst);
        Press("Button_Quit");
        Frames(40);
        EXPECT_EQ(LevelManager::Instance->ReviveTime, M_Functions::MaxReviveTime);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<BuyMovesManager>(), nullptr);
        engine::Instantiate(*gp->m_PopupCanvas_Fail, engine::Vector3{}, engine::Vector3{});
        Frames(2);
        auto* fail = engine::GameObject::FindObjectOfType<PopupManager_Fail>();
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->m_level, 4);
        Frames(200); // the buttons show once the hearts settled
        Press(c.button);
        if (std::string(c.button) == "TryAgain") {
            // The level-start pop-up of the same level opens in the level.
            Frames(60);
            auto* start = engine::GameObject::FindObjectOfType<PopupManager>();
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->initLevel, 4);
            EXPECT_EQ(start->initType, -1);
            EXPECT_EQ(Scene(), c.scene);
        } else {
            ASSERT_TRUE(ReachScene(c.scene));
        }
        EXPECT_EQ(MapLevel(), 4);
    }
}

// The out-of-moves offer's prices, its gold continue, its video reward (once, whichever
// callback comes first) and a cancelled pack purchase that leaves it open.
TEST_F(SceneFlow, OutOfMovesOfferPricesAndAnswers) {
    struct Case {
        int revives;
        bool vip;
        int price;
    };
    for (const Case c :
         {Case{0, false, 80}, Case{2, false, 320}, Case{4, false, 1280}, Case{4, true, 1024}}) {
        SCOPED_TRACE(std::to_string(c.revives) + (c.vip ? " vip" : ""));
        engine::Prefs::SetInt("VIPState", c.vip ? 1 : 0);
        InLevel(4);
        LevelManager* lm = LevelManager::Instance.get();
        lm->ReviveTime = c.revives;
        engine::Instantiate(*M_GamePlay::Instance->BuyMoves, engine::Vector3{}, engine::Vector3{});
        Frames(150); // past the 1 s tap guard
        BuyMovesManager* offer = BuyMovesManager::inst.get();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->GoldNeeds, c.price);
        // One gold short: nothing is spent and the panel stays.
        M_GameData::SetPlayerGold(c.price - 1);
        offer->OnButtonClick(offer->Button_PlayOn.get());
        EXPECT_FALSE(offer->isEnd);
        EXPECT_EQ(M_GameData::GetPlayerGold(), c.price - 1);
        // Exactly enough: five more moves, one more continue bought.
        Frames(70);
        M_GameData::SetPlayerGold(c.price);
        const int moves = lm->StepLeft;
        offer->OnButtonClick(offer->Button_PlayOn.get());
        EXPECT_TRUE(offer->isEnd);
        EXPECT_EQ(M_GameData::GetPlayerGold(), 0);
        EXPECT_EQ(lm->StepLeft, moves <= 0 ? 5 : moves + 5);
        EXPECT_EQ(lm->ReviveTime, c.revives + 1);
        Frames(40);
        EXPECT_FALSE(BuyMovesManager::inst);
    }
    engine::Prefs::SetInt("VIPState", 0);

    // The video: both callbacks give one reward; a free continue does not count as bought.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(static_cast<int>(seed));
        Aux_PlatformAndroid::rwAdsVideoLeft(5); // more videos than a day allows
        InLevel(4);
        LevelManager* lm = LevelManager::Instance.get();
        lm->ReviveTime = 2;
        engine::Instantiate(*M_GamePlay::Instance->BuyMoves, engine::Vector3{}, engine::Vector3{});
        Frames(150);
        BuyMovesManager* offer = BuyMovesManager::inst.get();
        ASSERT_NE(offer, nullptr);
        const int moves = lm->StepLeft;
        offer->OnButtonClick(offer->Button_Ads.get());
        ASSERT_TRUE(Aux_PlatformAndroid::VideoWaiting());
        Aux_PlatformAndroid::AnswerVideo(true, true);
        Frames(20);
        EXPECT_TRUE(offer->hasAwarded);
        EXPECT_EQ(lm->ReviveTime, 2);
        if (offer->isEnd) {
            EXPECT_EQ(lm->StepLeft, moves <= 0 ? 5 : moves + 5);
            EXPECT_TRUE(lm->isRevivedByAds);
        } else {
            EXPECT_GE(offer->GoldNeeds, 96);
            EXPECT_LE(offer->GoldNeeds, 256);
            EXPECT_TRUE(offer->DiscountButton_PlayOn->activeSelf());
            EXPECT_EQ(lm->StepLeft, moves);
            // A cancelled pack purchase keeps the panel usable.
            offer->BuyButtonClick();
            ASSERT_TRUE(PlatformSeen::PurchaseWaiting());
            PlatformSeen::AnswerPurchase(false);
            EXPECT_FALSE(offer->isEnd);
            offer->InActivityFail();
            EXPECT_EQ(lm->ReviveTime, M_Functions::MaxReviveTime);
        }
    }
}

// The offer pays once the video has been shown, so one closed early pays as well.
TEST_F(SceneFlow, TheOutOfMovesVideoPaysOnceTheDesktopVideoIsShown) {
    for (const auto& [answer, paid] : {std::pair{"ok", true}, std::pair{"cancel", true}}) {
        SCOPED_TRACE(answer);
        engine::Settings::Set("video_answer", answer);
        InLevel(4);
        LevelManager* lm = LevelManager::Instance.get();
        lm->ReviveTime = 2;
        engine::Instantiate(*M_GamePlay::Instance->BuyMoves, engine::Vector3{}, engine::Vector3{});
        Frames(150);
        BuyMovesManager* offer = BuyMovesManager::inst.get();
        ASSERT_NE(offer, nullptr);
        offer->OnButtonClick(offer->Button_Ads.get());
        // A revive closes the offer and its object goes: read it while it is there.
        const engine::Ref<BuyMovesManager> held(offer);
        bool awarded = false;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            if (const BuyMovesManager* o = held.get()) awarded = awarded || o->hasAwarded;
        }
        EXPECT_EQ(awarded, paid);
        engine::Settings::Unset("video_answer");
    }
}

// Three rounds of level, victory and map, as a player goes: the log names no missing sound,
// clip, animation, text asset or sprite table, and the map's pools keep their templates.
TEST_F(SceneFlow, ThreeRoundsThroughTheMapLogNoMissingAsset) {
    const char* const kFaults[] = {"not Found",  "has no animation", "no text asset",
                                   "no spr cfg", "prefabGO is null", "duplicate template"};
    engine::Debug::SetEnabled(true);
    engine::Debug::Capture log;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        engine::Prefs::SetInt(M_Functions::LastLevel, round);
        M_GameData::setHeart(5);
        InLevel(round);
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
        M_GamePlay::Instance->StartPopupVictory();
        Frames(150);
        Press("Button_Next");
        ASSERT_TRUE(ReachScene("MapSence"));
        Frames(300); // the marker's step, the decorations and the new level's pop-up
    }
    engine::Debug::SetEnabled(false);
    std::set<std::string> seen;
    for (const auto& line : log.lines())
        for (const char* f : kFaults)
            if (line.text.find(f) != std::string::npos && seen.insert(line.text).second)
                ADD_FAILURE() << line.text;
}

TEST_F(SceneFlow, APlayedLevelEndsInItsResultPopup) {
    struct Case {
        int level;
        bool won;
    };
    for (const Case c : {Case{1, true}, Case{3, false}}) {
        SCOPED_TRACE(c.level);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.level);
        InLevel(c.level);
        LevelManager* lm = LevelManager::Instance.get();
        ASSERT_NE(lm, nullptr);
        if (!c.won) lm->StepLeft = 1; // the next move is the last
        AIRunConfig::IsAIRunUseStep = true;
        M_GamePlay::Instance->isAiLocalPlay = true;
        PopupManager_Fail* fail = nullptr;
        for (int i = 0; i < 60 * 60 * 10 && !PopupManager_Victory::_inst && !fail; ++i) {
            Frames(1);
            fail = engine::GameObject::FindObjectOfType<PopupManager_Fail>();
            // Out of moves: the player declines the offer.
            if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
                offer->InActivityFail();
        }
        AIRunConfig::IsAIRunUseStep = false;
        Frames(2);
        if (c.won) {
            ASSERT_TRUE(PopupManager_Victory::_inst) << "no victory pop-up";
            EXPECT_EQ(M_GameData::GetLevelScore(c.level), lm->m_scoreInLevel);
            EXPECT_EQ(LastLevel(), c.level + 1);
        } else {
            ASSERT_NE(fail, nullptr) << "no fail pop-up";
            EXPECT_EQ(lm->ReviveTime, M_Functions::MaxReviveTime);
            EXPECT_EQ(LastLevel(), c.level) << "a lost level opens nothing";
        }
    }
}

TEST_F(SceneFlow, BackKeyInALevelAsksBeforeLeaving) {
    InLevel(1);
    auto back = [] {
        engine::Input::FeedKeyDown(engine::KeyCode::Escape);
        Frames(1);
        engine::Input::FeedKeyUp(engine::KeyCode::Escape);
        Frames(1);
    };
    M_GamePlay* gp = M_GamePlay::Instance.get();
    ASSERT_NE(gp, nullptr);
    for (int i = 0; i < 600 && gp->m_gameState() != M_GameState::playing; ++i)
        Frames(1);
    ASSERT_EQ(gp->m_gameState(), M_GameState::playing);
    back();
    ASSERT_TRUE(ExitLevelManager::inst);
    EXPECT_EQ(gp->m_gameState(), M_GameState::justWait) << "the board takes swaps under it";
    back(); // the next press closes it
    Frames(1);
    EXPECT_FALSE(ExitLevelManager::inst);
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_EQ(Scene(), LevelScene::kName);
    back();
    Frames(1);
    Press("Button_Quit");
    ASSERT_TRUE(ReachScene(MapScene::kName));
}

} // namespace
