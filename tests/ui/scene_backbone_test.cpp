// The scene-flow backbone: the title's start-up and its consent gate, the back key on the
// title, the loading curtain's hand-over and held activation, the pop-up mover, toasts, the
// screen fitters and the pointer forwarders; and the headless walk from the title through
// the map and a level won by play back to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/PlatformSeen.h"
#include "board/M_GamePlay.h"
#include "engine/Android.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/StandIn.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "level/LevelManager.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "platform/AIManager.h"
#include "platform/MetaBridge.h"
#include "platform/ZQ_SDK_IAPManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "support/Frames.h"
#include "support/SceneFixture.h"
#include "ui/BuyMovesManager.h"
#include "ui/CanvasAdjust.h"
#include "ui/EventTriggerListener.h"
#include "ui/ExitAppManager.h"
#include "ui/GameToast.h"
#include "ui/GuiEvt.h"
#include "ui/LevelScene.h"
#include "ui/LevelSceneUi.h"
#include "ui/LoadingManager.h"
#include "ui/PopupManager.h"
#include "ui/ShareManager.h"
#include "ui/PopupManager_Victory.h"
#include "ui/Popup_Privacy.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"
#include "ui/UIMovement.h"

using testkit::Frames;
using testkit::Seconds;

namespace {

using engine::GameObject;

// Drives the real scenes frame by frame through fed pointer and key input, and reads the results
// from the live scene objects, the saved prefs and the recorded platform calls. The fixture pins
// the random seed and empties the skeleton cache around each test, while the helpers press
// objects, send the back key and open the title. Most timing checks look just before and just
// after the expected moment, so the order of presses and waits within a test matters. Engine-wide
// state such as the clock, the screen shape and the automatic player's switch is put back by the
// test that changes it.
class Backbone : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Random::InitState(5);
        engine::SkeletonData::ClearCache();
        GuidesSeen(30);
        // Comes last, so that whatever the set-up steps asked of the platform is not counted by
        // the test.
        PlatformSeen::Clear();
    }
    void TearDown() override {
        // Drops the clips a test registered, such as the curtain with a 2 s closing, so that they
        // do not set the timing of a later test.
        engine::SkeletonData::ClearCache();
        SceneFixture::TearDown();
    }

    // Turns a layout position, whose origin is the middle of a 1080 x 1920 canvas, into a screen
    // point by adding half the size: an object at (0, -300) is pressed at (540, 660). Down and up
    // are fed in separate frames, so one press costs two frames. It holds only while the screen
    // has the reference size.
    static void Press(GameObject& go) {
        const engine::Vector3 p = go.transform().position();
        const engine::Vector2 at{p.x + 540, p.y + 960};
        engine::Input::FeedPointerDown(at);
        Frames(1);
        engine::Input::FeedPointerUp(at);
        Frames(1);
    }
    static void Press(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        // A failed ASSERT returns from this helper only. The test itself goes on, so a missing
        // button is often followed by further failures.
        ASSERT_NE(go, nullptr) << name;
        Press(*go);
    }
    // Presses and releases in separate frames, so each call is one complete key press and moves
    // the game on by two frames.
    static void Back() {
        engine::Input::FeedKeyDown(engine::KeyCode::Escape);
        Frames(1);
        engine::Input::FeedKeyUp(engine::KeyCode::Escape);
        Frames(1);
    }
    static int CallCount(const std::string& name, const std::vector<std::string>& args = {}) {
        return PlatformSeen::Asked(name, args);
    }
    static TilteManager* Title() { return GameObject::FindObjectOfType<TilteManager>(); }
    // Reads the button's own active flag and not its parents'. A missing title or a missing button
    // counts as not shown, so it may be asked at any time, also while scenes change.
    static bool PlayShown() {
        TilteManager* t = Title();
        return t && t->m_PlayButton && t->m_PlayButton->activeSelf();
    }
    static void OpenTitle() {
        engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
        Frames(1);
    }
    // Waits until the title shows Play (the cover's opening takes 1.2 s).
    static bool WaitForPlay(float seconds = 3) {
        // Counts in frames at 60 a second, so the default 3 s allows at most 180 frames. The loop
        // ends on the first frame that shows Play, and the check after it tells that from running
        // out of time.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !PlayShown(); ++i)
            Frames(1);
        return PlayShown();
    }
};

// ---- title -------------------------------------------------------------------------------

TEST_F(Backbone, StartUpCallsThePlatformInOrderAndResetsTheMapsValues) {
    M_GameData::IsPrivacyProvided(true);
    // Leaves values as an earlier session would, all different from what the start should write:
    // WinTime 4 has to become 0 and MapLevel 9 has to become 1. Without them the checks below
    // could pass on defaults.
    engine::Prefs::SetInt(M_Functions::LastLevel, 12);
    engine::Prefs::SetInt("WinTime", 4);
    engine::Prefs::SetInt("MapLevel", 9);
    M_GameData::setTurnNextLevel(true);
    M_GameData::SetVIPState(VIPState::Subscribe);
    // Empties the list just before the title opens, so that it holds only what this start adds.
    engine::StandIns::Reset();
    OpenTitle();
    // No stand-in of the server helper is left.
    for (const auto& r : engine::StandIns::List())
        EXPECT_NE(r.name.rfind("ZQ_SDKServerHelper", 0), 0u) << r.name;
    // The agent's start-up (the ads among it), then the iOS store bridge takes the saved VIP
    // state, then the server helper (no stand-in: its Init is recorded in its calls).
    EXPECT_EQ(PlatformSeen::Ads("InitAds"), 1);
    ASSERT_FALSE(ZQ_SDKServerHelper::Instance().calls.empty());
    EXPECT_EQ(ZQ_SDKServerHelper::Instance().calls.front().name, "Init");
    EXPECT_EQ(ZQ_SDK_IAPManager::GetInstance()._VIPState, VIPState::Subscribe);
    // The title's start asks the iOS bridge for every ad kind's availability.
    std::vector<int> queries;
    // Leaves the icon-setting messages out and keeps the rest in the order sent, because the
    // comparison below is exact in both content and order.
    for (const auto& [code, text] : MetaBridge::GetInstance().sent)
        if (code != KX_SET_ICON) queries.push_back(code);
    EXPECT_EQ(queries, (std::vector<int>{KX_HAS_VIDEO, KX_HAS_BANNER, KX_HAS_NATIVE, KX_HAS_ICON,
                                         KX_HAS_MORE, KX_HAS_INTERSTITIAL_GIFT}));
    std::vector<std::string> java;
    for (const auto& c : engine::android::calls())
        java.push_back(c.method);
    const std::vector<std::string> init{"getChannelName", "getVersionName", "getVersionCode",
                                        "SetDebugEnable", "AddIapItems",    "AddIapItems",
                                        "AddIapItems",    "InitSDK"};
    // Guards the iterator range on the next line, which needs at least eight calls. Only the first
    // eight are compared; later calls may follow freely.
    ASSERT_GE(java.size(), init.size());
    EXPECT_EQ(std::vector<std::string>(java.begin(), java.begin() + 8), init);
    // The fallback of -1 differs from both expected values, so a key that was removed instead of
    // reset fails the check.
    EXPECT_EQ(engine::Prefs::GetInt("WinTime", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("MapLevel", -1), 1);
    EXPECT_FALSE(M_GameData::getTurnNextLevel());
    EXPECT_FALSE(M_GameData::IsFirstOpenGame());
    EXPECT_TRUE(engine::android::Sdk().notifications.empty());
    Seconds(0.6f);
    ASSERT_EQ(engine::android::Sdk().notifications.count(1), 1u) << "0.5 s later";
    // The delay of 172680 s is 47 h 58 min, two minutes short of two full days.
    EXPECT_EQ(engine::android::Sdk().notifications.at(1).delaySeconds, 172680);
}

TEST_F(Backbone, AStaleTaskDayClearsTheShownFlag) {
    M_GameData::IsPrivacyProvided(true);
    // One hour into day 20000, counted in days of 86400 s. That day number is what the saved
    // todaysDate is compared with.
    engine::Clock::Set(86400.0 * 20000 + 3600);
    const int today = 20000;
    struct Case {
        int saved;
        int flagAfter;
    };
    // A day never saved (0) and the day before (19999) both clear the flag, while the same day
    // (20000) keeps it. Each round writes the flag as 1 first, so a 0 afterwards comes from the
    // title's start.
    for (const Case c : {Case{0, 0}, Case{today - 1, 0}, Case{today, 1}}) {
        SCOPED_TRACE(c.saved);
        engine::Prefs::SetInt("todaysDate", c.saved);
        engine::Prefs::SetInt("HasShowTaskToday", 1);
        OpenTitle();
        EXPECT_EQ(engine::Prefs::GetInt("HasShowTaskToday", -1), c.flagAfter);
    }
    // The clock is shared by the whole test program, so the fixed time must not outlive this test.
    engine::Clock::UseSystemClock();
}

TEST_F(Backbone, AFirstStartShowsPlayOnlyAfterTheNoticeHasClosed) {
    // The consent is deliberately not saved beforehand, unlike in the other title tests; that is
    // what makes this a first start.
    OpenTitle();
    Seconds(1.3f); // past the cover's opening
    Popup_Privacy* notice = GameObject::FindObjectOfType<Popup_Privacy>();
    ASSERT_NE(notice, nullptr) << "no privacy notice on a first start";
    EXPECT_FALSE(PlayShown());
    Seconds(0.6f);
    Press("Button_Refuse"); // the refusing button acknowledges the notice too
    EXPECT_EQ(engine::Prefs::GetInt("IsPrivacyProvided_mopub", 0), 1);
    // The two waits check at about 0.3 s and 0.5 s after the press, on either side of the notice's
    // 0.4 s close.
    Seconds(0.3f);
    EXPECT_FALSE(PlayShown()) << "Play waits for the notice's 0.4 s close";
    Seconds(0.2f);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(GameObject::FindObjectOfType<Popup_Privacy>(), nullptr);

    // The next start: Play right after the cover's opening, no notice.
    OpenTitle();
    // Looks at about 1.1 s and again at 1.3 s, around the 1.2 s the cover takes to open. The
    // consent saved by the press above is what lets Play come without the notice.
    Seconds(1.1f);
    EXPECT_FALSE(PlayShown());
    Seconds(0.2f);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(GameObject::FindObjectOfType<Popup_Privacy>(), nullptr);
    ASSERT_NE(Title()->Text_Play.get(), nullptr);
    EXPECT_EQ(Title()->Text_Play.get()->text, "Play") << "the title's button starts play";
}

TEST_F(Backbone, PlayClosesTheCurtainOnceAndOpensLevelOneOrTheMap) {
    M_GameData::IsPrivacyProvided(true);
    struct Case {
        int lastLevel;
        const char* scene;
    };
    // Saved progress of 1 means a new player, who goes straight into level 1; progress of 5 goes
    // to the map.
    for (const Case c : {Case{1, LevelScene::kName}, Case{5, MapScene::kName}}) {
        SCOPED_TRACE(c.lastLevel);
        engine::Prefs::SetInt(M_Functions::LastLevel, c.lastLevel);
        OpenTitle();
        ASSERT_TRUE(WaitForPlay());
        TilteManager* title = Title();
        title->OnButtonClick(*title->m_PlayButton);
        // Comes while the first click's curtain is still closing. A click that got through would
        // create a second curtain, which the count below would show.
        title->OnButtonClick(*title->m_PlayButton); // ignored
        EXPECT_EQ(GameObject::FindObjectsOfType<LoadingManager>().size(), 1u);
        EXPECT_TRUE(title->isEnd);
        ASSERT_TRUE(ReachScene(c.scene));
        EXPECT_FALSE(LoadingManager::async) << "the title's load is not held";
    }
}

TEST_F(Backbone, BackKeyOnTheTitleAsksAndEverySecondOpeningShowsAnInterstitial) {
    M_GameData::IsPrivacyProvided(true);
    for (const bool ads : {true, false}) {
        SCOPED_TRACE(ads);
        M_GameData::SetIsPlayAds(ads);
        // Each round starts its count of ad requests from zero, so the numbers below belong to
        // this ads setting alone.
        PlatformSeen::Clear();
        OpenTitle();
        Frames(2);
        const std::vector<std::string> inter{"Ads:Inter:ShowType:TitleESC", "main"};
        Back();
        ASSERT_NE(GameObject::FindObjectOfType<ExitAppManager>(), nullptr);
        EXPECT_EQ(CallCount("showAdInter", inter), 0) << "the first opening";
        Back(); // closes it: the pop-up fades for 0.5 s
        ExitAppManager* closing = GameObject::FindObjectOfType<ExitAppManager>();
        ASSERT_NE(closing, nullptr);
        EXPECT_TRUE(closing->isEnd);
        Back(); // during the fade: ignored by both
        // The title keeps this flag until the pop-up object is really gone, not just closing. That
        // is why the press during the fade does not open a second pop-up.
        EXPECT_TRUE(Title()->isOpenPop);
        EXPECT_EQ(GameObject::FindObjectsOfType<ExitAppManager>().size(), 1u);
        Seconds(0.6f);
        EXPECT_EQ(GameObject::FindObjectOfType<ExitAppManager>(), nullptr);
        EXPECT_FALSE(Title()->isOpenPop);
        Back();
        EXPECT_EQ(CallCount("showAdInter", inter), ads ? 1 : 0) << "the second opening";
        // Quit ends the game.
        Press("Button_Quit");
        EXPECT_TRUE(engine::Engine::quitRequested());
        // Clears the quit request for the next round. The in-memory prefs, the consent and the
        // scene registrations are then set up again, because the next round opens the title anew.
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        M_GameData::IsPrivacyProvided(true);
        TitleScene::Register();
        MapScene::Register();
        LevelSceneUi::Register();
    }
}

// ---- curtain -----------------------------------------------------------------------------

// From the map into a level with the level's goals on the curtain: the load is held until it
// has reached 90 % and the goals have stood 2 s, whichever comes later.
TEST_F(Backbone, AHeldLevelLoadActivatesAtTheLaterOfTheGoalHoldAndNinetyPercent) {
    struct Case {
        float closing;    // the curtain's "RC": the load starts 1 s after it
        float activation; // seconds after the goals appeared
    };
    // With a closing of 0.5 s the load starts at about 1.5 s, so the goals' 2 s decide. With 2 s
    // it starts at about 3 s, when the hold is already over, so the load decides.
    for (const Case c : {Case{0.5f, 2.0f}, Case{2.0f, 3.0f}}) {
        SCOPED_TRACE(c.closing);
        // Replaces the curtain's skeleton with one of known clip lengths, of which only the
        // closing differs between the rounds. It is registered before the map loads, ahead of the
        // curtain that will play it.
        auto data = std::make_shared<engine::SkeletonData>();
        data->name = "Loading";
        data->animations = {{"RC", c.closing, {}}, {"XH", 1.0f, {}}, {"TC", 0.5f, {}}};
        engine::SkeletonData::Register(LoadingManager::SkeletonPath, data);
        engine::Prefs::SetInt(M_Functions::LastLevel, 3);
        engine::SceneManager::LoadScene(MapScene::kName);
        Frames(2);
        MapsManager* map = MapsManager::_inst.get();
        ASSERT_NE(map, nullptr);
        map->OpenNextLevelPopup(2);
        Frames(2);
        PopupManager* popup = GameObject::FindObjectOfType<PopupManager>();
        ASSERT_NE(popup, nullptr);
        popup->EnterGame();
        LoadingManager* curtain = nullptr;
        // The scene may hold more than one curtain, so the right one is picked by the pop-up that
        // opened it.
        for (LoadingManager* m : GameObject::FindObjectsOfType<LoadingManager>())
            if (m->m_popupManager.get() == popup) curtain = m;
        ASSERT_NE(curtain, nullptr);
        ASSERT_FALSE(curtain->taskTargetData.IsNull()) << "level 2 has goals";
        Frames(1); // the curtain starts: the goals appear
        const float shown = engine::Time::time();
        EXPECT_EQ(LoadingManager::eDeleObj, LoadingManager::EDeleObj::Await);
        // The limit of 6 s of game time keeps a load that is never activated from hanging the
        // test; the scene check below then fails instead.
        while (Scene() == MapScene::kName && engine::Time::time() - shown < 6)
            Frames(1);
        EXPECT_EQ(Scene(), LevelScene::kName);
        EXPECT_NEAR(engine::Time::time() - shown, c.activation, 0.1f);
    }
}

TEST_F(Backbone, ACurtainWithoutGoalsReleasesAtNinetyPercentAndAReplayIsNotHeld) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 3);
    engine::SceneManager::LoadScene(MapScene::kName);
    Frames(2);
    LoadingManager* curtain = LoadingManager::Create();
    ASSERT_NE(curtain, nullptr);
    // Opener and curtain are put together by hand instead of through EnterGame. The opener is set
    // before the curtain's first frame runs, so it is in place when the state is checked.
    PopupManager& opener = GameObject::Create("Opener").AddComponent<PopupManager>();
    opener.InitLevel(2, 0);
    curtain->startLoading(M_LoadingSence::LoadingFromMap, M_Functions::RandomLoading);
    curtain->m_popupManager = &opener;
    Frames(1);
    EXPECT_EQ(LoadingManager::eDeleObj, LoadingManager::EDeleObj::immediately);
    EXPECT_FALSE(curtain->IsInvoking("_delayed"));
    const float start = engine::Time::time();
    ASSERT_TRUE(ReachScene(LevelScene::kName));
    // The closing takes 0.5 s and the load starts 1 s after it, so the level should be there at
    // about 1.5 s. A goal hold would push this to 2 s, outside the tolerance.
    EXPECT_NEAR(engine::Time::time() - start, 0.5f + 1.0f, 0.1f) << "no wait beyond the load";

    // The victory pop-up's replay loads the level without a hold.
    Frames(40);
    M_GamePlay::Instance->StartPopupVictory();
    Frames(2);
    ASSERT_TRUE(PopupManager_Victory::_inst);
    // A replay goes from the level scene to the level scene, so the name cannot show the change;
    // the handle differs for each load.
    const int before = engine::SceneManager::GetActiveScene().handle;
    PopupManager_Victory::_inst->ui_btnReplay();
    // Checks at 1.45 s and again at 1.65 s, on either side of the 1.5 s that closing and load
    // start take together.
    Seconds(1.45f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().handle, before) << "the curtain closes first";
    Seconds(0.2f);
    EXPECT_FALSE(LoadingManager::async) << "a replay hands no held load to the curtain";
    EXPECT_NE(engine::SceneManager::GetActiveScene().handle, before);
    EXPECT_EQ(Scene(), LevelScene::kName);
}

TEST_F(Backbone, TheCurtainZoomsTheBoardAndCountsItsDots) {
    engine::Prefs::SetInt("MapLevel", 1);
    engine::SceneManager::LoadScene(LevelScene::kName);
    // Opening over the level: 0.7 -> 1 in min("TC", 1 s) = 0.5 s.
    Frames(2);
    LevelManager* lm = LevelManager::Instance.get();
    ASSERT_NE(lm, nullptr);
    // Growing by 0.3 in 0.5 s, the board gains about 0.02 in the two frames already run, which the
    // tolerance of 0.03 allows for.
    EXPECT_NEAR(lm->transform().localScale.x, 0.7f, 0.03f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(lm->transform().localScale.x, 1.0f);
    // Closing over it: 1 -> 0.7 in min("RC", 1 s), and the waiting line's dots.
    LoadingManager* curtain = LoadingManager::Create();
    curtain->startLoading(M_LoadingSence::LoadingPreview, M_Functions::RandomLoading);
    const std::string base = LanguageManager::GetGameText(LanguageText::PleaseWait) + "....";
    std::vector<std::string> lines;
    // Each line is read before its wait, so the first sample is the text as startLoading left it.
    // The dots repeat after four steps of 0.25 s, and six samples therefore show the wrap back to
    // none. The 1.5 s spent here also outlast the closing zoom checked next.
    for (int i = 0; i < 6; ++i) {
        lines.push_back(curtain->m_LoadText->text);
        Seconds(0.25f);
    }
    EXPECT_NEAR(lm->transform().localScale.x, 0.7f, 0.01f);
    EXPECT_EQ(lines, (std::vector<std::string>{base, base + ".", base + "..", base + "...", base,
                                               base + "."}));
}

// ---- mover, toasts -----------------------------------------------------------------------

GameObject& PanelPopup() {
    // Builds root, outer Scaler, then the dimming panel and the inner Scaler side by side. The
    // inner one is returned, so the root is exactly two parents up. Both levels share the name
    // Scaler, so a search by name alone would be ambiguous.
    GameObject& root = GameObject::Create("Popup");
    WidgetKit::MakeCanvasOn(root, 100);
    GameObject& outer = GameObject::Create("Scaler", &root.transform());
    outer.AddComponent<engine::RectTransform>();
    WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
    return WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0}, {800, 800}, {1, 1, 1, 1});
}

TEST_F(Backbone, TheMoverTakesPopupsInAndOut) {
    UIMovement& mover = UIMovement::GetInstance();
    EXPECT_EQ(&UIMovement::GetInstance(), &mover);
    // Out with its clip: the root goes 0.9 s after the routine's first frame.
    GameObject& panel = PanelPopup();
    // The reference turns false once its object is destroyed, which lets the test watch the root
    // without touching a dead object.
    engine::Ref<GameObject> root(&panel.transform().parent()->parent()->gameObject());
    mover.UI_MoveOut(&panel, true, 0.9f);
    // This frame starts the routine, and the 0.9 s count from it. The checks then fall at about
    // 0.85 s and 0.95 s.
    Frames(1);
    Seconds(0.85f);
    EXPECT_TRUE(root);
    Seconds(0.1f);
    EXPECT_FALSE(root);

    // In, plain, with ads off: never a banner.
    M_GameData::SetIsPlayAds(false);
    PlatformSeen::Clear();
    GameObject& plain = GameObject::Create("Plain");
    GameObject& scaler = WidgetKit::MakePanel(plain.transform(), "Scaler", {0, 0}, {10, 10}, {});
    mover.UI_MoveIn_Popup(&scaler, true);
    EXPECT_EQ(CallCount("showAdBanner", {"1", "0"}), 0);

    // A slide out to the right that drops its fade object, then the object itself.
    GameObject& obj = GameObject::Create("Slide");
    GameObject& dest = GameObject::Create("Dest");
    GameObject& fade = GameObject::Create("Fade");
    engine::Ref<GameObject> destRef(&dest), fadeRef(&fade);
    // The checks add up to 0.46, 0.50, 0.78 and 0.83 s: the fade object goes between the first two
    // and Dest between the last two, around the 0.8 s passed here. The sliding object survives,
    // since its final position is read at the end.
    mover.UIMoveOut(&obj, {1, 0}, 0.8f, &dest, &fade);
    Seconds(0.46f);
    EXPECT_TRUE(fadeRef);
    Seconds(0.04f);
    EXPECT_FALSE(fadeRef);
    EXPECT_TRUE(destRef);
    Seconds(0.28f);
    EXPECT_TRUE(destRef);
    Seconds(0.05f);
    EXPECT_FALSE(destRef);
    EXPECT_NEAR(obj.transform().position().x, 1800.0f, 0.5f);
}

TEST_F(Backbone, ToastsShowTheirTextAndGo) {
    // Has to run before the first spawn, which dereferences the template it looks up.
    GameToast::RegisterTemplate();
    auto spawn = [] {
        GameObject& go =
            engine::Instantiate(*engine::Resources::FindTemplate("LevelRes/Effects/GameToast"));
        return go.GetComponent<GameToast>();
    };
    // A looping toast: three spaces, then one to three dots and none, a step a second.
    GameToast* t = spawn();
    // A life of 30 s keeps the toast up through the four steps sampled below. The text stays three
    // characters longer than the word at each step, with spaces filling the places of missing
    // dots.
    t->SetText("Purchasing", 30, true);
    std::vector<std::string> shown{t->m_text->text};
    for (int i = 0; i < 4; ++i) {
        Seconds(1.0f);
        shown.push_back(t->m_text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Purchasing   ", "Purchasing.  ", "Purchasing.. ",
                                               "Purchasing...", "Purchasing   "}));
    engine::Ref<GameToast> looping(t);
    t->ui_destroy();
    Frames(1);
    EXPECT_FALSE(looping);
    // A short one: in 0.5 s, 1.2 s standing, out in 0.5 s.
    GameToast* s = spawn();
    s->SetText("Saved", 1.2f, false);
    engine::Ref<GameToast> shortOne(s);
    // The toast lives 0.5 + 1.2 + 0.5 = 2.2 s. The checks fall at 1.0 s, while it stands at its
    // resting height, at 2.1 s near the end of the fade, and at 2.3 s when it is gone.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(s->_PosRect->anchoredPosition().y, 400.0f);
    Seconds(1.1f);
    EXPECT_TRUE(shortOne);
    Seconds(0.2f);
    EXPECT_FALSE(shortOne);
}

// ---- fitting, forwarders -----------------------------------------------------------------

TEST_F(Backbone, FittersFollowTheScreensShape) {
    struct Case {
        int w, h;
        float adjust;   // CanvasAdjust's scale of "Scaler"
        float adjust2y; // CanvasAdjust2's height of "Scaler"
        float curtainX, curtainY;
    };
    // The reference screen gives plain ones. At 1080x2340 the shape factor is 1.21875: the first
    // fitter stays at 1, the second grows to about 3327, and the curtain shrinks to about 0.82
    // both ways. At 1536x2048 the factor is 0.75: the first fitter follows it, the second gives
    // 2047.5, and the curtain stretches to about 1.10 by 1.33.
    const Case cases[] = {
        {1080, 1920, 1.0f, 2730.0f, 1.0f, 1.0f},
        {1080, 2340, 1.0f, 2340.0f / 1080 / 1920 * 1080 * 2730, 1080.0f / 2340 / 0.5625f,
         1920.0f / 2340},
        {1536, 2048, 2048.0f / 1536 / 1920 * 1080, 2048.0f / 1536 / 1920 * 1080 * 2730,
         0.62f / 0.5625f, 1.0f / ((2048.0f / 1920) / (1536.0f / 1080))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The shape is set before the fitters exist, and they get a single frame to apply it. Each
        // round builds fresh objects, so no scale from the round before is carried over.
        engine::Screen::Configure(c.w, c.h);
        GameObject& a = GameObject::Create("A");
        a.AddComponent<engine::Canvas>();
        // The child is created before the fitter is added to its parent, so it is already there
        // whenever the fitter looks for it.
        GameObject& as = GameObject::Create("Scaler", &a.transform());
        a.AddComponent<CanvasAdjust>();
        GameObject& b = GameObject::Create("B");
        b.AddComponent<engine::Canvas>();
        GameObject& bs = GameObject::Create("Scaler", &b.transform());
        auto& bsRt = bs.AddComponent<engine::RectTransform>();
        b.AddComponent<CanvasAdjust2>();
        GameObject& cur = GameObject::Create("Curtain");
        cur.AddComponent<Curtain>();
        Frames(1);
        EXPECT_NEAR(as.transform().localScale.x, c.adjust, 1e-4f);
        // Only the height follows the screen; the width is the same 1536 for all three shapes.
        EXPECT_NEAR(bsRt.sizeDelta.x, 1536.0f, 1e-3f);
        EXPECT_NEAR(bsRt.sizeDelta.y, c.adjust2y, 0.05f);
        EXPECT_NEAR(cur.transform().localScale.x, c.curtainX, 1e-3f);
        EXPECT_NEAR(cur.transform().localScale.y, c.curtainY, 1e-3f);
    }
    engine::Screen::Reset();
}

TEST_F(Backbone, ClickForwardersRunTheirCallbacks) {
    GameObject& go = GameObject::Create("Button");
    std::vector<std::string> ran;
    EventTriggerListener& l = EventTriggerListener::Get(go);
    // Asking again for the same object returns the listener it already has, so callbacks set
    // through one call are seen through the other.
    EXPECT_EQ(&EventTriggerListener::Get(go), &l);
    l.onClick = [&](GameObject&) { ran.push_back("first"); };
    l.onClick = [&](GameObject&) { ran.push_back("onClick"); }; // replaces
    l.onClick2 = [&](GameObject&, engine::PointerEventData&) { ran.push_back("onClick2"); };
    engine::PointerEventData e;
    l.OnPointerClick(e);
    // With both callbacks set only onClick runs. onClick2 gets the click once onClick is empty, as
    // the next step shows.
    EXPECT_EQ(ran, (std::vector<std::string>{"onClick"}));
    l.onClick = nullptr;
    l.OnPointerClick(e);
    EXPECT_EQ(ran.back(), "onClick2");

    ran.clear();
    // Unlike the plain callbacks above, listeners added here pile up, and one click runs them in
    // the order they were added.
    GuiEvt& evt = Common_Expand::onGui(go);
    evt.click.AddListener([&](GameObject&, engine::PointerEventData&) { ran.push_back("a"); });
    evt.click.AddListener([&](GameObject&, engine::PointerEventData&) { ran.push_back("b"); });
    evt.OnPointerClick(e);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

// ---- the walk ----------------------------------------------------------------------------

TEST_F(Backbone, HeadlessWalkFromTheTitleThroughTheMapAndAWonLevelBackToTheMap) {
    M_GameData::IsPrivacyProvided(true);
    M_GameData::HasGiftAdsGuided(true); // the gift box's first hint would take the Play tap
    engine::Prefs::SetInt("ShowFirstDialogKey", 1); // and the map's first greeting the level's
    M_GameData::CanDailyBonusShow = false;          // as at a start: no daily bonus before a level
    M_GameData::ShowVipTimeInDay(M_Functions::GetTodaysDate()); // nor the day's VIP offer
    engine::Prefs::SetInt(M_Functions::LastLevel, 2);
    OpenTitle();
    ASSERT_TRUE(WaitForPlay());
    Press("Button_Play");
    ASSERT_TRUE(ReachScene(MapScene::kName)) << "title -> map";
    Seconds(1.0f); // the curtain opens
    MapsManager* map = MapsManager::_inst.get();
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->_btnLevelTransList.size(), 2u);
    // The list counts from zero, so index 1 is level 2, the newest level open with the saved
    // progress of 2. The size check above guards this access.
    Press(map->_btnLevelTransList[1]->gameObject()); // level 2
    Seconds(0.6f);
    ASSERT_NE(GameObject::FindObjectOfType<PopupManager>(), nullptr);
    Press("Play");
    ASSERT_TRUE(ReachScene(LevelScene::kName)) << "map -> level";
    EXPECT_EQ(M_GameData::getMapLevel(false), 2);
    Frames(40);
    AIRunConfig::IsAIRunUseStep = true;
    M_GamePlay::Instance->isAiLocalPlay = true;
    // Allows at most 36000 frames, ten minutes of game time at 60 frames a second, so a level that
    // is never won ends in a failed check and not in an endless loop.
    for (int i = 0; i < 60 * 60 * 10 && !PopupManager_Victory::_inst; ++i) {
        Frames(1);
        // The offer is declined once; the isEnd check keeps a panel that is already closing from
        // being answered again. Declining gives no extra moves, so the level has to be won within
        // its own.
        if (BuyMovesManager* offer = BuyMovesManager::inst.get(); offer && !offer->isEnd)
            offer->InActivityFail();
    }
    // Switched off before the check that may leave the test early, because the setting is global
    // and would otherwise stay on for later tests.
    AIRunConfig::IsAIRunUseStep = false;
    ASSERT_TRUE(PopupManager_Victory::_inst) << "level 2 was not won by play";
    Frames(2);
    // The win moves the saved progress from 2 to 3 while the pop-up is still open, before Next is
    // pressed.
    EXPECT_EQ(M_GameData::getLastLevel(), 3);
    Seconds(2.5f); // Next comes in 2 s after the pop-up's first frame
    Press("Button_Next");
    ASSERT_TRUE(ReachScene(MapScene::kName)) << "victory -> map";
}

} // namespace
