// The window's walk through every scene a player sees, drawn offscreen: the title, the loading
// curtain, the chapter map, every shipped level (which together hold every element family),
// the victory and fail pop-ups, the shop, the lives, skins and offer pop-ups and the other
// pop-ups of the level and title (out of moves, rating, sync, update, quit), the map's gift
// box, pack and once-more offer, the daily bonus and a level's start pop-up. Every picture
// drawn must come from the art set: one drawn as its name label fails the walk. A screenshot
// of each scene is written to "art_walk/" under the build's test output. On every level, each
// cell whose file holds an element must draw more than the bare cell.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "activities/ZQ_TaskManager.h"
#include "art_walk.h"
#include "board_cells.h"
#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "map/MapScene.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/MapsManager.h"
#include "map/SkinManager.h"
#include "offscreen.h"
#include "shop/DailyBonus.h"
#include "shop/FreeCoinManager.h"
#include "shop/GetGoldenPig.h"
#include "shop/GetMoreManager.h"
#include "shop/PopupPackInMap.h"
#include "shop/Popup_Novice.h"
#include "shop/Popup_SkinSale.h"
#include "shop/Popup_Weekly.h"
#include "shop/RemoveAds.h"
#include "shop/ShopManager.h"
#include "shop/SpecialOfferManager.h"
#include "ui/BuyMovesManager.h"
#include "ui/ExitAppManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/LevelSceneUi.h"
#include "ui/PopupCanvas_Sync.h"
#include "ui/PopupManager_Comment.h"
#include "ui/PopupManager_Fabulous.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_TatagumTips.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"
#include "ui/UpdateManager.h"

using frontend_test::Frames;
using frontend_test::OpenLevel;

namespace {

// Places a pop-up from its template as its caller would (registered first when need be).
template <class P> void Place(const char* path) {
    // The template is looked up again after registering, because the first lookup may have found
    // nothing. A path still unknown then places nothing, and the caller isn't told.
    if (!engine::Resources::FindTemplate(path)) P::RegisterTemplate();
    if (const engine::Template* t = engine::Resources::FindTemplate(path))
        engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
}

// Runs each walk with a camera of its own: names drawn as labels gather over all the shots of one
// test and are judged when the test calls ExpectNoLabels. A test that leaves out that call would
// only save its shots.
class ArtWalk : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, and before the camera member is destroyed, so the offscreen
    // target outlives the scene it draws.
    void TearDown() override { engine::Engine::Reset(); }

    void Shoot(const std::string& shot) { camera.Shoot(shot); }
    void ExpectNoLabels() const { camera.ExpectNoLabels(); }

    frontend_test::ArtWalkCamera camera;
};

TEST_F(ArtWalk, TheTitleTheCurtainAndTheMap) {
    ASSERT_TRUE(camera.ok());
    // The in-memory store has to be open before the level is written, and the scenes registered
    // before one is loaded.
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    // The title is loaded twice, first with nothing written for the privacy flag in the fresh
    // store, then with the flag set, so each state gets its own shot.
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    Frames(90);
    Shoot("title_privacy");
    M_GameData::IsPrivacyProvided(true);
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    Frames(120);
    Shoot("title");
    auto* title = engine::GameObject::FindObjectOfType<TilteManager>();
    ASSERT_NE(title, nullptr);
    engine::GameObject* play = title->m_PlayButton.get();
    ASSERT_NE(play, nullptr);
    // The press goes through the input queue at the button's place on the screen instead of
    // calling its handler. Down and up are two frames apart, so they don't fall into the same
    // frame.
    const engine::Vector2 at = frontend_test::ScreenOf(*play);
    engine::Input::FeedPointerDown(at);
    Frames(2);
    engine::Input::FeedPointerUp(at);
    // This wait has to stay short: the shot is meant to catch the curtain before the map has
    // replaced it.
    Frames(30);
    Shoot("curtain");
    // Steps one frame at a time and stops as soon as the map exists, after 600 frames at the
    // latest. The assert below then tells a map that came from a wait that ran out.
    for (int i = 0; i < 600 && !MapsManager::_inst; ++i)
        Frames(1);
    ASSERT_NE(MapsManager::_inst, nullptr) << "the map never came";
    Frames(120);
    Shoot("map");
    // The second chapter's map, in its own style (today's activity draw has run and the VIP
    // offer was seen).
    M_GameData::SetRefreshActivityDay(M_Functions::GetTodaysDate());
    M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate());
    // Level 40 stands in three places, the last level, "MapLevel" and the map id worked out from
    // it. Change them together, and before LoadScene, so the map starts from values that agree.
    engine::Prefs::SetInt(M_Functions::LastLevel, 40);
    engine::Prefs::SetInt("MapLevel", 40);
    M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(40) - 1);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(120);
    Shoot("map_chapter_2");
    ExpectNoLabels();
}

TEST_F(ArtWalk, EveryShippedLevel) {
    ASSERT_TRUE(camera.ok());
    std::vector<int> levels;
    // Only names made wholly of digits count as levels: "12.txt" gives 12, while "12b.txt" is
    // passed over. The empty check matters because find_first_not_of returns npos for an empty
    // stem as well, and stoi would throw on it.
    for (const auto& f : std::filesystem::directory_iterator(engine::Resources::root() / "Maps")) {
        const std::string stem = f.path().stem().string();
        if (!stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos)
            levels.push_back(std::stoi(stem));
    }
    // A directory iterator gives no fixed order, so sorting keeps the walk and its failure list
    // the same from run to run.
    std::sort(levels.begin(), levels.end());
    // With no levels found the loop below would do nothing and the test would pass without
    // drawing.
    ASSERT_FALSE(levels.empty());
    std::vector<std::string> invisible;
    for (int level : levels) {
        OpenLevel(level);
        Frames(90);
        Shoot("level_" + std::to_string(level));
        // Must follow Shoot with no frames run between, since it compares the pixels of that shot
        // with the board as it stands. It then redraws the screen with one candy hidden, so
        // afterwards the camera no longer holds the level's shot. Its notes about a missing board
        // or a missing plain cell land in the same list and fail the test too.
        for (const std::string& cell :
             frontend_test::InvisibleElements(camera.screen(), std::to_string(level)))
            invisible.push_back("level " + std::to_string(level) + ": " + cell);
    }
    ExpectNoLabels();
    std::string list;
    for (const std::string& cell : invisible)
        list += "\n  " + cell;
    // Judged once after the loop, so a single run names the cells of all levels instead of
    // stopping at the first.
    EXPECT_TRUE(invisible.empty()) << "elements drawn as the bare cell:" << list;
}

TEST_F(ArtWalk, TheLevelsPopups) {
    ASSERT_TRUE(camera.ok());
    OpenLevel(3);
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    Frames(60);
    ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    // No move is played here, so the stars are set by hand before the victory starts.
    LevelManager::Instance->m_UIHeadManager->lightStar = 2;
    M_GamePlay::Instance->StartPopupVictory();
    Frames(60 * 3);
    Shoot("victory");

    OpenLevel(3);
    Frames(60);
    engine::Instantiate(*M_GamePlay::Instance->m_PopupCanvas_Fail, engine::Vector3{},
                        engine::Vector3{});
    Frames(90);
    // Without this check a pop-up that never appeared would leave a shot of the plain level, which
    // has no labels to fail on.
    ASSERT_NE(engine::GameObject::FindObjectOfType<PopupManager_Fail>(), nullptr);
    Shoot("fail");
    ExpectNoLabels();
}

TEST_F(ArtWalk, LeavingAndWinningALevelWithTheEventsRunning) {
    ASSERT_TRUE(camera.ok());
    struct Back {
        // The destructor also runs when an ASSERT leaves the test early, and before TearDown
        // resets the engine. The task data and the clock are shared by the whole process, so later
        // tests would otherwise inherit them.
        ~Back() {
            ZQ_TaskManager::GetInstance().ResetDataBuffer();
            engine::Clock::UseSystemClock();
        }
    } back;
    // Every event that counts a level runs, and the level has counted for each.
    auto events = [] {
        // The clock is fixed first because today is read from it, and the month ranges below are
        // chosen to hold that day. Moving the date means moving those four month values as well.
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        engine::Prefs::SetInt(M_Functions::LastLevel, 30);
        const int today = M_Functions::GetTodaysDate();
        M_GameData::RefreshLuckyEggs(today);
        M_GameData::RefreshCandyBoom(today);
        M_GameData::RefreshDeliciousCandy(today);
        M_GameData::WateringMonthStartTime(202603);
        M_GameData::WateringMonthEndTime(202604);
        M_GameData::FertilizerMonthStartTime(202603);
        M_GameData::FertilizerMonthEndTime(202604);
        ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
        // The lambda runs once for each half of the test; clearing first gives the second half the
        // same counts as the first.
        tasks.ResetDataBuffer();
        // The range of task types is written out by hand, so a type numbered above 47 gets no
        // count until the bound is raised.
        for (int k = 1; k <= 47; ++k)
            tasks.AddDataForce(static_cast<ZQ_TaskDataType>(k), 5);
    };
    OpenLevel(30);
    Frames(60);
    // Set up once the level is open and before the pop-up is, so the pop-up finds the events
    // already running. The second half keeps the same order.
    events();
    ExitLevelManager::Open();
    Frames(90);
    Shoot("leave_with_events");

    OpenLevel(30);
    Frames(60);
    events();
    ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
    LevelManager::Instance->m_UIHeadManager->lightStar = 3;
    M_GamePlay::Instance->StartPopupVictory();
    Frames(60 * 3);
    Shoot("victory_with_events");
    ExpectNoLabels();
}

TEST_F(ArtWalk, TheShopLivesSkinsAndOffers) {
    ASSERT_TRUE(camera.ok());
    // A plain function pointer takes only lambdas without captures, so an entry can't use the
    // test's locals and has to set up what it needs through static calls.
    struct Case {
        const char* shot;
        void (*open)();
    };
    // The shot name is also the PNG's file name, so two entries with one name would overwrite each
    // other's picture.
    const Case cases[] = {
        {"shop", [] { ShopManager::Open(); }},
        {"lives", [] { GetMoreManager::Open(); }},
        {"skins",
         [] {
             // Set inside the entry because the loop calls OpenLevel(3) first and only then the
             // entry's function.
             engine::Prefs::SetInt(M_Functions::LastLevel, 60);
             SkinManager::Open();
         }},
        {"offer_weekly", [] { Popup_Weekly::Open(); }},
        {"offer_piggy",
         [] {
             // The saved coins equal the pig's total, 300 of 300, so the offer is drawn with a
             // full pig. Change both numbers together.
             Vals::Inst().goldenPigTotalAmount = 300;
             Vals::Inst().goldenPigBuyAmount = 150;
             M_GameData::SetGoldenPigCoinNum(300);
             GetGoldenPig::Open();
         }},
        {"offer_free_coins", [] { FreeCoinManager::Open(); }},
        {"offer_novice", [] { Popup_Novice::Open(); }},
        {"offer_skin_sale", [] { Popup_SkinSale::Open(); }},
        {"offer_remove_ads", [] { RemoveAds::Open(); }},
        {"offer_special", [] { SpecialOfferManager::Open(); }},
        {"gum_tips", [] { PopupManager_TatagumTips::Open(); }},
        {"fabulous", [] { PopupManager_Fabulous::Open(nullptr); }},
        {"buy_moves", [] { Place<BuyMovesManager>(BuyMovesManager::kTemplate); }},
        {"comment", [] { Place<PopupManager_Comment>(PopupManager_Comment::kTemplate); }},
        {"sync", [] { Place<PopupCanvas_Sync>(PopupCanvas_Sync::kTemplate); }},
        {"update", [] { Place<UpdateManager>(UpdateManager::kTemplate); }},
        {"exit_app", [] { Place<ExitAppManager>(ExitAppManager::TemplatePath); }},
    };
    // Entries may change the tuning values, which are shared beyond this test; clearing the cache
    // on the way out drops those changes.
    struct ValsBack {
        ~ValsBack() { Vals::ClearCache(); }
    } valsBack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // Each entry gets a newly opened level, so its pop-up isn't drawn over the one before.
        OpenLevel(3);
        Frames(30);
        c.open();
        Frames(120);
        Shoot(c.shot);
    }
    ExpectNoLabels();
}

TEST_F(ArtWalk, TheMapsGiftTheDailyBonusAndTheLevelStart) {
    ASSERT_TRUE(camera.ok());
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    M_GameData::ResetRuntimeValues();
    struct ValsBack {
        ~ValsBack() { Vals::ClearCache(); }
    } valsBack;
    // The gift's start level and the player's level are both 5, and all of it is written before
    // the map scene loads.
    Vals::Inst()._giftStartLevel = 5;
    Vals::Inst()._giftGoldLevel = 9;
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    engine::Prefs::SetInt("MapLevel", 5);
    M_GameData::setHeart(5);
    M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate());
    // Today's activity draw has run (no pop-up of its own), the gift's video was explained.
    M_GameData::SetRefreshActivityDay(M_Functions::GetTodaysDate());
    M_GameData::HasGiftAdsGuided(true);
    M_GameData::rwIsFirstGift(false);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(30);
    // A plain pointer into the map scene, used only up to the level button's click; the test
    // doesn't touch it after OpenLevel(3).
    MapsManager* m = MapsManager::_inst.get();
    ASSERT_NE(m, nullptr);
    // The start gift's box, opened into its pack, claimed into the once-more offer.
    m->StartCoroutine(m->OpenGoldChest(2));
    Frames(60);
    Shoot("gift_box");
    m->ClickToOpenGift();
    Frames(120);
    ASSERT_TRUE(m->m_packGo);
    Shoot("gift_pack");
    auto* pack = m->m_packGo->GetComponent<PopupPackInMap>();
    ASSERT_NE(pack, nullptr);
    // A press on a hidden button would do nothing, and the missing offer further down would then
    // be blamed on the wrong step.
    ASSERT_TRUE(pack->Button_OpenNormal->activeInHierarchy());
    const engine::Vector2 at = frontend_test::ScreenOf(*pack->Button_OpenNormal);
    engine::Input::FeedPointerDown(at);
    Frames(2);
    engine::Input::FeedPointerUp(at);
    Frames(120);
    // An EXPECT, so the remaining scenes are still drawn when the offer is missing; that is why
    // the removal below checks for null.
    EXPECT_TRUE(m->m_onceMorePackGo) << "the once-more offer follows the pack";
    Shoot("gift_once_more");
    // Removed at once, so it doesn't cover the level's start pop-up in the next shot.
    if (engine::GameObject* once = m->m_onceMorePackGo.get()) engine::DestroyImmediate(once);
    Frames(30);
    // A level's start pop-up from its map button.
    ASSERT_GE(m->_btnLevelTransList.size(), 5u);
    m->_btnLevelTransList[4]->GetComponent<Map_BtnLevel>()->ButtonClick();
    Frames(120);
    Shoot("level_start");

    // The daily bonus's board, then its claim.
    OpenLevel(3);
    Frames(30);
    ASSERT_NE(DailyBonus::Open(nullptr), nullptr);
    Frames(70);
    Shoot("daily_board");
    // No input is fed between the two shots: the bonus goes from board to claim by itself, and the
    // second shot comes 250 frames after opening.
    Frames(60 * 3);
    Shoot("daily_claim");
    ExpectNoLabels();
}

// Draws each SVG 64 pixels wide, straight through SDL_image without the engine, and counts the
// pixels that are clearly visible.
TEST(ArtSet, EveryPictureFileDrawsSomething) {
    // A file the loader cannot read, or one that draws nothing, would pass for a picture.
    int files = 0;
    std::string bad;
    for (const auto& f :
         std::filesystem::directory_iterator(engine::Resources::root() / "Sprites")) {
        if (f.path().extension() != ".svg") continue;
        ++files;
        const std::string path = f.path().string();
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        // A height of 0 lets SDL_image keep the picture's proportions. The loader doesn't close
        // the stream, so it is closed here whether or not loading worked.
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, 64, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        int seen = 0;
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
        // alpha lookup below relies on. A failed load or another format leaves the count at 0, so
        // the file is listed as bad.
        if (s && s->format->format == SDL_PIXELFORMAT_RGBA32) {
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch, in bytes, because a row may be padded beyond its w *
                // 4 bytes.
                const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
                // Alpha is the fourth byte of a pixel, so pixel 2 has it at byte 11. Values up to
                // 16 are too faint to count.
                for (int x = 0; x < s->w; ++x)
                    seen += row[x * 4 + 3] > 16;
            }
        }
        if (s) SDL_FreeSurface(s);
        // For a square picture 20 pixels are about half a percent of its 4096, so a thin icon
        // passes while a few stray dots don't.
        if (seen < 20) bad += "\n  " + f.path().filename().string();
    }
    // Only .svg files are counted, so a folder without any fails here instead of passing with
    // nothing checked.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(bad.empty()) << "pictures that draw nothing:" << bad;
}

} // namespace
