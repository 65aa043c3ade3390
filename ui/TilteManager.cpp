/*
 * Awake starts the services and resets saved state without touching a widget; Start then fills and
 * hides the widgets and hooks the cover animation. From there events drive it: the end of "RC"
 * starts "XH" and leads to ButtonsIn, directly or through the privacy notice, and a tap on a
 * button goes through OnButtonClick to loadLevel. That opens the curtain, which calls
 * LoadLevelScene back to start the load. Two flags hold the state: isEnd stops taps once loading
 * began, isOpenPop stops the back key while it is set.
 */
#include "ui/TilteManager.h"

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/sound/SndMgr.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/MetaBridge.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "platform/ZQ_SDK_IAPManager.h"
#include "ui/EventTriggerListener.h"
#include "ui/ExitAppManager.h"
#include "ui/LoadingManager.h"
#include "ui/Popup_Privacy.h"

namespace {

void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Whole days of local time since 1970, as the daily tasks count them.
long long TodayIndex() {
    return static_cast<long long>(engine::Clock::Now()) /
           M_Functions::DailyTaskRefreshTimeInSeconds;
}

} // namespace

void TilteManager::Awake() {
    ZQ_SDKAgent::Instance().InitSDK();
    ZQ_SDK_IAPManager::GetInstance().GetNonConsumeList();
    ZQ_SDKServerHelper::Instance().Init();
    Glb<Aux_PlatformAndroid>::Inst();
    if (M_GameData::IsFirstOpenGame()) {
        engine::Debug::Log("first open of the game");
        ZQ_SDKAgent::Instance().NeedRecordQuitApp = true;
        M_GameData::IsFirstOpenGame(false);
    }
    engine::Time::SetTargetFrameRate(M_Functions::targetFrameRate);
    engine::Debug::SetEnabled(Vals::Inst()._isDebug);
    engine::Input::SetMultiTouchEnabled(false);
    PoolMaster::GetInstance();
    M_GameData::CheckIsScreenTall();
    M_GameData::SetWinLevel(0);
    M_GameData::CheckFirstPlay();
    if (M_GameData::GetActivityIndex() != 3) M_GameData::SetIsInActivity(false);
    // A missing date reads as 0 and so counts as an earlier day: the task flag is cleared then
    // too. With 20000 saved and TodayIndex at 20001 it is cleared, at 20000 it is kept.
    if (engine::Prefs::GetInt("todaysDate", 0) < TodayIndex())
        M_GameData::IfHasShowTaskToday(false);
}

void TilteManager::Start() {
    Common_Expand::SetFont(this);
    if (engine::Text* t = Text_Infos.get()) t->gameObject().SetActive(false);
    if (engine::Text* t = Text_Play.get())
        t->text = LanguageManager::GetGameText(LanguageText::Level_Start);
    if (engine::Text* t = Text_Connect.get())
        t->text = LanguageManager::GetGameText(LanguageText::Connect);
    if (engine::Text* t = Text_Logout.get())
        t->text = LanguageManager::GetGameText(LanguageText::Logout);
    if (engine::Text* t = Text_Guest.get())
        t->text = LanguageManager::GetGameText(LanguageText::Guest);
    M_GameData::CheckUnlockTools();
    // The listener goes on before the button is hidden. All four start hidden, and ButtonsIn
    // brings back only Play.
    for (engine::Ref<engine::GameObject>* b :
         {&m_PlayButton, &m_FbLoginButton, &m_FbLogoutButton, &m_GuestButton}) {
        addListener(b->get());
        if (engine::GameObject* go = b->get()) go->SetActive(false);
    }
    if (engine::SkeletonGraphic* cover = m_coverAnim.get()) {
        // The handler keeps a Ref instead of this and looks it up at each event, so one that
        // arrives after the title is gone does nothing.
        engine::Ref<TilteManager> self(this);
        auto handler = [self](engine::TrackEntry& e) {
            if (TilteManager* t = self.get()) t->state_End(e);
        };
        cover->state().End.AddListener(handler);
        cover->state().Complete.AddListener(handler);
    }
    // The flag is static, so exInit runs on the first title of the process and not on later
    // returns to it.
    if (_isOpenGame) {
        _isOpenGame = false;
        exInit();
    }
    M_GameData::resumeAudiostates();
    if (M_GameData::isMusicOpen()) Glb<CommonCode::SndMgr>::Inst().changeBgmFmod(0);
    M_GameData::GameMapID(M_GameData::GetMapIdFromMapLevel(M_GameData::getLastLevel()));
    M_GameData::ResetMapLevel();
    M_GameData::setTurnNextLevel(false);
    M_GameData::IsMapLoadToTop(false);
    // The iOS bridge's ad availability (inert on Android; sent all the same).
    MetaBridge::GetInstance().SendAvailabilityQueries();
    Common_Expand::delayCall(
        this, [] { ZQ_SDKAgent::Instance().Notification_come_back(); }, 0.5f);
}

void TilteManager::exInit() {
    if (M_GameData::getLastLevel() <= 1) Aux_PlatformAndroid::umengPlayerLevel(1);
}

void TilteManager::addListener(engine::GameObject* button) {
    if (!button) return;
    engine::Ref<TilteManager> self(this);
    EventTriggerListener::Get(*button).onClick = [self](engine::GameObject& go) {
        if (TilteManager* t = self.get()) t->OnButtonClick(go);
    };
}

void TilteManager::Update() {
    if (isOpenPop || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (M_GameData::GetIsPlayAds()) {
        EscapeTime += 1;
        // The count goes from 0 to 1 on the first press without an ad, then from 1 to 2 on the
        // second, which shows one and sets it back to 0; the third press starts over.
        if (EscapeTime > 1) {
            Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false;
            Aux_PlatformAndroid::showAdInter("Ads:Inter:ShowType:TitleESC", "main");
            EscapeTime = 0;
        }
    }
    if (!ExitApp) return;
    engine::GameObject& pop = engine::Instantiate(*ExitApp, engine::Vector3{}, engine::Vector3{});
    // The pop-up learns of the title through m_title. Until isOpenPop is cleared, Update ignores
    // the back key, so a second pop-up can't stack on this one.
    if (auto* exit = pop.GetComponentInChildren<ExitAppManager>(true)) exit->m_title = this;
    isOpenPop = true;
}

void TilteManager::state_End(engine::TrackEntry& entry) {
    // "XH" loops with the same handler attached, so its own events have to be dropped here.
    if (entry.animationName() != "RC") return;
    engine::SkeletonGraphic* cover = m_coverAnim.get();
    if (cover) {
        // Once: the end and the completion of "RC" both arrive here.
        engine::TrackEntry* loop = cover->state().GetCurrent(2);
        // Leaving here also keeps the second event from opening another privacy notice.
        if (loop && loop->animationName() == "XH") return;
        cover->state().SetAnimation(2, "XH", true);
    }
    if (M_GameData::IsPrivacyProvided()) {
        ButtonsIn();
    } else if (PopupPrivacy) {
        engine::GameObject& pop =
            engine::Instantiate(*PopupPrivacy, engine::Vector3{}, engine::Vector3{});
        if (auto* p = pop.GetComponentInChildren<Popup_Privacy>(true)) {
            engine::Ref<TilteManager> self(this);
            p->SetCloseCallBack([self] {
                if (TilteManager* t = self.get()) t->ButtonsIn();
            });
        }
    }
}

void TilteManager::ButtonsIn() {
    if (engine::GameObject* play = m_PlayButton.get()) play->SetActive(true);
}

void TilteManager::OnButtonClick(engine::GameObject& button) {
    // Set once a load has begun, so a quick second tap can't open a second curtain.
    if (isEnd) return;
    Sound("UI_PushButton");
    if (&button == m_PlayButton.get()) {
        loadLevel();
        isEnd = true;
        Sound("Voice_Haha");
    } else if (&button == m_FbLoginButton.get() || &button == m_FbLogoutButton.get() ||
               &button == m_GuestButton.get()) {
        loadLevel();
        isEnd = true;
    }
}

void TilteManager::loadLevel() {
    // Without a curtain nothing would call LoadLevelScene, so the load starts here at once.
    if (!LoadingCanvas) {
        engine::Debug::LogError("title: no loading curtain template");
        LoadLevelScene();
        return;
    }
    engine::GameObject& curtain =
        engine::Instantiate(*LoadingCanvas, engine::Vector3{}, engine::Vector3{});
    if (auto* lm = curtain.GetComponentInChildren<LoadingManager>(true)) {
        lm->startLoading(M_LoadingSence::LoadingTitle, M_Functions::RandomLoading);
        // Set after startLoading returns, so the curtain's call back to the title has to come
        // later than that call.
        lm->m_titleManager = this;
    }
}

void TilteManager::LoadLevelScene() {
    StartCoroutine(loadSence());
}

engine::Routine TilteManager::loadSence() {
    // Only exactly 1 goes straight into a level: a saved last level of 2 already opens the map.
    // The operation is stored in the public member before the wait, so it can be read while the
    // scene loads.
    async = engine::SceneManager::LoadSceneAsync(M_GameData::getLastLevel() == 1 ? "LevelScene"
                                                                                 : "MapSence");
    co_await async;
}
