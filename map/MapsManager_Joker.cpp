// The joker on the map: it waits on the next gift level, hops toward it while the map scrolls
// along, and leaves through the chapter door after the last gift. On a chest day it walks up
// from the next level and drops the day's three gold chests.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/tweens/Tween_Rotate.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/Map_GiftJoker.h"
#include "map/Map_GoldChest.h"
#include "map/Map_Sources.h"
#include "map/MapsManager.h"

namespace {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Without a Map_Sources instance no level has an icon, so GiftJokerStops falls back on its other
// two tests.
bool HasIcon(int level) {
    const Map_Sources* s = Map_Sources::_Inst();
    return s && s->GetLevelIcon(level);
}

int PanelOrder(const Map_BgCloud* panel) {
    const engine::Canvas* c = panel ? panel->gameObject().GetComponent<engine::Canvas>() : nullptr;
    return c ? c->sortingOrder : 0;
}

} // namespace

// Covers newLevel up to but not including endLevel; the hop onto endLevel is made by coGiftJoker
// itself. A special level is a stop at once, a plain one when it is the second since the last
// stop. From 2 to 7 with 4 as the one special level, 2 is skipped, 3 and 4 are stops, 5 is skipped
// and 6 is a stop.
std::vector<int> MapsManager::GiftJokerStops(int newLevel, int endLevel) {
    const Vals& v = Vals::Inst();
    std::vector<int> stops;
    int plain = 0;
    for (int L = newLevel; L < endLevel; ++L) {
        const bool special = HasIcon(L) || L == v._goldenPigLevel ||
                             std::find(v._toolUnlockLevels.begin(), v._toolUnlockLevels.end(), L) !=
                                 v._toolUnlockLevels.end();
        // Every second plain level is a stop too.
        if (!special && ++plain < 2) continue;
        plain = 0;
        stops.push_back(L);
    }
    return stops;
}

// Stands the joker on a level's button to wait there, and returns quietly when the joker, the
// panel or the button is missing. isNew changes nothing but the log line.
void MapsManager::showJoker(int standLevel, bool isNew) {
    engine::Debug::Log("showJoker: " + std::to_string(standLevel) + " " + (isNew ? "new" : "old"));
    Map_GiftJoker* j = _giftJoker.get();
    if (!j) return;
    // Thirty levels make a chapter and three a panel. Level 44 gives 43 % 30 = 13, so panel 13 / 3
    // = 4, and 43 % 3 = 1 picks the second button there.
    const int p = ((standLevel - 1) % 30) / 3;
    if (p < 0 || p >= static_cast<int>(panels.size())) return;
    engine::GameObject* panel = panels[static_cast<std::size_t>(p)].get();
    Map_BgCloud* cloud = panel ? panel->GetComponent<Map_BgCloud>() : nullptr;
    engine::Transform* anchor =
        cloud ? cloud->btnLevel[static_cast<std::size_t>((standLevel - 1) % 3)].get() : nullptr;
    if (!anchor) return;
    j->gameObject().SetActive(true);
    // Panels further up the map get lower orders, five apart. With 10 slices and button index 13
    // the joker gets (10 - 4) * 5 + 2 = 32.
    j->SetSortingOrder((mapSliceCount - M_GameData::GetBtnIndexFromLevel(standLevel) / 3) * 5 + 2);
    j->transform().SetParent(anchor, false);
    j->transform().localScale = engine::Vector3{1, 1, 1};
    j->transform().localPosition = engine::Vector3{0, -20, 0};
    j->Play("RC", false, "SL_XH");
}

// From level 2 up to the start gift the joker waits on the start gift level, from there up to the
// gold gift on the gold one. Level 1 and the levels from the gold gift on leave it as it is.
void MapsManager::checkAndShowJoker(int newLevel) {
    const Vals& v = Vals::Inst();
    if (1 < newLevel && newLevel < v._giftStartLevel)
        showJoker(v._giftStartLevel, false);
    else if (v._giftStartLevel <= newLevel && newLevel < v._giftGoldLevel)
        showJoker(v._giftGoldLevel, false);
}

// Hops the joker over the stops and then onto endLevel, awaiting one hop after another, so the
// caller is held until the map has scrolled back. Manager and joker are held as Refs and tested
// after the waits, since either may be destroyed meanwhile.
engine::Routine MapsManager::coGiftJoker(int newLevel, bool isNew) {
    engine::Ref<MapsManager> self(this);
    const Vals& v = Vals::Inst();
    engine::Debug::Log("开始显示！");
    const int btnIndex = M_GameData::GetBtnIndexFromLevel(newLevel);
    // A walk starts from level 2 or from the start gift level. Other levels give 0, for which
    // buttonAt(-1) finds nothing, and the routine ends before it touches the joker.
    const int endLevel = newLevel == 2                   ? v._giftStartLevel
                         : newLevel == v._giftStartLevel ? v._giftGoldLevel
                                                         : 0;
    Map_GiftJoker* j = _giftJoker.get();
    // Buttons are looked up again by position after a wait, because a raw pointer from before it
    // may be stale.
    auto buttonAt = [this](int pos) -> engine::Transform* {
        if (pos < 0 || pos >= static_cast<int>(_btnLevelTransList.size())) return nullptr;
        return _btnLevelTransList[static_cast<std::size_t>(pos)].get();
    };
    engine::Transform* from = buttonAt(btnIndex);
    engine::Transform* landing = buttonAt(endLevel - 1);
    if (!j || !from || !landing || endLevel <= newLevel) co_return;
    // blocked() reads this flag, so drags on the map are ignored while it is set.
    _isJokerAni = true;
    engine::Ref<Map_GiftJoker> joker(j);
    if (isNew) {
        co_await engine::WaitForSeconds{0.2f};
        if (!self || !joker) co_return;
        joker->gameObject().SetActive(true);
    }
    if (!(from = buttonAt(btnIndex))) co_return;
    joker->transform().SetPosition(from->position() + engine::Vector3{0, -20, 0});
    joker->SetSortingOrder((mapSliceCount - (newLevel - 2) / 3) * 5 + 2);
    if (isNew) {
        Sound(M_Functions::M_AudioName::Voice_Haha);
        joker->Play("RC", false, "SL_XH");
        co_await engine::WaitForSeconds{joker->Length("RC") + 1.0f};
        if (!self || !joker) co_return;
    }
    const std::vector<int> stops = GiftJokerStops(newLevel, endLevel);
    for (int L : stops)
        engine::Debug::Log("记录跳关卡：" + std::to_string(L));
    engine::Debug::Log("跳跃中间关卡数：" + std::to_string(stops.size()));
    // The clip's length doubles as the time of one hop, so animation and movement end together.
    const float T = joker->Length("T");
    const int landingIndex = M_GameData::GetBtnIndexFromLevel(endLevel);
    if (!stops.empty())
        if (engine::RectTransform* content = _viewRootTrans.get()) {
            // Targets drop by 1100 a panel. A last stop at index 7 lies on panel 2, giving 1100 -
            // 2200 = -1100. Content already at or below that value has scrolled far enough and is
            // left alone.
            const float lastStop = static_cast<float>(
                1100 - 1100 * (M_GameData::GetBtnIndexFromLevel(stops.back()) / 3));
            if (content->anchoredPosition().y > lastStop) {
                const float to = static_cast<float>(1100 - 1100 * (landingIndex / 3));
                // The landing hop is not among the stops, so n * T covers the hops before it. The
                // walk from level 2 stretches the scroll by 1.4.
                const float n = static_cast<float>(stops.size());
                if (newLevel == 2)
                    engine::Tweens::AnchorPosY(*content, to, n * T * 1.4f);
                else
                    engine::Tweens::AnchorPosY(*content, to, n * T).SetEase(_jumpCurve);
            }
        }
    // The search includes inactive objects because LateUpdate switches off panels outside the
    // visible depth range, and a stop may lie on one.
    auto panelOf = [](engine::Transform* button) -> Map_BgCloud* {
        return button ? button->gameObject().GetComponentInParent<Map_BgCloud>(true) : nullptr;
    };
    for (int L : stops) {
        engine::Transform* b = buttonAt(L - 1);
        if (!b) continue;
        Map_BgCloud* panel = panelOf(b);
        joker->Play("T", false);
        co_await joker->coJumpToPos(engine::Ref<engine::Transform>(b), T, 1.0f,
                                    panel ? panel->rCurColor() : engine::Color::white());
        if (!self || !joker) co_return;
        if (engine::Transform* bb = buttonAt(L - 1))
            if (auto* btn = bb->gameObject().GetComponent<Map_BtnLevel>())
                btn->ShowNewItemFirstTime();
    }
    if (!(landing = buttonAt(endLevel - 1))) co_return;
    Map_BgCloud* landPanel = panelOf(landing);
    joker->Play("T", false);
    co_await joker->coJumpToPos(engine::Ref<engine::Transform>(landing), T, 1.0f,
                                landPanel ? landPanel->rCurColor() : engine::Color::white());
    if (!self || !joker) co_return;
    if ((landing = buttonAt(endLevel - 1))) {
        // Keeping the world position avoids a snap on landing. From here the joker moves with the
        // button when the map scrolls.
        joker->transform().SetParent(landing, true);
        joker->SetSortingOrder(PanelOrder(landPanel) + 2);
        joker->transform().localPosition =
            joker->transform().localPosition + engine::Vector3{0, -10, 0};
    }
    // The loop is queued behind the running T clip on track 0. If that throws, the error is logged
    // and the routine still goes on to clear _isJokerAni.
    if (engine::SkeletonState* st = joker->rState()) {
        try {
            st->AddAnimation(0, "SL_XH", true, 0);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    joker->wLastStand(landPanel);
    _isJokerAni = false;
    if (engine::RectTransform* content = _viewRootTrans.get()) {
        // The walk's own scroll may still be running, and two tweens would fight over the content.
        // For newLevel 2 the new target is 1100, cut to 0 by the min; for 7 it is -1100.
        engine::Tweens::Kill(*content);
        // The button at list position newLevel: the level after the walk's start.
        engine::Tweens::AnchorPosY(
            *content, std::min(0.0f, static_cast<float>(1100 - 1100 * (newLevel / 3))), 1.0f);
    }
    co_await engine::WaitForSeconds{1.0f};
}

// The clip starts at once, while the flight starts after 0.2 s and takes 0.8 s; the one-second
// wait below covers both. Without a joker or a door ring nothing happens.
engine::Routine MapsManager::JokerJump_MapEnd(bool isMapMove) {
    engine::Ref<MapsManager> self(this);
    Map_GiftJoker* j = _giftJoker.get();
    engine::Transform* ring = _doorRing.get();
    if (!j || !ring) co_return;
    engine::Ref<Map_GiftJoker> joker(j);
    joker->Play("TC2", false);
    const engine::Vector3 door = ring->position() + engine::Vector3{0, 50, 0};
    // The middle point lies four tenths of the way to the door and 100 higher, which bends the
    // path. From height 0 to a door at 1000 it is at 400 + 100 = 500.
    const engine::Vector3 mid =
        joker->transform().position() * 0.6f + door * 0.4f + engine::Vector3{0, 100, 0};
    Common_Expand::delayCall(
        this,
        [self, joker, mid, door, isMapMove] {
            MapsManager* m = self.get();
            Map_GiftJoker* jj = joker.get();
            if (!m || !jj) return;
            // The link ties the tween to the joker, so it does not go on moving a destroyed
            // object.
            engine::Tweens::Path(jj->transform(), {mid, door}, 0.8f, engine::PathType::CatmullRom,
                                 engine::PathMode::Full3D, 10)
                .SetLink(*jj);
            if (isMapMove)
                if (engine::RectTransform* content = m->_viewRootTrans.get()) {
                    engine::Tweens::Kill(*content);
                    engine::Tweens::AnchorPosY(
                        *content, -static_cast<float>(m->spacing * (m->mapSliceCount - 1)), 0.8f);
                }
        },
        0.2f);
    co_await engine::WaitForSeconds{1.0f};
    if (!self) co_return;
    if (engine::Transform* r = _doorRing.get())
        if (auto* rot = r->gameObject().GetComponent<Tween_Rotate>()) {
            rot->timeOfCircle = 5;
            rot->SetEnabled(true);
        }
}

// Waits in turn for the opening clip, the gift box and the once-more pack. StepToNextLevel awaits
// the whole of it, so the map stays locked until the gift is dealt with.
engine::Routine MapsManager::JokerOpenGift() {
    engine::Ref<MapsManager> self(this);
    bool goOn = false;
    Sound(M_Functions::M_AudioName::Voice_OpenGift);
    Map_GiftJoker* j = _giftJoker.get();
    engine::TrackEntry* e = j ? j->Play("SL_CF", false, "XH") : nullptr;
    // Shared ownership keeps the flag valid for the listeners even if this routine ends before the
    // clip does.
    auto flag = std::make_shared<bool>(false);
    if (e) {
        e->Event.AddListener(
            [flag](engine::TrackEntry&, const engine::SkeletonEvent&) { *flag = true; });
        // An opening without its event in the data still hands on at its end.
        e->Complete.AddListener([flag](engine::TrackEntry&) { *flag = true; });
    } else {
        *flag = true;
    }
    // A joker out of sight (its panel hidden by the scroll) plays nothing: the box comes at once.
    engine::Ref<Map_GiftJoker> joker(j);
    auto seen = [joker] { return joker && joker->gameObject().activeInHierarchy(); };
    while (!(goOn = *flag) && seen()) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    ShowGiftBoxIdle();
    while (GiftBusy(false)) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    co_await engine::WaitForSeconds{0.9f};
    if (!self) co_return;
    while (m_onceMorePackGo) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
}

// ---- the day's gold chests ---------------------------------------------------------------------

engine::Routine MapsManager::coGoldChestJoker() {
    engine::Ref<MapsManager> self(this);
    const std::array<int, 3> c = M_GameData::GoldChestLevels();
    // The list must hold at least one level, since its front is read without a test.
    const std::vector<int> stand = Map_GoldChest::StandLevels(c[0], c[1], c[2]);
    engine::Debug::Log("开始放置金币宝箱！开始：" + std::to_string(stand.front()) +
                       " 跳跃关卡数量：" + std::to_string(stand.size()));
    Map_GiftJoker* j = _giftJoker.get();
    if (!j) co_return;
    engine::Ref<Map_GiftJoker> joker(j);
    // n is the joker's place in the chapter counted from 1, and the walk moves it by the
    // difference between level numbers. A first level at index 4 gives n = 5 on panel 4 / 3 = 1; a
    // step from level 35 to 37 then makes it 7.
    int n = M_GameData::GetBtnIndexFromLevel(stand.front()) + 1;
    const int p = (n - 1) / 3;
    Map_BgCloud* cloud =
        p >= 0 && p < static_cast<int>(panels.size()) && panels[static_cast<std::size_t>(p)]
            ? panels[static_cast<std::size_t>(p)]->GetComponent<Map_BgCloud>()
            : nullptr;
    engine::Transform* anchor =
        cloud ? cloud->btnLevel[static_cast<std::size_t>((n - 1) % 3)].get() : nullptr;
    if (!anchor) {
        engine::Debug::LogError("MapsManager: the chest walk's first level is not on this chapter");
        co_return;
    }
    joker->gameObject().SetActive(true);
    joker->SetSortingOrder((mapSliceCount - (n - 1) / 3) * 5 + 2);
    joker->transform().SetParent(anchor, false);
    joker->transform().localScale = engine::Vector3{1, 1, 1};
    joker->transform().localPosition = engine::Vector3{0, -20, 0};
    joker->Play("RC2", false);
    Sound(M_Functions::M_AudioName::Voice_Haha);
    co_await engine::WaitForSeconds{joker->Length("RC2")};
    if (!self || !joker) co_return;
    const int last = M_GameData::getLastLevel();
    // False when the player's level is on the last slice. With 10 slices, index 10 lies on slice
    // 10 / 3 + 1 = 4 and the map moves along; index 28 lies on slice 10 and it stays put.
    const bool isMapMove = M_GameData::GetBtnIndexFromLevel(last) / 3 + 1 != mapSliceCount;
    const std::vector<int>& counts = Vals::Inst()._LevelCountPerMap;
    const int mapId = M_GameData::GameMapID();
    const int chapterCount = mapId >= 0 && mapId < static_cast<int>(counts.size())
                                 ? counts[static_cast<std::size_t>(mapId)]
                                 : 0;
    auto isChest = [&c](int level) { return std::find(c.begin(), c.end(), level) != c.end(); };
    int k = 1;
    const int count = static_cast<int>(stand.size());
    for (int i = 1; i < count; ++i) {
        const int prev = stand[static_cast<std::size_t>(i - 1)];
        n += stand[static_cast<std::size_t>(i)] - prev;
        // A chest belongs to the level being left, except on the final hop, which asks for a drop
        // whatever that level is.
        const bool drop = isChest(prev) || i == count - 1;
        if (n < chapterCount) {
            // k moves on once the joker has left the k-th chest level behind. With chests 5, 8, 11
            // and stands 5, 6, 8, 9, 11, the hops from 5, 6, 8 and 9 get k = 1, 2, 2, 3, and the
            // hop from 6 drops nothing.
            if (k <= 2 && c[static_cast<std::size_t>(k - 1)] < prev) k += 1;
            co_await JokerJump(n, k, isMapMove, drop);
            if (!self) co_return;
        } else {
            // The walk stops at the chapter's last level and leaves through the door.
            if (k <= 2 && prev >= c[static_cast<std::size_t>(k - 1)]) k += 1;
            // The landing is held to the chapter's last button. The remaining stands and the
            // scroll back to the player's level are left out, as the joker is gone.
            co_await JokerJump(chapterCount, k, isMapMove, drop);
            if (!self) co_return;
            co_await JokerJump_MapEnd(isMapMove);
            co_return;
        }
    }
    if (engine::RectTransform* content = _viewRootTrans.get()) {
        engine::Tweens::Kill(*content);
        engine::Tweens::AnchorPosY(
            *content,
            std::min(0.0f,
                     -1100.0f * static_cast<float>(M_GameData::GetBtnIndexFromLevel(last) / 3)),
            1.0f);
    }
    co_await engine::WaitForSeconds{1.0f};
}

// levelId is the place in the chapter counted from 1, not the overall level number. Chests 1 and 2
// fall before the hop, on the level being left; chest 3 falls after the landing, followed by the
// TC2 clip. A place outside the button list does nothing.
engine::Routine MapsManager::JokerJump(int levelId, int index, bool isMapMove, bool isChestLevel) {
    engine::Ref<MapsManager> self(this);
    Map_GiftJoker* j = _giftJoker.get();
    const int pos = levelId - 1;
    if (!j || pos < 0 || pos >= static_cast<int>(_btnLevelTransList.size())) co_return;
    engine::Ref<Map_GiftJoker> joker(j);
    // Starts the drop clip and returns the seconds to wait, half its length: a 2 s clip holds the
    // walk for 1 s. The chest itself comes from the clip's event through MapsManager_Event.
    auto drop = [this, joker]() -> float {
        Map_GiftJoker* jj = joker.get();
        if (!jj) return 0;
        engine::TrackEntry* e = jj->Play("T_BAOLIWU", false);
        engine::Ref<MapsManager> me(this);
        if (e)
            e->Event.AddListener([me](engine::TrackEntry& t, const engine::SkeletonEvent& ev) {
                if (MapsManager* m = me.get()) m->MapsManager_Event(t, ev);
            });
        return jj->Length("T_BAOLIWU") * 0.5f;
    };
    if (isChestLevel && index <= 2) {
        co_await engine::WaitForSeconds{drop()};
        if (!self || !joker) co_return;
    }
    // The hop proper.
    const float T2 = joker->Length("T2");
    joker->Play("T2", false);
    if (isMapMove)
        if (engine::RectTransform* content = _viewRootTrans.get()) {
            engine::Tweens::Kill(*content);
            // The scroll runs a fifth longer than the hop. Position 7 lies on panel 2, so the
            // content goes to -2200.
            engine::Tweens::AnchorPosY(*content, -1100.0f * static_cast<float>(pos / 3), 1.2f * T2);
        }
    engine::Ref<engine::Transform> landing = _btnLevelTransList[static_cast<std::size_t>(pos)];
    Map_BgCloud* panel =
        landing ? landing->gameObject().GetComponentInParent<Map_BgCloud>(true) : nullptr;
    co_await joker->coJumpToPos(landing, T2, 1.0f,
                                panel ? panel->rCurColor() : engine::Color::white());
    if (!self || !joker) co_return;
    if (engine::Transform* b = landing.get()) {
        // This has to come before the third chest's drop, because MapsManager_Event puts the chest
        // under the joker's current parent.
        joker->transform().SetParent(b, true);
        joker->SetSortingOrder(PanelOrder(panel) + 2);
        joker->transform().localPosition =
            joker->transform().localPosition + engine::Vector3{0, -10, 0};
        joker->wLastStand(panel);
    }
    if (isChestLevel && index == 3) {
        co_await engine::WaitForSeconds{drop()};
        if (!self || !joker) co_return;
        joker->Play("TC2", false);
        co_await engine::WaitForSeconds{joker->Length("TC2")};
    }
}

void MapsManager::MapsManager_Event(engine::TrackEntry&, const engine::SkeletonEvent& ev) {
    if (ev.name != "baoliwu") return; // "TIAO" and the rest do nothing
    Common_Expand::delayCall(
        this, [] { Sound(M_Functions::M_AudioName::JokerDropChest); }, 0.3f);
    Map_GiftJoker* j = _giftJoker.get();
    engine::Transform* parent = j ? j->transform().parent() : nullptr;
    if (!_goldChest || !parent) return;
    engine::GameObject& go = engine::Instantiate(*_goldChest, engine::Vector3{}, engine::Vector3{});
    // One order above the joker, so the chest is drawn in front of it. chestCount then moves on,
    // giving the next chest its own number.
    if (auto* chest = go.GetComponent<Map_GoldChest>())
        chest->InitGoldChest(*parent, j->SortingOrder() + 1, chestCount);
    chestCount += 1;
}
