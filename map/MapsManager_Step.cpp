// The map after a won level: the marker's step to the new level with its unlock flights, the
// chapter door and the chapter change.
#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/MyDotweenAdd.h"
#include "foundation/tweens/Tween_Rotate.h"
#include "map/Map_BtnLevel.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"
#include "map/HeadInMap.h"
#include "activities/ActivityManage.h"
#include "activities/ZQ_TaskManager.h"
#include "shop/AddFlyCanvas.h"
#include "engine/Resources.h"
#include "map/Map_BgCloud.h"
#include "ui/LoadingManager.h"

namespace {

engine::GameObject* Child(engine::GameObject* go, const char* name) {
    engine::Transform* t = go ? go->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// From() reverses the tween, so the images start at alpha 0 and rise to the alpha they had.
// Inactive children are left out, so the object has to be switched on before the call.
void FadeIn(engine::GameObject* go, float seconds) {
    if (!go) return;
    for (engine::Image* img : go->GetComponentsInChildren<engine::Image>(false))
        engine::Tweens::Fade(*img, 0.0f, seconds).From();
}

} // namespace

void MapsManager::ShowFinger() {
    engine::SkeletonGraphic* f = _fingerAmin.get();
    if (!f) return;
    f->gameObject().SetActive(true);
    // Under a hidden parent the finger is still inactive, and no animation is started on it.
    if (!f->gameObject().activeInHierarchy()) return;
    try {
        f->state().SetAnimation(0, "rc", false);
        f->state().AddAnimation(0, "dj", true, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

// Picks what stands at the chapter's end: the closing cloud when the last chapter is finished, the
// open door when the next chapter has been reached, or just a turning ring on the last level of
// the first chapter.
void MapsManager::SetUpEndPanel() {
    const Vals& v = Vals::Inst();
    const int L = M_GameData::getLastLevel();
    const int mapId = M_GameData::GameMapID();
    const int chapters = static_cast<int>(v._LevelCountPerMap.size());
    if (chapters == 0) return;
    const int b = M_GameData::TotalLevelCountBefore(mapId);
    const int s = v._LevelCountPerMap[static_cast<std::size_t>(
        std::max(M_GameData::GetMapIdFromMapLevel(L) - 1, 0))];
    engine::GameObject* end = panel_end.get();
    auto* ring = _doorRing ? _doorRing->gameObject().GetComponent<Tween_Rotate>() : nullptr;
    if (L > v._totalLevelCount && mapId + 1 == chapters) {
        if (engine::GameObject* cloud = Child(end, "cloudEnd")) {
            cloud->SetActive(true);
            FadeIn(cloud, 1.0f);
        }
    } else if (b < L - s - 1 || (L - s == b + 1 && !isTurnNext)) {
        if (engine::GameObject* men = Child(end, "men")) men->SetActive(true);
        if (ring) {
            ring->timeOfCircle = 2;
            ring->SetEnabled(true);
        }
        ShowFinger();
    } else if (L == v._LevelCountPerMap[0] && !isTurnNext) {
        if (ring) {
            ring->timeOfCircle = 5;
            ring->SetEnabled(true);
        }
    }
}

// Three bursts, placed up to 400 from the centre on either axis and started within 0.6 s, so they
// do not go off together.
void MapsManager::fireworks() {
    for (int i = 0; i < 3; ++i) {
        const float delay = engine::Random::Range(0.0f, 0.6f);
        const engine::Vector3 at{static_cast<float>(engine::Random::Range(-400, 400)),
                                 static_cast<float>(engine::Random::Range(-400, 400)), 0};
        Common_Expand::delayCall(
            this, [at] { PoolMaster::GetInstance().SpawnItem(PoolType::FireWork, at, {}); }, delay);
    }
}

// The flag turns away a second call and blocks drags. It stays set when this routine ends, because
// the step runs on as its own coroutine and clears it.
engine::Routine MapsManager::OpenNextLevel() {
    if (isGoingNextLevel) co_return;
    isGoingNextLevel = true;
    if (engine::ScrollRect* sr = _scrollRect.get()) sr->vertical = false;
    const int newLevel = M_GameData::getLastLevel();
    // The joker of the gift levels.
    const Vals& v = Vals::Inst();
    // A gift level just reached gets the joker on its own button, ready for JokerOpenGift. On
    // level 2 coGiftJoker brings the joker in instead, and on the level right after a gift it is
    // left as it is.
    if (M_GameData::getIsOpenNewLevel() &&
        (newLevel == v._giftStartLevel || newLevel == v._giftGoldLevel))
        showJoker(newLevel, true);
    else if (newLevel != 2 && newLevel != v._giftStartLevel + 1 && newLevel != v._giftGoldLevel + 1)
        checkAndShowJoker(newLevel);
    engine::Ref<MapsManager> self(this);
    co_await engine::WaitForSeconds{0.5f};
    if (!self) co_return;
    if (newLevel == 2) {
        co_await coGiftJoker(2, true);
        if (!self) co_return;
    }
    StartCoroutine(StepToNextLevel(newLevel));
}

// Runs the step's parts strictly in turn: the marker's move, the unlock flight, the gift, the
// joker's walk, the calendar and the next level's popup. Scrolling is given back last. The manager
// is tested after the waits because the scene may change during one.
engine::Routine MapsManager::StepToNextLevel(int newLevel) {
    engine::Ref<MapsManager> self(this);
    const Vals& v = Vals::Inst();
    engine::GameObject* step = Step.get();
    // Past the last level there is no button to step to, so the flags are cleared and the scroll
    // released right here.
    if (newLevel > v._totalLevelCount) {
        if (step) step->transform().localPosition = engine::Vector3{0, 0, 0};
        isGoingNextLevel = false;
        if (engine::GameObject* cloud = Child(panel_end.get(), "cloudEnd")) {
            cloud->SetActive(true);
            FadeIn(cloud, 1.0f);
        }
        fireworks();
        M_GameData::setIsOpenNewLevel(false);
        M_GameData::setTurnNextLevel(false);
        if (engine::ScrollRect* sr = _scrollRect.get()) sr->vertical = true;
        co_return;
    }
    bool isStepMove = false, isMapEnd = false;
    lastStepMoved = lastStepMapEnd = false;
    auto button = [this](int index) -> Map_BtnLevel* {
        if (index < 0 || index >= static_cast<int>(_btnLevelTransList.size())) return nullptr;
        engine::Transform* t = _btnLevelTransList[static_cast<std::size_t>(index)].get();
        return t ? t->gameObject().GetComponent<Map_BtnLevel>() : nullptr;
    };
    // The world position is kept when the marker changes parent, so the move to local zero is a
    // glide from the old button rather than a jump.
    auto stand = [](engine::GameObject& marker, Map_BtnLevel& b) {
        marker.transform().SetParent(&b.transform(), true);
        auto* sc = marker.GetComponent<engine::Canvas>();
        if (sc) sc->sortingOrder = b.sortingOrder() + 4;
    };
    // The marker moves when preLevelInMap lags by two or more: for new level 8 it has to be 6 or
    // less.
    if (newLevel - preLevelInMap >= 2 && step) {
        if (Map_BtnLevel* from = button(M_GameData::GetBtnIndexFromLevel(newLevel - 1)))
            step->transform().SetPosition(from->transform().position());
        const float timer = M_GameData::getIsOpenNewLevel() ? 2.0f : 1.3f;
        lastStepTimer = timer;
        Map_BtnLevel* to = button(M_GameData::GetBtnIndexFromLevel(newLevel));
        // A chapter's first level has three cases: the door is in view and opens, the level
        // belongs to another chapter and nothing moves, or the player has just arrived and the
        // marker rises from 500 below the button.
        if (M_GameData::IsFirstLevelInMap(newLevel)) {
            engine::GameObject* end = panel_end.get();
            if (end && end->activeInHierarchy()) {
                if (engine::GameObject* men = Child(end, "men")) men->SetActive(true);
                if (auto* ring = _doorRing ? _doorRing->gameObject().GetComponent<Tween_Rotate>()
                                           : nullptr) {
                    ring->timeOfCircle = 2;
                    ring->SetEnabled(true);
                }
                ShowFinger();
                isMapEnd = true;
                fireworks();
            } else if (M_GameData::GetMapIdFromMapLevel(newLevel) != M_GameData::GameMapID()) {
                // The door opened earlier and an older level of this chapter was replayed:
                // the new level belongs to the next chapter, whose first button is not here.
                // Nothing moves and the flag stays for the arrival in that chapter.
                isMapEnd = true;
            } else if (to) {
                co_await to->CheckNewItemChange();
                // The marker is fetched again because it may have been destroyed while the
                // button's item change ran.
                if (!self || !(step = Step.get())) co_return;
                stand(*step, *to);
                step->transform().localPosition = engine::Vector3{0, -500, 0};
                engine::Tweens::LocalMove(step->transform(), engine::Vector3{0, 0, 0}, timer)
                    .SetEase(engine::Ease::OutExpo);
                engine::Tweens::Scale(step->transform(), 1.0f, timer)
                    .SetEase(engine::Ease::OutExpo);
                isStepMove = true;
                fireworks();
            }
        } else if (to) {
            co_await to->CheckNewItemChange();
            if (!self || !(step = Step.get())) co_return;
            stand(*step, *to);
            engine::Tweens::LocalMove(step->transform(), engine::Vector3{0, 0, 0}, timer)
                .SetEase(engine::Ease::OutExpo);
            engine::Tweens::Scale(step->transform(), 1.0f, timer).SetEase(engine::Ease::OutExpo);
            isStepMove = true;
        }
    }
    lastStepMoved = isStepMove;
    lastStepMapEnd = isMapEnd;
    // Unlock flights to the top bar.
    const int L = M_GameData::getLastLevel();
    const Map_Sources* src = Map_Sources::_Inst();
    // The golden pig comes first: if both unlocks fell on one level, the calendar's flight would
    // be left out.
    const bool pig = L == v._goldenPigLevel;
    const bool calendar = !pig && src && L == src->GetLevel(33);
    if (pig || calendar) {
        isTurnNext = false;
        // The level's new-item tag hands its icon over when its unlock ends, which the step
        // has awaited. When no unlock ran here (the door opened, the marker did not move) no
        // icon comes: after a short wait the step goes on without the flight rather than hold
        // the map for ever.
        engine::Ref<engine::GameObject>& icon = pig ? GoldPigIcon : MonthlyActivityBtnIcon;
        float waited = 0;
        while (self && !icon && waited < kUnlockIconWait) {
            co_await engine::NextFrame{};
            waited += engine::Time::deltaTime();
        }
        if (!self) co_return;
        if (!icon) {
            engine::Debug::LogError("map: no icon came to fly to the top bar at level " +
                                    std::to_string(L));
        } else {
            if (HeadInMap* head = HeadInMap::Instance.get()) {
                if (pig)
                    head->UnlockGoldPig(icon.get());
                else
                    head->UnlockMonthlyActivityCalendar(icon.get());
            }
            co_await engine::WaitForSeconds{1.5f};
            if (!self) co_return;
        }
        // The waits above have taken up the marker's moving time, so the scroll is released at
        // once below instead of after 1.75 s.
        isStepMove = false;
    }
    co_await engine::WaitForSeconds{0.25f};
    if (!self) co_return;
    // At a chapter's end the flag is kept, so the next chapter still treats the level as newly
    // opened.
    if (!isMapEnd) M_GameData::setIsOpenNewLevel(false);
    // The gift is opened before the joker moves on, and just for a level above the stored
    // GiftLevel(), so replaying the step does not bring it again.
    if ((newLevel == v._giftStartLevel || newLevel == v._giftGoldLevel) &&
        newLevel > M_GameData::GiftLevel()) {
        co_await JokerOpenGift();
        if (!self) co_return;
    }
    if (L == v._giftStartLevel) {
        co_await coGiftJoker(v._giftStartLevel, false);
        if (!self) co_return;
    }
    // The gold gift is the last, so the joker leaves through the door, without scrolling the map.
    if (L == v._giftGoldLevel) {
        co_await JokerJump_MapEnd(false);
        if (!self) co_return;
    }
    if (M_GameData::isOpenMonthlyActivityCalendarPopup) {
        ActivityManage::OpenMonthlyActivityCalendarUI(false, false);
        while (self && ActivityManage::monthlyActivityObj)
            co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // With the task window open the popup is put off and both flags stay set. A chapter's first
    // level gets no popup, yet its flags are cleared all the same.
    if (isTurnNext && !isTaskOpen) {
        if (!M_GameData::IsFirstLevelInMap(L)) OpenNextLevelPopup(newLevel);
        M_GameData::setTurnNextLevel(false);
        isTurnNext = false;
    }
    isGoingNextLevel = false;
    if (!isMapLock2) {
        if (isStepMove) {
            // With the 0.25 s waited above this makes 2 s, the longer of the marker's two move
            // times. The lock is tested again in the callback because it may have been set during
            // the delay.
            Common_Expand::delayCall(
                this,
                [self] {
                    if (MapsManager* m = self.get())
                        if (engine::ScrollRect* sr = m->_scrollRect.get(); sr && !m->isMapLock2)
                            sr->vertical = true;
                },
                1.75f);
        } else if (engine::ScrollRect* sr = _scrollRect.get()) {
            sr->vertical = true;
        }
    }
}

// Brings the marker up from 300 below its place in half a second, after the button's item change
// has finished. The marker is held as a Ref because it may be destroyed during that wait.
engine::Routine MapsManager::StepMoveInFirstLevelOfMap(engine::Ref<engine::Transform> stepTrans) {
    engine::Ref<MapsManager> self(this);
    const int L = M_GameData::getLastLevel();
    const int index = M_GameData::GetBtnIndexFromLevel(L);
    if (index >= 0 && index < static_cast<int>(_btnLevelTransList.size()))
        if (engine::Transform* t = _btnLevelTransList[static_cast<std::size_t>(index)].get())
            if (auto* b = t->gameObject().GetComponent<Map_BtnLevel>())
                co_await b->CheckNewItemChange();
    if (!self) co_return;
    engine::Transform* s = stepTrans.get();
    if (!s) co_return;
    s->gameObject().SetActive(true);
    s->localPosition = engine::Vector3{0, -300, 0};
    engine::Tweens::LocalMoveY(*s, 0.0f, 0.5f);
}

void MapsManager::OnNextMapClick(engine::GameObject&, engine::PointerEventData&) {
    const int chapters = static_cast<int>(Vals::Inst()._LevelCountPerMap.size());
    const int mapId = M_GameData::GameMapID();
    if (mapId + 1 >= chapters) {
        engine::Debug::Log("map: the last chapter has no door onward");
        return;
    }
    // The door's test counts 30 levels a chapter.
    if (mapId * 30 < M_GameData::getLastLevel() - 30 || M_Functions::IsTestMod()) {
        M_GameData::IsMapLoadToTop(false);
        ChangeMap(1);
    }
}

// The isLoading test keeps a repeated call from moving the chapter number twice. mapChange is not
// checked against the chapter list, so callers have to make sure the chapter exists.
void MapsManager::ChangeMap(int mapChange) {
    if (isLoading) return;
    isLoading = true;
    // The new chapter is stored before any loading begins, since the next map reads its chapter
    // from here.
    M_GameData::GameMapID(M_GameData::GameMapID() + mapChange);
    M_GameData::ResetMapLevel();
    const engine::Template* t = m_LoadingCanvas;
    // The loading canvas of MapSource takes precedence over the manager's own. With neither, the
    // scene is loaded directly, without a curtain.
    if (MapSource* src = MapSource::Instance.get(); src && src->m_LoadingCanvas)
        t = src->m_LoadingCanvas;
    if (t) {
        engine::GameObject& curtain = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
        if (auto* lm = curtain.GetComponentInChildren<LoadingManager>(true)) {
            lm->startLoading(M_LoadingSence::LoadingNextMap, M_Functions::RandomLoading);
            lm->m_mapsManager = this;
        }
    } else {
        LoadNewScene();
    }
    if (engine::GameObject* bar = _loadBar_Go.get())
        MyDotweenAdd::FadeTo(bar, 0.0f, 0.15f, engine::Ease::Linear);
}

// The step runs just when OpenNextLevel has already set isGoingNextLevel; closing a popup at
// another time leaves the marker alone. The packs are closed for a claimed reward whether a step
// runs or not.
void MapsManager::TryStepToNextLevel(bool isClaimed, int m_adsID) {
    isPopupOpened = false;
    if (isGoingNextLevel) StartCoroutine(StepToNextLevel(M_GameData::getLastLevel()));
    if (isClaimed) CloseOpenPacks(m_adsID);
}
