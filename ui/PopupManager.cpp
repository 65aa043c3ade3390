/*
 * Runs the level-start pop-up, on the map and inside the level scene, from its set-up to the load
 * of the next scene. InitLevel dresses the panel and schedules the gift box; a press on the box
 * leads through a video, or straight on when free openings are left, to openGift, grant and then
 * EnterGame, which Play calls directly. EnterGame checks lives and hands over to loadLevel and the
 * loading screen. Delayed steps can outlive a close, so isEnd, isCloseClick, entered_,
 * isLoadedLeve and exited_ keep steps from running twice or too late.
 */
#include "ui/PopupManager.h"

#include <algorithm>

#include "activities/ZQ_TaskManager.h"
#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/Config.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "platform/Aux_PlatformAndroid.h"
#include "level/MapGuides.h"
#include "ui/EventTriggerListener.h"
#include "ui/LoadingManager.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/ShareManager.h"
#include "ui/UIMovement.h"
#include "ui/UiSignals.h"

namespace {

using engine::GameObject;

void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Decides more than analytics ids: in the level scene a close counts as leaving a failed level,
// and a replay load is not held back for the loading screen.
bool InLevelScene() {
    return engine::SceneManager::GetActiveScene().name == "LevelScene";
}

// The map form of an analytics id, or its level-scene form.
const std::string& Ev(const std::string& map, const std::string& level) {
    // The result refers to one of the two arguments, so use it within the calling expression when
    // an argument is a temporary.
    return InLevelScene() ? level : map;
}

// Accepts a null parent and gives null for a missing path, so lookups can be chained with one test
// at the end.
GameObject* Child(engine::Transform* t, const char* path) {
    engine::Transform* c = t ? t->Find(path) : nullptr;
    return c ? &c->gameObject() : nullptr;
}

// The stored value serves as a number of free openings: it is shown as "x3" for 3, and grant takes
// one off. While it is above zero, the box needs no video.
bool FreeBox() {
    return M_GameData::GetValentineDayFreeToolTime() > 0;
}

void SetWidth(engine::RectTransform* rt, float width) {
    if (rt) rt->sizeDelta = engine::Vector2{width, rt->sizeDelta.y};
}

} // namespace

// ---- the pop-up ---------------------------------------------------------------------------

void PopupManager::Awake() {
    Common_Expand::SetFont(this);
    if (engine::Text* t = Text_Play.get())
        t->text = LanguageManager::GetGameText(LanguageText::Level_Start);
    if (engine::Text* t = Text_Describe.get())
        t->text = LanguageManager::GetGameText(LanguageText::FreeBoosters);
    // The icons stay hidden until showPreItems turns on as many as were granted.
    for (auto& p : _preitems)
        if (engine::Image* img = p.get()) img->gameObject().SetActive(false);
    const int today = M_Functions::GetTodaysDate();
    // The first pop-up of a new day resets the video gift count. The date is stored at once, so
    // later pop-ups on that day leave the count alone; with no stored date, the default 0 differs
    // from today and also resets.
    if (engine::Prefs::GetInt("lastPregiftRefreshDate", 0) != today) {
        engine::Prefs::SetInt("lastPregiftRefreshDate", today);
        M_GameData::ResetPreGiftAdsCount();
    }
    if (M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0) {
        engine::Ref<PopupManager> self(this);
        // m_level is not known yet in Awake; InitLevel sets it. The half second gives that call
        // time to come before the level is compared with the last one reached.
        Common_Expand::delayCall(
            this,
            [self] {
                PopupManager* p = self.get();
                GameObject* go = p ? p->m_DoubleSweetGo.get() : nullptr;
                if (!go || p->m_level != M_GameData::getLastLevel()) return;
                go->SetActive(true);
                // The stage itself is included: stage 2 lights the green marks under bg/0, bg/1
                // and bg/2.
                for (int k = 0; k <= M_GameData::DoubleSweetStage(); ++k)
                    if (GameObject* g =
                            Child(&go->transform(), ("bg/" + std::to_string(k) + "/green").c_str()))
                        g->SetActive(true);
            },
            0.5f);
    }
}

void PopupManager::Start() {
    M_GameData::m_PreItemUse = {};
    Aux_PlatformAndroid::umengEvent_Count(M_Functions::Event_Count_PreStartLevel);
}

// Order matters here. The hard flag comes first because it picks the colours, sprites and title;
// initCanvas follows, since it finds the panel and buttons used further down; the slide-in comes
// after the texts are set, so the panel arrives finished.
void PopupManager::InitLevel(int n, BottomActivityType type) {
    m_level = n;
    m_type = type;
    initLevel = n;
    initType = static_cast<int>(type);
    ++initCalls;
    bool hard = false;
    // Activity levels are not tested for being hard, so they get the normal look and isBooss stays
    // false.
    if (!M_GameData::GetIsInActivity()) {
        hard = Common_Expand::isHardLevel(n);
        isBooss = hard;
    } else {
        isBooss = false;
    }
    M_Functions::isHardLevel = hard;
    // Index into the paired looks: 0 for a normal level, 1 for a hard one. 1 - i below is then the
    // title text to hide.
    const std::size_t i = hard ? 1 : 0;
    initCanvas();
    if (hard) {
        for (auto& g : HardImages)
            if (GameObject* go = g.get()) go->SetActive(true);
        for (auto& g : _titleBgs)
            if (GameObject* go = g.get()) go->SetActive(false);
        if (engine::Text* t = m_AdsTips.get())
            t->color = engine::Color{0.882f, 0.576f, 0, t->color.a};
    }
    if (engine::Text* t = _textLevel[i].get()) {
        t->gameObject().SetActive(true);
        t->text =
            LanguageManager::GetGameText(LanguageText::Goals_Level) + " " + std::to_string(m_level);
    }
    if (engine::Text* t = _textLevel[1 - i].get()) t->gameObject().SetActive(false);
    if (engine::Text* t = Text_Describe.get()) t->color = textDescribeColor[i];
    if (engine::Image* img = xvLight.get()) img->color = xvLightColor[i];
    if (engine::Text* t = Text_Play.get())
        if (auto* o = t->gameObject().GetComponent<engine::Outline>())
            o->effectColor = playTextOutlineColor[i];
    if (engine::Image* img = _titleBg_B.get()) img->sprite = _titleBg_BSprs[i];
    if (GameObject* play = Button_Play.get())
        if (auto* img = play->GetComponent<engine::Image>(); img && _buttonPlaySprs[i])
            img->sprite = _buttonPlaySprs[i];
    InitLevelInfo();
    // False in one case: outside an activity, with energy index 1 and a type other than Null. The
    // win-streak strip then comes in instead. With index 2, for example, it is true and the
    // delayed call below leaves the strip hidden.
    isBannerShow = !(!M_GameData::GetIsInActivity() && M_GameData::GetActivityEnergyIndex() == 1 &&
                     type != BottomActivityType::Null);
    UIMovement::GetInstance().UI_MoveIn_Popup(m_Scaler.get(), isBannerShow);
    engine::Ref<PopupManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            PopupManager* p = self.get();
            // The player may have closed the pop-up during the 0.9 seconds; the strip must not
            // slide in over a leaving panel.
            if (!p || p->isBannerShow || p->isCloseClick) return;
            GameObject* strip = p->_bottomActivityGos.get();
            if (!strip) return;
            strip->SetActive(true);
            // Used when the pop-up's own transform is not a rect and so has no height to pass on.
            float height = 1920;
            if (p->transform().isRect())
                height = static_cast<engine::RectTransform&>(p->transform()).sizeDelta.y;
            if (auto* b = strip->GetComponent<PopupCanvas_Start_Bottom>())
                b->InitData(p->m_type, p->transform().localScale.x, height);
        },
        0.9f);
    // The egg shows while its time runs, outside activities, and not on levels below the last one
    // reached.
    if (GameObject* egg = _LuckyEgg.get())
        egg->SetActive(M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0 &&
                       !M_GameData::GetIsInActivity() && m_level >= M_GameData::getLastLevel());
}

// Finds panel, buttons and stars by their path. A child that is not found leaves the reference it
// already had, so one assigned beforehand survives.
void PopupManager::initCanvas() {
    if (!m_Scaler)
        if (engine::Transform* t = transform().Find("Scaler")) m_Scaler = &t->gameObject();
    engine::Transform* scaler = m_Scaler ? &m_Scaler->transform() : nullptr;
    // A second node named Scaler sits inside the first, so the full path from the root is
    // Scaler/Scaler/Background_Level.
    engine::Transform* bg = scaler ? scaler->Find("Scaler/Background_Level") : nullptr;
    if (GameObject* c = Child(bg, "Button_Close")) Button_Close = c;
    if (GameObject* p = Child(bg, "Play")) Button_Play = p;
    engine::Ref<PopupManager> self(this);
    for (GameObject* b : {Button_Close.get(), Button_Play.get()})
        if (b)
            EventTriggerListener::Get(*b).onClick = [self](GameObject& go) {
                if (PopupManager* p = self.get()) p->OnButtonClick(go);
            };
    // At the level where the gift box opens up, the first gift holds back both buttons for 1.2
    // seconds. The box appears after 0.4 seconds, so the player sees it before being able to
    // leave.
    if (M_GameData::rwIsFirstGift() && m_level == Vals::Inst()._giftAdsLevel) {
        for (GameObject* b : {Button_Close.get(), Button_Play.get()})
            if (b) b->SetActive(false);
        Common_Expand::delayCall(
            this,
            [self] {
                if (PopupManager* p = self.get())
                    for (GameObject* b : {p->Button_Close.get(), p->Button_Play.get()})
                        if (b) b->SetActive(true);
            },
            1.2f);
    }
    const int s = M_GameData::getLevelStar(m_level);
    for (int k = 0; k < 3; ++k) {
        GameObject* star = Child(bg, ("Stars_lighting/Star" + std::to_string(k + 1)).c_str());
        if (!star) continue;
        Stars[static_cast<std::size_t>(k)] = star;
        // With 2 stars earned, s > k holds for k 0 and 1: Star1 and Star2 are drawn and the image
        // of Star3 is switched off.
        if (auto* img = star->GetComponent<engine::Image>()) img->SetEnabled(s > k);
    }
    M_GameData::m_PreItemUse = {};
}

// Shared click handler of both buttons, told apart by address. isEnd is set by a close or a
// successful entry, so further clicks do nothing, not even a sound.
void PopupManager::OnButtonClick(GameObject& button) {
    if (isEnd) return;
    Sound("UI_PushButton");
    if (&button == Button_Close.get()) {
        // The looping effect comes from the pool, not from this pop-up's children, so it has to be
        // handed back here or it would keep playing after the panel has left.
        if (engine::Transform* fx = m_MaxBoxEffect.get()) {
            if (PoolMaster::Exists()) PoolMaster::GetInstance().DespawnItem(fx);
            m_MaxBoxEffect.reset();
        }
        UiSignals::levelStartClosed().Invoke();
        M_GameData::AddRewardMoveChance(0);
        isEnd = true;
        M_Functions::isHardLevel = false;
        // Unlike isEnd, which entering a level sets too, this marks a close. The delayed strip and
        // the video callbacks test it to stay out of a pop-up the player has left.
        isCloseClick = true;
        engine::Ref<PopupManager> self(this);
        // The part of the close that must wait for the strip. An active strip gets it as a
        // callback through CallDes; otherwise it runs at once.
        auto rest = [self] {
            PopupManager* p = self.get();
            if (!p) return;
            UIMovement::GetInstance().UI_MoveOut_Popup(p->m_Scaler.get(), p->isBannerShow);
            p->exitGift();
            if (InLevelScene()) {
                // Must be set before loadLevel, because loadSence picks its scene by it. On the
                // map a close loads nothing.
                p->isFailQuit = true;
                p->loadLevel();
            }
        };
        GameObject* strip = _bottomActivityGos.get();
        if (strip && strip->activeSelf())
            if (auto* b = strip->GetComponent<PopupCanvas_Start_Bottom>()) {
                b->CallDes(rest);
                return;
            }
        rest();
    } else if (&button == Button_Play.get()) {
        // For 2 seconds after a video request Play shows the tip instead, so the level does not
        // start under a video about to open. After that it works again, even with no answer from
        // the video.
        if (isWaitingAdsPlay && Common_Expand::isTimeLock("isWaitingAdsPlayLock", 2.0f)) {
            Aux_PlatformAndroid::ShowNoAdsTip(true);
            return;
        }
        EnterGame();
    }
}

// Starts the level if the player has a life or unlimited lives. Otherwise it opens the lives
// pop-up and sets neither entered_ nor isEnd, so this pop-up stays usable and Play can be pressed
// again.
void PopupManager::EnterGame() {
    if (isLoadedLeve || entered_) return; // once per pop-up
    M_GameData::UpdateHeart();
    if (M_GameData::getHeart() > 0 || M_GameData::IsLifeUnlimited()) {
        entered_ = true;
        M_GameData::setMapLevel(m_level);
        Aux_PlatformAndroid::umengLevel(m_level, Aux_PlatformAndroid::eUmengLevelState::Start,
                                        "Normal", 0);
        ZQ_TaskManager::GetInstance().ClearAddFlyProcessData();
        loadLevel();
        // Progress of the energy activity is touched just for a level not below the last one
        // reached, or in test mode; replaying an older level leaves it as it was. setMapLevel
        // above has to run first, as the comparison reads the stored map level.
        if ((M_GameData::getMapLevel(false) >= M_GameData::getLastLevel() ||
             M_Functions::IsTestMod()) &&
            !M_GameData::GetIsInActivity() && M_GameData::GetIsInActivityEnergy()) {
            switch (M_GameData::GetActivityEnergyIndex()) {
            case 0:
                M_GameData::isOpenActvivtyEnergyPopup = false;
                break;
            case 1:
                M_GameData::isOpenActvivtyEnergyPopup = true;
                // The current value is saved as the earlier one and then cleared, in that order. A
                // current value of 3 becomes 3 before and 0 now.
                M_GameData::SetActivityEnergyOneWinBefLv(
                    M_GameData::GetActivityEnergyOneWinCurLv());
                M_GameData::SetActivityEnergyOneWinCurLv(0);
                break;
            case 2:
                M_GameData::isOpenActvivtyEnergyPopup = true;
                // Copied in the same way, but the current total is not cleared: starting a level
                // costs nothing here.
                M_GameData::SetActivityEnergyTotalWinBefLv(
                    M_GameData::GetActivityEnergyTotalWinCurLv());
                break;
            default:
                break;
            }
        }
        isEnd = true;
        UIMovement::GetInstance().UI_MoveOut_Popup(m_Scaler.get(), isBannerShow);
        exitGift();
    } else if (GetMore) {
        engine::Instantiate(*GetMore, engine::Vector3{}, engine::Vector3{});
    } else {
        engine::Debug::LogError("level-start pop-up: no lives pop-up template");
    }
    if (isBannerShow) Aux_PlatformAndroid::showAdBanner(false, true);
}

// Close and Play both end here, and isLoadedLeve lets one load through. With no loading screen the
// scene loads directly; otherwise the loading screen gets a pointer to this pop-up, which must
// stay alive while the load runs.
void PopupManager::loadLevel() {
    if (isLoadedLeve) return;
    isLoadedLeve = true;
    LoadingManager* lm = LoadingManager::Create();
    if (!lm) {
        LoadLevelScene();
        return;
    }
    // The task targets are passed on when coming from the map; a replay or a quit from inside a
    // level skips them.
    if (!InLevelScene()) lm->taskTargetData = ShareManager::Instance().GetTaskTarget();
    lm->startLoading(M_LoadingSence::LoadingFromMap, collegeSkillIndex);
    lm->m_popupManager = this;
}

void PopupManager::LoadLevelScene() {
    StartCoroutine(loadSence());
}

engine::Routine PopupManager::loadSence() {
    // Running tweens may point at objects of the scene about to be unloaded, so they are stopped
    // before the load starts.
    engine::Tweens::KillAll();
    M_Functions::SeedRandomFromClock();
    if (isFailQuit) {
        M_GameData::OnLevelFailedAction();
        // A close inside a level: the failure is recorded before the way out is loaded.
        async = engine::SceneManager::LoadSceneAsync(Config::Scenes_LevelOut);
    } else {
        // Read before the load begins, while the active scene is still the one the player comes
        // from.
        const bool fromMap = !InLevelScene();
        async = engine::SceneManager::LoadSceneAsync(Config::Scenes_LevelReplay);
        if (fromMap) {
            // From the map, the new scene is held back until BeginSwitchLevelScene(true). The
            // handle is also put in LoadingManager::async, so the loading screen can follow it. A
            // replay switches as soon as it has loaded.
            async.SetAllowSceneActivation(false);
            LoadingManager::async = async;
        }
    }
    co_await async;
}

int PopupManager::getProgress() const {
    // Cuts off the fraction, so a progress of 0.459 gives 45. Before a load has started the handle
    // is empty and the result is 0.
    return async ? static_cast<int>(async.progress() * 100) : 0;
}

void PopupManager::BeginSwitchLevelScene(bool value) {
    // False is ignored rather than passed on, so a switch once allowed cannot be held back again
    // through here.
    if (!value) return;
    engine::Debug::Log("level-start pop-up: load done " + std::to_string(async.isDone()) + ", " +
                       std::to_string(getProgress()) + " %");
    async.SetAllowSceneActivation(true);
}

// ---- the gift box -----------------------------------------------------------------------

void PopupManager::InitLevelInfo() {
    // Below the gift level the box is shown as locked: the method leaves before showGift is
    // scheduled, so no box is chosen or animated.
    if (m_level < Vals::Inst()._giftAdsLevel) {
        if (engine::SkeletonGraphic* a = _aniGift.get()) a->gameObject().SetActive(false);
        if (GameObject* r = m_AdsRewardGo.get()) r->SetActive(false);
        if (engine::Text* t = m_AdsTips.get())
            t->text = LanguageManager::GetGameText(LanguageText::PreGift_Tips1);
        return;
    }
    if (GameObject* g = _imgNoGift.get()) g->SetActive(false);
    if (engine::SkeletonGraphic* a = _aniGift.get()) a->gameObject().SetActive(false);
    if (!FreeBox()) {
        if (engine::Text* t = m_AdsTips.get())
            t->text = LanguageManager::GetGameText(LanguageText::PreGift_Tips3);
        GiftCount = M_GameData::GetPreGiftAdsCount();
        CDTime = M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_PreGift);
        if (engine::RectTransform* bar = CDBar.get()) SizeCDBar = bar->sizeDelta;
        if (GiftCount <= 0) {
            // An empty count with more than 2 seconds to wait starts the visible countdown. With 2
            // seconds or less it is not worth showing, and the count is reset at once.
            if (CDTime > 2) {
                if (GameObject* t = Timer.get()) t->SetActive(true);
                refreshCDTime();
            } else {
                M_GameData::ResetPreGiftAdsCount();
                GiftCount = 0;
            }
        }
        if (GiftCount > 0 && Aux_PlatformAndroid::hasAdVideo(true))
            Aux_PlatformAndroid::GAEvent(
                Ev(M_Functions::Event_Count_AdsAppear_Video_PreGift,
                   M_Functions::Event_Count_AdsAppear_Video_PreGift_Replay));
        if (engine::Text* t = Text_GiftCount.get()) t->gameObject().SetActive(false);
    } else {
        if (GameObject* t = Timer.get()) t->SetActive(false);
        if (engine::Text* t = Text_GiftCount.get())
            t->text = "x" + std::to_string(M_GameData::GetValentineDayFreeToolTime());
        if (engine::Text* t = m_AdsTips.get())
            t->text = LanguageManager::GetGameText(LanguageText::PreGift_Tips2);
        if (GameObject* r = m_AdsRewardGo.get()) r->SetActive(false);
        if (engine::SkeletonGraphic* a = _aniGift.get(); a && a->transform().isRect())
            static_cast<engine::RectTransform&>(a->transform()).SetAnchoredPosition({0, -395});
    }
    // Both kinds of box appear through this one delayed call, once the panel has had 0.4 seconds
    // to come in.
    engine::Ref<PopupManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (PopupManager* p = self.get()) p->showGift();
        },
        0.4f);
}

// Shows the remaining time and calls itself again each second until it runs out. The field is
// counted down here, not read again from the save, so starting a second chain would make it run
// twice as fast.
void PopupManager::refreshCDTime() {
    if (engine::Text* t = Text_CDTime.get()) t->text = M_Functions::IntToTimeType_Hour(CDTime);
    // The bar grows from 35 to 944 as the wait shrinks from 1800 seconds to 0. With 900 left it is
    // 0.5 * 909 + 35 = 489.5 wide.
    SetWidth(CDBar.get(), (1.0f - static_cast<float>(CDTime) / 1800.0f) * 909.0f + 35.0f);
    engine::Ref<PopupManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            PopupManager* p = self.get();
            if (!p) return;
            p->CDTime -= 1;
            if (p->CDTime >= 1) {
                p->refreshCDTime();
                return;
            }
            M_GameData::ResetPreGiftAdsCount();
            p->GiftCount = 0;
            if (engine::Text* t = p->Text_GiftCount.get()) t->gameObject().SetActive(false);
            if (GameObject* timer = p->Timer.get()) {
                MyDotweenAdd::FadeTo(timer, 0.0f, 0.2f, engine::Ease::Linear);
                // The fade takes 0.2 seconds, so the timer is switched off after it. The Ref
                // covers a timer destroyed in between.
                engine::Ref<GameObject> tr(timer);
                Common_Expand::delayCall(
                    p,
                    [tr] {
                        if (GameObject* g = tr.get()) g->SetActive(false);
                    },
                    0.2f);
            }
        },
        1.0f);
}

// Makes the given box the current one: later steps reach it through _aniGift, Ads_Images and
// Ads_text. The old lists are emptied first, so marks of another box are not switched by mistake.
// A box without a giftbag child leaves _aniGift null, and the animation steps are then skipped.
void PopupManager::takeBox(GameObject* box) {
    if (!box) return;
    box->SetActive(true);
    if (GameObject* g = _imgNoGift.get()) g->SetActive(false);
    engine::Transform* gb = box->transform().Find("giftbag");
    _aniGift = gb ? gb->gameObject().GetComponent<engine::SkeletonGraphic>() : nullptr;
    Ads_Images.clear();
    Ads_text.reset();
    if (engine::Transform* ads = gb ? gb->Find("ads") : nullptr) {
        for (engine::Image* img : ads->gameObject().GetComponentsInChildren<engine::Image>(true))
            Ads_Images.emplace_back(img);
        Ads_text = ads->gameObject().GetComponentInChildren<engine::Text>(true);
        // Stays hidden until the animation event TM_RC in showGift turns the marks on.
        ads->gameObject().SetActive(false);
    }
}

void PopupManager::SelectGiftbag(int value) {
    if (value < 0 || !Giftbag[0]) return;
    // Counts above 2 share the third box: a count of 5 gives index 2. Index 3 belongs to the free
    // box and is not reached from here.
    const int k = std::min(value, 2);
    GameObject* box = Giftbag[static_cast<std::size_t>(k)].get();
    takeBox(box);
    if (!box) return;
    if (isBooss) {
        if (GameObject* p = Child(&box->transform(), "bg/path"))
            if (auto* img = p->GetComponent<engine::Image>()) img->sprite = boosSprites[0];
        if (GameObject* p = Child(&box->transform(), "plate"))
            if (auto* img = p->GetComponent<engine::Image>()) img->sprite = boosSprites[1];
    }
    // The full box gets a looping pool effect 500 above its plate, or at a fixed point if it has
    // no plate. It is kept in m_MaxBoxEffect so that a close can return it.
    if (value >= 2 && PoolMaster::Exists()) {
        engine::Vector3 at{0, 500, 0};
        if (GameObject* plate = Child(&box->transform(), "plate"))
            at = plate->transform().position() + engine::Vector3{0, 500, 0};
        m_MaxBoxEffect = PoolMaster::GetInstance().SpawnItem(PoolType::fx_box_loop, at, {});
    }
}

void PopupManager::_selectVipGiftbag() {
    takeBox(Giftbag[3].get());
}

void PopupManager::showGift() {
    if (!FreeBox()) {
        const int c = M_GameData::GetPreGiftAdsCount();
        // SelectGiftbag spawns its effect just when the pool exists, so the pool is created first
        // for the box that needs it.
        if (c >= 2 && !PoolMaster::Exists()) PoolMaster::GetInstance();
        SelectGiftbag(c);
        // Shows the stage already reached: empty for 0, half of the 850 for 1 and full from 2 on.
        // grant later lets the bar grow from here to the next stage.
        SetWidth(m_AdsProgress.get(), c <= 0 ? 0.0f : (c == 1 ? 425.0f : 850.0f));
        // One, two or three pictures light up, as many as the items grant gives at that count.
        const std::vector<int> lit =
            c <= 0 ? std::vector<int>{0}
                   : (c == 1 ? std::vector<int>{1, 2} : std::vector<int>{3, 4, 5});
        for (int i : lit)
            if (engine::Image* img = m_AdsRewardImg[static_cast<std::size_t>(i)].get())
                img->material = m_LightingMat;
    } else {
        _selectVipGiftbag();
    }
    engine::SkeletonGraphic* a = _aniGift.get();
    if (a) a->gameObject().SetActive(true);
    if (engine::Text* t = Text_GiftCount.get())
        engine::Tweens::Fade(*t, 0.0f, 0.3f).From().SetEase(engine::Ease::InCirc);
    if (!a) return;
    engine::Ref<PopupManager> self(this);
    try {
        // RC brings the box in on track 0, then XH loops on track 1. Either End or Complete marks
        // the box as ready; Complete does nothing if End came first, so the loop is not restarted.
        engine::TrackEntry& rc = a->state().SetAnimation(0, "RC", false);
        rc.End.AddListener([self](engine::TrackEntry&) {
            PopupManager* p = self.get();
            if (!p) return;
            if (engine::SkeletonGraphic* g = p->_aniGift.get())
                g->state().SetAnimation(1, "XH", true);
            p->_isGiftReady = true;
        });
        rc.Complete.AddListener([self](engine::TrackEntry& e) {
            PopupManager* p = self.get();
            if (!p || p->_isGiftReady) return;
            if (engine::SkeletonGraphic* g = p->_aniGift.get())
                g->state().SetAnimation(1, "XH", true);
            p->_isGiftReady = true;
            (void)e;
        });
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        // If the animation cannot be started, no listener will report the box as ready. It is
        // marked here so it can still be opened.
        _isGiftReady = true;
    }
    if (M_GameData::rwIsFirstGift()) {
        // For the first gift the entrance is frozen for 0.2 seconds and then let go.
        a->state().timeScale = 0;
        engine::Ref<engine::SkeletonGraphic> ar(a);
        Common_Expand::delayCall(
            this,
            [ar] {
                if (engine::SkeletonGraphic* g = ar.get()) g->state().timeScale = 1;
            },
            0.2f);
    }
    a->state().Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& ev) {
        PopupManager* p = self.get();
        if (!p) return;
        // TM_RC shows the video marks and TM_TC hides them. Once isExit is set, a late TM_RC hides
        // them as well, so they do not pop up on a box being opened or leaving.
        const bool show = ev.name == "TM_RC" ? !p->isExit : false;
        if (ev.name != "TM_RC" && ev.name != "TM_TC") return;
        for (auto& img : p->Ads_Images)
            if (engine::Image* i = img.get()) i->gameObject().SetActive(show);
        if (engine::Text* t = p->Ads_text.get()) t->gameObject().SetActive(show);
    });
    if (!M_GameData::HasGiftAdsGuided() && _guideCanvas) {
        engine::GameObject& hint =
            engine::Instantiate(*_guideCanvas, engine::Vector3{}, engine::Vector3{});
        if (auto* g = hint.GetComponent<GuideManager_Map>()) {
            M_GuideInfo info;
            info.GuideText = LanguageManager::GetGameText(LanguageText::Guide_Booster_Ads);
            // The hint is marked as seen in the guide's callback, not when it is created, so a
            // hint that never gets that far is shown again next time.
            g->InitGuideCanvas(info, [] { M_GameData::HasGiftAdsGuided(true); });
        }
    }
}

// Runs through the reasons to refuse a press, cheapest first, before asking for a video. A free
// box skips the ready test, the network and the video.
void PopupManager::ui_btnGift() {
    if (Common_Expand::isTimeLock("popupStartButtom", 0.5f) || isEnd) return;
    if (isWaitingAdsPlay) {
        if (Common_Expand::isTimeLock("isWaitingAdsPlayLock", 2.0f)) {
            Aux_PlatformAndroid::ShowNoAdsTip(true);
            return;
        }
        // More than 2 seconds without an answer: the old request is given up and this press may
        // start a new one.
        isWaitingAdsPlay = false;
    }
    if (FreeBox()) {
        openGift();
        return;
    }
    // The ready flag is tested before the lock, so a press during the entrance does not use up the
    // 0.6 seconds.
    if (!_isGiftReady || Common_Expand::isTimeLock("ads", 0.6f)) return;
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_PreGift_AdsNoNet);
        showNoNetwork(1.6f);
        Aux_PlatformAndroid::ShowNoAdsTip(true);
        return;
    }
    Aux_PlatformAndroid::umengEvent_Count(M_Functions::Event_Count_ClickLevelPack);
    if (!Aux_PlatformAndroid::hasAdVideo(true)) {
        Aux_PlatformAndroid::ShowNoAdsTip(false);
        return;
    }
    if (Aux_PlatformAndroid::hasAdVideo(true)) {
        showGiftBagAdVideo();
    } else {
        Aux_PlatformAndroid::GAEvent(Ev(M_Functions::Event_Count_PreGift_AdsNoReady,
                                        M_Functions::Event_Count_PreGift_AdsNoReady_Replay));
        showNoNetwork(1.3f);
    }
}

void PopupManager::showNoNetwork(float seconds) {
    GameObject* n = NoNetwork.get();
    if (!n) return;
    n->SetActive(true);
    if (engine::Image* c = noNetCutain.get()) {
        engine::Tweens::Fade(*c, 0.45f, 0.4f);
        // The curtain darkens within 0.4 seconds and clears again from the given moment on. For
        // 1.6 seconds the clearing ends at 2.0, which is when the whole notice is switched off
        // below.
        engine::Tweens::Fade(*c, 0.0f, 0.4f).SetDelay(seconds);
    }
    engine::Ref<GameObject> nr(n);
    Common_Expand::delayCall(
        this,
        [nr] {
            if (GameObject* g = nr.get()) g->SetActive(false);
        },
        seconds + 0.4f);
}

void PopupManager::showGiftBagAdVideo() {
    // Set before the request, since the callbacks clear it and could come before showAdVideo
    // returns.
    isWaitingAdsPlay = true;
    Common_Expand::isTimeLock("isWaitingAdsPlayLock", 0.0f); // stamps the request
    Aux_PlatformAndroid::GAEvent(Ev(M_Functions::Event_Count_PreGift_AdsReady,
                                    M_Functions::Event_Count_PreGift_AdsReady_Replay));
    engine::Ref<PopupManager> self(this);
    Aux_PlatformAndroid::showAdVideo(
        Ev(M_Functions::Event_Count_AdsShow_Video_PreGift,
           M_Functions::Event_Count_AdsShow_Video_PreGift_Replay),
        {},
        [self] {
            if (PopupManager* p = self.get()) p->CompleteGiftBagAdVideo();
        },
        [self] {
            if (PopupManager* p = self.get()) p->CancelGiftBagAdVideo();
        });
}

// A video answered after the pop-up's close (the desktop's video leaves the pop-up in reach)
// grants nothing and starts no level: the player left this level's pop-up.
void PopupManager::CompleteGiftBagAdVideo() {
    isWaitingAdsPlay = false;
    // isGiftOpened lets one video pay out once, even if the completion is reported twice.
    if (isGiftOpened || isCloseClick) return;
    isGiftOpened = true;
    openGift();
}

// A cancelled video gives no gift, but the level still starts: the panel is hidden and EnterGame
// runs as if Play had been pressed.
void PopupManager::CancelGiftBagAdVideo() {
    isWaitingAdsPlay = false;
    if (isCloseClick) return;
    if (GameObject* s = Scaler.get()) s->SetActive(false);
    EnterGame();
}

void PopupManager::openGift() {
    // Clearing the ready flag turns away further presses on a video box, and isExit keeps the
    // marks hidden while the box bursts.
    _isGiftReady = false;
    isExit = true;
    Sound("GetItemReward");
    // Cleared at the opening, so a first gift that was merely shown keeps its special entrance for
    // the next pop-up.
    if (M_GameData::rwIsFirstGift()) M_GameData::rwIsFirstGift(false);
    if (engine::SkeletonGraphic* a = _aniGift.get()) {
        try {
            a->state().SetAnimation(2, "TC2", false);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    if (engine::Text* t = Text_GiftCount.get()) engine::Tweens::Fade(*t, 0.0f, 0.3f);
    for (auto& img : Ads_Images)
        if (engine::Image* i = img.get()) i->gameObject().SetActive(false);
    if (PoolMaster::Exists()) PoolMaster::GetInstance().SpawnItem(PoolType::fx_box_smoke, {}, {});
    engine::Ref<PopupManager> self(this);
    // The smoke gets 0.1 seconds to cover the box before grant removes it.
    Common_Expand::delayCall(
        this,
        [self] {
            if (PopupManager* p = self.get()) p->grant();
        },
        0.1f);
}

void PopupManager::grant() {
    if (engine::SkeletonGraphic* a = _aniGift.get()) a->gameObject().SetActive(false);
    std::vector<int> chosen;
    // The upper bound is exclusive, as its use as an index below shows, so k is 1 or 2. It counts
    // the items of a free box; a video box goes by its count instead.
    const int k = engine::Random::Range(1, 3);
    auto pulse = [](GameObject* item) {
        if (!item) return;
        engine::Sequence s = engine::Tweens::NewSequence();
        s.Append(engine::Tweens::Scale(item->transform(), 1.2f, 0.3f));
        s.Append(engine::Tweens::Scale(item->transform(), 1.0f, 0.15f));
    };
    if (!FreeBox()) {
        const int c = M_GameData::GetPreGiftAdsCount();
        // Each stage adds an item to the earlier ones: count 0 gives item 1, count 1 gives 1 and
        // 2, and from 2 on it is 1, 2 and 3.
        for (int n = 1; n <= 3; ++n)
            if (c >= n - 1) {
                M_GameData::m_PreItemUse[static_cast<std::size_t>(n)] = true;
                chosen.push_back(n);
            }
        // The bar grows to 425 or 850 and the item reached there pulses when it arrives. From
        // count 2 on the bar is already full, so there is nothing to grow.
        if (c <= 1) {
            const int grow = c <= 0 ? 425 : 850;
            GameObject* item = m_AdsRewardItem[static_cast<std::size_t>(c <= 0 ? 1 : 2)].get();
            engine::Ref<GameObject> ir(item);
            if (engine::RectTransform* bar = m_AdsProgress.get())
                engine::Tweens::SizeDelta(*bar, engine::Vector2{static_cast<float>(grow), 73}, 0.6f)
                    .SetEase(engine::Ease::InCubic)
                    .OnComplete([ir, pulse] { pulse(ir.get()); });
        }
        // Booked after the count was read; doing it earlier could change which items are granted.
        M_GameData::UsePreGiftAds();
    } else {
        std::vector<int> left{1, 2, 3};
        for (int i = 0; i < k; ++i) {
            const int at = engine::Random::Range(0, static_cast<int>(left.size()));
            const int n = left[static_cast<std::size_t>(at)];
            // Removing the drawn number keeps the items distinct: drawing position 1 from 1, 2, 3
            // gives item 2 and leaves 1 and 3.
            left.erase(left.begin() + at);
            M_GameData::m_PreItemUse[static_cast<std::size_t>(n)] = true;
            chosen.push_back(n);
        }
        M_GameData::SetValentineDayFreeToolTime(M_GameData::GetValentineDayFreeToolTime() - 1);
    }
    // The items are marked in m_PreItemUse before this call, so they are in place when the level
    // starts to load. The icons follow after it.
    EnterGame();
    showPreItems(chosen);
}

void PopupManager::showPreItems(const std::vector<int>& chosen) {
    const int n = static_cast<int>(chosen.size());
    // An odd number of icons has its middle one at 0, so three stand at -d, 0 and d for a distance
    // d. Two stand at 180 - d and 180, which is even about the centre when d is 360.
    const float x0 = (n % 2 == 1 ? 0.0f : 180.0f) - preItemLayoutDis * static_cast<float>(n / 2);
    for (int j = 0; j < n && j < 3; ++j) {
        engine::Image* icon = _preitems[static_cast<std::size_t>(j)].get();
        if (!icon) continue;
        icon->gameObject().SetActive(true);
        // Sprites are picked by item number, not by position in the row, so items 1 and 3 use
        // sprites 1 and 3 even when they stand side by side.
        icon->sprite = _preItemSprs[static_cast<std::size_t>(chosen[static_cast<std::size_t>(j)])];
        if (icon->sprite) icon->SetNativeSize();
        icon->transform().localPosition =
            engine::Vector3{x0 + preItemLayoutDis * static_cast<float>(j), 0, 0};
    }
}

// Sends the box off together with the panel, after a close or an entry. The leaving animation may
// be started again by a second call, but exited_ keeps the fades and the colour coroutine to one
// run.
void PopupManager::exitGift() {
    if (engine::SkeletonGraphic* a = _aniGift.get()) {
        try {
            a->state().SetAnimation(2, "TC", false);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    if (exited_) return;
    exited_ = true;
    StartCoroutine(coGiftColor());
    if (engine::Text* t = Text_GiftCount.get()) engine::Tweens::Fade(*t, 0.0f, 0.5f);
    isExit = true;
    for (auto& img : Ads_Images)
        if (engine::Image* i = img.get()) i->gameObject().SetActive(false);
}

// Copies the panel's alpha to the skeleton once per frame, so the box fades along with the panel.
// It ends by itself when the panel or the box is gone.
engine::Routine PopupManager::coGiftColor() {
    for (;;) {
        GameObject* s = m_Scaler.get();
        engine::SkeletonGraphic* a = _aniGift.get();
        if (!s || !a) co_return;
        auto* g = s->GetComponent<engine::CanvasGroup>();
        if (g) a->skeleton().color.a = g->alpha;
        co_await engine::NextFrame{};
    }
}
