/*
 * Builds and runs the map screen of one chapter. Awake publishes the shared instance; Start reads
 * the saved state, calls initBtnLevels to lay out rows of three level buttons, then sets up the
 * curtain, the joker, the end panel, the pop-up chain and the player's picture. Level buttons,
 * panels and rows share one rule: button index / 3 is the row. A click on a level button goes
 * through OnBtnLevelClick to the level-start pop-up. Listeners and delayed calls hold a checked
 * reference to the manager, so they do nothing once it is gone.
 */
#include "map/MapsManager.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/Config.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/saved/OfferEnums.h"
#include "map/Map_Sources.h"
#include "ui/EventTriggerListener.h"
#include "ui/GuiEvt.h"
#include "ui/LoadingManager.h"
#include "ui/PopupManager.h"
#include "ui/UIMovement.h"

void MapsManager::Awake() {
    // Static helpers such as rCloudsRoot, and the activity buttons when a countdown ends, find the
    // map through this reference.
    _inst = this;
    // (The joker's drawing order is set where the scene builds it, BuildRewardObjects.)
    Glb<Aux_PlatformAndroid>::Inst();
    Vals::_menuClickTimes = 0;
    if (M_Functions::isAdsSelfShow) {
        // The flag is cleared before the ad is shown, so one request gives one ad and the next map
        // visit does not repeat it.
        M_Functions::isAdsSelfShow = false;
        Aux_PlatformAndroid::showAdSpalsh();
    }
    // The flag is cleared after a short delay, so code that runs before then still reads the old
    // value.
    Common_Expand::delayCall(
        this, [] { M_Functions::isHardLevel = false; }, 0.01f);
    StartCoroutine(refreshSprites());
}

void MapsManager::OnDestroy() {
    // Cleared only if it still points here; a newer manager that has already taken the place keeps
    // it.
    if (_inst.get() == this) _inst.reset();
}

void MapsManager::OnDisable() {
    if (PoolMaster::Exists()) PoolMaster::GetInstance().PoolClear();
}

void MapsManager::Start() {
    Aux_PlatformAndroid::showAdBanner(false, true);
    // The wipe comes before the saved values are read below, so the map index and levels are
    // fetched after it.
    if (Vals::Inst()._clearSave) engine::Prefs::DeleteAll();
    Aux_PlatformAndroid::hideAdNative();
    UIMovement::GetInstance();
    M_GameData::CheckPreitem();
    // mapIndex must be set before getPreLevelInMap below, which takes it as its argument.
    mapIndex = M_GameData::getMapIndex();
    initBtnLevels();
    // The daily activity draw; the map visit that first shows the calendar button leaves it to
    // the calendar's first close.
    if (!M_GameData::IsNewShowMonthlyActivityCalendarBtn()) RefreshAllActivityNew();
    preLevelInMap = M_GameData::getPreLevelInMap(mapIndex);
    const engine::Template* curtainTpl = m_LoadingCanvas;
    // The curtain set on the scene's MapSource wins over the manager's own; with neither, no
    // curtain is made.
    if (MapSource* src = MapSource::Instance.get(); src && src->m_LoadingCanvas)
        curtainTpl = src->m_LoadingCanvas;
    if (curtainTpl) {
        engine::GameObject& curtain =
            engine::Instantiate(*curtainTpl, engine::Vector3{}, engine::Vector3{});
        if (auto* lm = curtain.GetComponentInChildren<LoadingManager>(true)) lm->endLoading();
    }
    if (engine::GameObject* shot = ScreenShot.get()) {
        shot->SetActive(M_Functions::IsTestMod());
        if (M_Functions::IsTestMod()) {
            engine::Ref<MapsManager> self(this);
            EventTriggerListener::Get(*shot).onClick = [self](engine::GameObject& go) {
                if (MapsManager* m = self.get()) m->OnButtonClick(go);
            };
        }
    }
    if (!M_GameData::getIsOpenNewLevel()) checkAndShowJoker(M_GameData::getLastLevel());
    isTurnNext = M_GameData::getTurnNextLevel();
    SetUpEndPanel();
    // The pop-up chain: a new player's first dialog opens after a second and goes on into it.
    if (NeedShowFirstDialog()) {
        // Set now rather than when the dialog opens, so the flag already holds during the
        // one-second wait.
        m_HaveUIShow = true;
        engine::Ref<MapsManager> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                if (MapsManager* m = self.get()) m->ShowFirstDailog(false);
            },
            1.0f);
    } else {
        ShowFirstDialogEnd();
    }
    UpdateHeadFrameImage();
    InitHeadImg();
    ShowEnvironmentItems();
}

// Builds the chapter from the bottom up: panels first, then the content height and scroll
// position, then the buttons on the panels, and last the marker. The order matters, since buttons
// need their panel's anchors, and the marker needs the button list and the panels' sorting orders.
void MapsManager::initBtnLevels() {
    engine::Ref<MapsManager> self(this);
    // Wraps a member function as a listener that checks the manager is still alive, so an event
    // arriving after its end is dropped.
    auto bind = [self](void (MapsManager::*fn)(engine::GameObject&, engine::PointerEventData&)) {
        return [self, fn](engine::GameObject& go, engine::PointerEventData& e) {
            if (MapsManager* m = self.get()) (m->*fn)(go, e);
        };
    };
    if (engine::RectTransform* view = _viewRootTrans.get())
        if (engine::Transform* area = view->parent()) {
            GuiEvt& evt = Common_Expand::onGui(area->gameObject());
            evt.dragStart.AddListener(bind(&MapsManager::onScrollDragStart));
            evt.dragEnd.AddListener(bind(&MapsManager::onScrollDragEnd));
            evt.drag.AddListener(bind(&MapsManager::onScrollDrag));
        }
    const int L = M_GameData::getLastLevel();
    const bool opened = M_GameData::getIsOpenNewLevel();
    const int mapId = M_GameData::GameMapID();
    const std::vector<int>& counts = Vals::Inst()._LevelCountPerMap;
    // A map id outside the table gives 0 levels, and so no rows and no buttons.
    const int n = mapId >= 0 && mapId < static_cast<int>(counts.size())
                      ? counts[static_cast<std::size_t>(mapId)]
                      : 0;
    // Rounds up to whole rows of three: 20 levels give 6 full rows and one more, 7 in all.
    mapSliceCount = n / 3 + (n % 3 != 0 ? 1 : 0);
    // Three groups of panel templates, each entry twice.
    std::array<std::vector<const engine::Template*>, 3> groups;
    for (int g = 0; g < 3; ++g)
        for (int twice = 0; twice < 2; ++twice)
            for (int k = 0; k < 4; ++k) {
                // Group 1, for example, takes templates 4 to 7 twice and so holds eight entries;
                // missing ones are filled with null.
                const std::size_t e = static_cast<std::size_t>(g * 4 + k);
                groups[static_cast<std::size_t>(g)].push_back(
                    e < panelPrafabs.size() ? panelPrafabs[e] : nullptr);
            }
    panels.clear();
    engine::Transform* root = _cloudsRootTrans.get();
    for (int j = 0; j < mapSliceCount; ++j) {
        // Rows take the groups in turn, so rows 0, 3 and 6 draw from group 0. With eight entries
        // per group, 24 rows is the limit.
        auto& group = groups[static_cast<std::size_t>(j % 3)];
        if (group.empty()) break; // Vals refuses chapters this long
        const int r = engine::Random::Range(0, static_cast<int>(group.size()));
        const engine::Template* t = group[static_cast<std::size_t>(r)];
        // Each drawn entry is removed, so within a chapter no entry is drawn twice and a
        // template's two entries allow it two rows at most.
        group.erase(group.begin() + r);
        if (!t) continue;
        engine::GameObject& panel = engine::Instantiate(
            *t, engine::Vector3{0, static_cast<float>(offsetLength + spacing * j), 0},
            engine::Vector3{}, root);
        // Set again as a local position, so the row's height counts from the cloud root.
        panel.transform().localPosition =
            engine::Vector3{0, static_cast<float>(offsetLength + spacing * j), 0};
        if (auto* c = panel.GetComponent<engine::Canvas>())
            c->sortingOrder = (mapSliceCount - j) * 5;
        panels.emplace_back(&panel);
    }
    if (engine::GameObject* end = panel_end.get()) {
        end->transform().localPosition =
            engine::Vector3{0, static_cast<float>(offsetLength + spacing * mapSliceCount), 0};
        // The end panel joins the list after the rows, so the list is one longer than the rows
        // built.
        panels.emplace_back(end);
        if (engine::Transform* door = end->transform().Find("Door"))
            Common_Expand::onGui(door->gameObject())
                .click.AddListener(bind(&MapsManager::OnNextMapClick));
    }

    // The content: its own height plus one spacing per panel above the first, and a margin.
    if (engine::RectTransform* view = _viewRootTrans.get()) {
        float own = 1920;
        if (transform().isRect())
            own = static_cast<engine::RectTransform&>(transform()).sizeDelta.y;
        // The count includes the end panel: 7 rows and the end give 8, so the spacing is added 6
        // times.
        const int count = static_cast<int>(panels.size());
        view->sizeDelta = engine::Vector2{
            view->sizeDelta.x, own + static_cast<float>(spacing * (count - 2) + 2 * offsetLength)};
    }
    // When a level has just been opened, the marker starts on the one before it: with L at 12, M
    // is 11. Level 1 has none before it and stays 1.
    const int M = L > 1 && opened ? L - 1 : L;
    // The first scroll goes to the level last played in this map, if there is one; otherwise to M.
    const int F = M_GameData::IsPlayedInCurrentMap() ? M_GameData::getMapLevel(false) : M;
    ShowRow(M_GameData::GetBtnIndexFromLevel(F) / 3);

    const int before = M_GameData::TotalLevelCountBefore(mapId);
    // Zeros mean no chests: levels start at 1, so none can match.
    std::array<int, 3> chests{0, 0, 0};
    if (M_GameData::CheckGoldChestCanShow()) chests = M_GameData::GoldChestLevels();
    int k = 0;
    _btnLevelTransList.clear();
    for (int i = 0; i < n; ++i) {
        const int p = i / 3;
        if (!_btnLevelPfb || p >= static_cast<int>(panels.size())) break;
        engine::GameObject* panel = panels[static_cast<std::size_t>(p)].get();
        Map_BgCloud* cloud = panel ? panel->GetComponent<Map_BgCloud>() : nullptr;
        // Button 7, for example, belongs to panel 2 and takes the anchor at slot 1.
        engine::Transform* anchor =
            cloud ? cloud->btnLevel[static_cast<std::size_t>(i % 3)].get() : nullptr;
        engine::GameObject& btn = engine::Instantiate(*_btnLevelPfb, anchor);
        // Added for every button in order, with or without an anchor, so a place in this list
        // equals the button index.
        _btnLevelTransList.emplace_back(&btn.transform());
        if (btn.transform().isRect())
            static_cast<engine::RectTransform&>(btn.transform()).SetAnchoredPosition({0, 0});
        btn.transform().localScale = engine::Vector3{1, 1, 1};
        {
            GuiEvt& evt = Common_Expand::onGui(btn);
            // The button has drag listeners of its own, so a drag that begins on it reaches the
            // manager as well.
            evt.drag.AddListener(bind(&MapsManager::onBtnLevelDrag));
            evt.dragStart.AddListener(bind(&MapsManager::onBtnLevelDragStart));
            evt.dragEnd.AddListener(bind(&MapsManager::onBtnLevelDragEnd));
        }
        auto* b = btn.GetComponent<Map_BtnLevel>();
        if (b) {
            b->rwOnCloud(cloud);
            b->rwIndex(i);
        }
        // Gold chests on the chest day's levels still ahead.
        const int level = before + i + 1;
        // k points at the next chest in an ascending list. With chests at 25, 27 and 30 and L at
        // 26, level 25 is behind the player, level 26 moves k on, and 27 and 30 get chests 2 and
        // 3. At k = 3 the checks are over.
        if (k <= 2) {
            if (level > chests[static_cast<std::size_t>(k)]) {
                ++k;
                if (k > 2) k = 3;
            }
            // The current level itself gets a chest only while the step to the next level is still
            // pending.
            if (k <= 2 && level == chests[static_cast<std::size_t>(k)] &&
                (level > L || (level == L && M_GameData::getTurnNextLevel()))) {
                // k moves on before the call, so ShowGoldChest receives 1 to 3 and not the array
                // index.
                ++k;
                if (b) b->ShowGoldChest(k);
            }
        }
    }

    // The marker on the current level's button.
    engine::GameObject* step = Step.get();
    // Without a marker the method ends here, and the view stays on the row chosen above.
    if (!step) return;
    if (M_GameData::GetMapIdFromMapLevel(M) == mapId) {
        const int total = Vals::Inst()._totalLevelCount;
        // Once the player is past the last level there is, L is used as it stands, without the
        // step back to M.
        const int P = L > total ? total : M;
        const int bi = M_GameData::GetBtnIndexFromLevel(P);
        if (bi >= 0 && bi < static_cast<int>(_btnLevelTransList.size())) {
            engine::Transform* b = _btnLevelTransList[static_cast<std::size_t>(bi)].get();
            // The parent is set before the local position further down, which then places the
            // marker on the button.
            step->transform().SetParent(b, true);
            engine::GameObject* panel = panels[static_cast<std::size_t>(bi / 3)].get();
            auto* pc = panel ? panel->GetComponent<engine::Canvas>() : nullptr;
            if (auto* sc = step->GetComponent<engine::Canvas>(); sc && pc)
                sc->sortingOrder = pc->sortingOrder + 4;
        }
    } else if (M_GameData::IsPlayedInCurrentMap()) {
        // The current level lies in another map, so only the scroll position is chosen: the last
        // played row, else the top row if requested, else the bottom one.
        ShowRow(M_GameData::GetBtnIndexFromLevel(M_GameData::getMapLevel(false)) / 3);
    } else if (M_GameData::IsMapLoadToTop()) {
        ShowRow(mapSliceCount - 1);
        // The request is used up here, so the next visit does not jump to the top again.
        M_GameData::IsMapLoadToTop(false);
    } else {
        ShowRow(0);
    }
    step->transform().localScale = engine::Vector3{1, 1, 1};
    // The player has just entered this map: with 20 levels before it, L is 21. The marker is
    // hidden and a routine brings it in, instead of placing it at once.
    if (M_GameData::getTurnNextLevel() && L == before + 1) {
        step->SetActive(false);
        StartCoroutine(
            StepMoveInFirstLevelOfMap(engine::Ref<engine::Transform>(&step->transform())));
    } else {
        step->transform().localPosition = engine::Vector3{0, 0, 0};
    }
}

void MapsManager::UpdateHeadFrameImage() {
    const bool vip = M_GameData::GetVIPState() != VIPState::Not_Subscribed;
    // The sprite table holds big and small frames in pairs, the plain pair at 0 and 1 and the
    // subscriber's at 2 and 3. A missing sprite leaves that frame unchanged.
    const std::size_t big = vip ? 2 : 0, small = vip ? 3 : 1;
    if (engine::Image* b = headFrameBig.get(); b && headFrameSprite[big]) {
        b->sprite = headFrameSprite[big];
        b->SetNativeSize();
    }
    if (engine::Image* s = headFrameSmall.get(); s && headFrameSprite[small]) {
        s->sprite = headFrameSprite[small];
        s->SetNativeSize();
    }
}

void MapsManager::InitHeadImg() {
    // The player's social-login picture, once the facade has it; until then the map asks
    // again every second while it exists.
    ++headImgTries;
    if (engine::SpriteRef head = Aux_PlatformAndroid::GetPlayerFacebookPic()) {
        // Returning here ends the retries, because no further delayed call is set.
        changeHeadImg(head);
        return;
    }
    engine::Ref<MapsManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (MapsManager* m = self.get()) m->InitHeadImg();
        },
        1.0f);
}

void MapsManager::changeHeadImg(const engine::SpriteRef& sprite) {
    // Slot 0 of the shared head pictures is the player's own.
    if (MapSource* src = MapSource::Instance.get()) src->HeadImgs[0] = sprite;
    if (engine::Image* img = m_HeadImg.get()) img->sprite = sprite;
    // The loading sign is destroyed after the first picture; a later call finds the reference
    // empty and skips this.
    if (engine::GameObject* l = m_loadingImg.get()) engine::Destroy(*l);
}

engine::Routine MapsManager::refreshSprites() {
    // Waiting for the end of the frame lets the frame's other setup finish. The new skin goes on
    // before the resize, as the native size depends on the sprite.
    co_await engine::EndOfFrame{};
    if (engine::GameObject* bg = backGround.get()) Map_BgCloud::ReskinImages(*bg, false);
    for (auto& g : _bgList)
        if (engine::Image* img = g.get(); img && img->sprite) img->SetNativeSize();
}

void MapsManager::UpdateMapSkin() {
    for (auto& p : panels)
        if (engine::GameObject* go = p.get())
            if (auto* c = go->GetComponent<Map_BgCloud>()) c->UpdatePanelSkin();
}

void MapsManager::OnButtonClick(engine::GameObject& obj) {
    if (isGoingNextLevel &&
        preLevelInMap + Vals::Inst()._totalLevelCount >= M_GameData::getLastLevel())
        return;
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
    if (&obj == ScreenShot.get()) {
        M_Functions::IsScreenshotMod = true;
        // The start level is stored before the scene is loaded, so it is in place when the new
        // scene starts.
        M_GameData::setMapLevel(Vals::Inst().ScreenShotStartLevel);
        engine::SceneManager::LoadScene(2);
    }
}

engine::Transform* MapsManager::rCloudsRoot() {
    MapsManager* m = _inst.get();
    return m ? m->_cloudsRootTrans.get() : nullptr;
}

// Without a live map the caller gets 256 as the distance.
float MapsManager::rChangeDis() {
    MapsManager* m = _inst.get();
    return m ? m->_styleChangeDis : 256.0f;
}

// Moves the content down so that the given row comes into view. With a spacing of 500 and an
// offset of 100, row 2 gives -1100.
void MapsManager::ShowRow(int row) {
    if (engine::RectTransform* view = _viewRootTrans.get())
        view->SetAnchoredPosition(
            engine::Vector2{0, static_cast<float>(-(row * spacing) - offsetLength)});
}

void MapsManager::OnBtnLevelClick(Map_BtnLevel& btnLevel) {
    // A click is ignored during a drag, a move to the next level or the joker's animation, so no
    // pop-up opens on top of them.
    if (_inDraging || isGoingNextLevel || _isJokerAni) return;
    // The index counts from 0 and levels from 1: with a last level of 12, index 11 is the highest
    // that passes, and it opens level 12. Test mode lifts the limit.
    if (!M_Functions::IsTestMod() && btnLevel.rwIndex() > M_GameData::getLastLevel() - 1) return;
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("UI_PushButton");
    // Both mode flags are cleared before the pop-up opens, so a mode left on from earlier does not
    // carry over to this level.
    M_GameData::isModGrow = false;
    M_GameData::isChallengeMod = false;
    OpenNextLevelPopup(btnLevel.rwIndex() + 1);
}

void MapsManager::OpenNextLevelPopup(int level) {
    if (!m_PopupCanvas) {
        engine::Debug::LogError("map: no level-start pop-up template");
        return;
    }
    engine::GameObject& popup =
        engine::Instantiate(*m_PopupCanvas, engine::Vector3{}, engine::Vector3{});
    if (PopupManager* p = popup.GetComponentInChildren<PopupManager>(true))
        p->InitLevel(level, 0 /* BottomActivityType::Start */);
}

void MapsManager::glbScaleAni(float from, float to, float time) {
    engine::Transform* t = _glbScaleTrans.get();
    if (!t) return;
    // The start scale is set at once, because the tween begins from whatever scale the transform
    // has.
    t->localScale = engine::Vector3{from, from, 1};
    engine::Tweens::Scale(*t, engine::Vector3{to, to, to}, time);
}

void MapsManager::LoadNewScene() {
    // Tweens are stopped before the load, so none goes on changing objects of the scene that is
    // being replaced.
    engine::Tweens::KillAll();
    async = engine::SceneManager::LoadSceneAsync(Config::Scenes_MapChange);
}
