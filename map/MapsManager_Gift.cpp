// The map's gift box: shown whenever a reward is handed out on the map, it waits for a tap,
// opens with an animation whose event brings up the gift pack, and hides when it has opened.
#include <functional>
#include <string>
#include <vector>

#include "activities/ActivityManage.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "map/Map_GiftJoker.h"
#include "map/Map_GoldChest.h"
#include "map/MapsManager.h"
#include "shop/PopupPackInMap.h"
#include "ui/EventTriggerListener.h"

namespace {
// A claimed pack calls the hub back (the hub lives as long as the map scene).
std::function<void()> HubCall(void (ActivityManage::*fn)()) {
    // Keeps only the member pointer and looks the hub up when the pack calls, so a pack that
    // outlives the hub does nothing instead of reaching a dead object.
    return [fn] {
        if (ActivityManage* hub = ActivityManage::instance()) (hub->*fn)();
    };
}
} // namespace

namespace {

// Marks a prize taken as the pack grants its goods (once, by Open or the video).
void OnPackGranted(const engine::Ref<engine::GameObject>& pack, std::function<void()> mark) {
    // Does nothing if no pack was opened. Otherwise it sets the pack's onGranted, replacing a
    // handler set before; the granted rewards themselves are not looked at.
    if (engine::GameObject* go = pack.get())
        if (auto* p = go->GetComponent<PopupPackInMap>())
            p->onGranted = [mark = std::move(mark)](const std::vector<ActivityReward>&) { mark(); };
}

constexpr const char* kGiftBoxSkeleton = "LevelRes/Skeletons/GiftBox";

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Looks 0 and 1 use the bare animation names, later looks add their number.
std::string Look(const char* name, int look) {
    // Look("TC", 1) gives "TC" and Look("TC", 2) gives "TC2". State_Complete relies on the number
    // coming last, as it tests only the prefix.
    return look >= 2 ? name + std::to_string(look) : std::string(name);
}

} // namespace

// Must run before any reward is handed out: it fills in the pack template, the box and the joker
// that the other methods here read. Both objects are built hidden.
void MapsManager::BuildRewardObjects(MapsManager& map, engine::GameObject& canvas) {
    // Registers the pack template only if it is not there yet, so building the map again does not
    // register it twice.
    if (!engine::Resources::FindTemplate(PopupPackInMap::TemplatePath))
        PopupPackInMap::RegisterTemplate();
    map._packInMap = engine::Resources::FindTemplate(PopupPackInMap::TemplatePath);
    map._goldChest = engine::Resources::FindTemplate(Map_GoldChest::TemplatePath);
    map._jumpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The box, above the map and below the pop-ups; the box itself takes the tap.
    engine::GameObject& box = engine::GameObject::Create("GiftBox", &canvas.transform());
    auto& rt = box.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {420, 420};
    rt.SetAnchoredPosition({0, -80});
    // A canvas of its own with overridden sorting lets the box be placed at 200 whatever its
    // position among its siblings.
    auto& boxCanvas = box.AddComponent<engine::Canvas>();
    boxCanvas.overrideSorting = true;
    boxCanvas.sortingOrder = 200;
    auto& sk = box.AddComponent<engine::SkeletonGraphic>();
    sk.skeletonData = engine::SkeletonData::Load(kGiftBoxSkeleton);
    sk.skeleton().color = engine::Color{0.95f, 0.4f, 0.55f, 1};
    map._giftBoxAnim = &sk;
    // The listener holds a reference it checks on each tap, not the bare map, so a tap after the
    // map is gone has no effect.
    engine::Ref<MapsManager> self(&map);
    EventTriggerListener::Get(box).onClick = [self](engine::GameObject&) {
        if (MapsManager* m = self.get()) m->ClickToOpenGift();
    };
    // The box's active state is more than looks: GiftBusy reads it as a gift in progress, and
    // ClickToOpenGift ignores taps without it.
    box.SetActive(false);

    // The joker, placed on level buttons as it walks.
    engine::GameObject& joker = engine::GameObject::Create("GiftJoker", &canvas.transform());
    joker.AddComponent<engine::RectTransform>().sizeDelta = {150, 190};
    auto& jc = joker.AddComponent<engine::Canvas>();
    auto& jsk = joker.AddComponent<engine::SkeletonGraphic>();
    jsk.skeletonData = engine::SkeletonData::Load(Map_GiftJoker::SkeletonPath);
    jsk.skeleton().color = engine::Color{1, 1, 1, 1};
    // Lets taps pass through the joker to the level button it stands on.
    jsk.raycastTarget = false;
    auto& gj = joker.AddComponent<Map_GiftJoker>();
    gj._ani = &jsk;
    gj._render = &jc;
    // Evaluated from the left in whole numbers: 1000 levels in segments of 50 give 20 * 2 + 4 =
    // 44. The segment length must not be 0.
    gj.SetSortingOrder(Vals::Inst()._totalLevelCount / _cloudSegLen * 2 + 4);
    joker.SetActive(false);
    map._giftJoker = &gj;
}

// Creates a new pack and hands the callback on to it. Without a template the callback runs at once
// and null is returned, so whoever waits for the pack to finish is not left hanging.
engine::GameObject* MapsManager::openPackInMap(PackType type, std::function<void()> callback) {
    if (!_packInMap) {
        engine::Debug::LogError("MapsManager: no gift pack template");
        if (callback) callback();
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(*_packInMap, engine::Vector3{}, engine::Vector3{});
    if (auto* p = go.GetComponent<PopupPackInMap>()) p->InitPack(type, std::move(callback));
    return &go;
}

// Joins the stages of a gift into one answer: the visible box, then the pack, then, if asked for,
// the once-more offer. The first two overlap, because the pack appears on an animation event while
// the box hides only when that animation completes.
bool MapsManager::GiftBusy(bool onceMore) const {
    const engine::SkeletonGraphic* box = _giftBoxAnim.get();
    if (box && box->gameObject().activeSelf()) return true;
    if (m_packGo) return true;
    return onceMore && bIsInAdsPackGift;
}

// Can be called again for a box that is already set up. The completion listener is added once,
// with id 0 meaning not yet added, and each handler is added at most once.
void MapsManager::subscribeBox(BoxHandler handler) {
    engine::SkeletonGraphic* box = _giftBoxAnim.get();
    if (!box) return;
    engine::Ref<MapsManager> self(this);
    if (boxCompleteId_ == 0)
        boxCompleteId_ = box->state().Complete.AddListener([self](engine::TrackEntry& e) {
            if (MapsManager* m = self.get()) m->State_Complete(e);
        });
    // Without this check a box shown twice before its pack closes, say by ShowGiftBoxIdle and then
    // OpenGoldChest, would run State_Event twice and bring up two packs.
    for (const auto& [h, id] : boxEventIds_)
        if (h == handler) return;
    const int id = box->state().Event.AddListener(
        [self, handler](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
            if (MapsManager* m = self.get()) (m->*handler)(e, ev);
        });
    boxEventIds_.emplace_back(handler, id);
}

// Opens the pack and, in the pack's callback, takes the handler off the box again. A handler left
// behind would also fire on the next gift's event and open a pack of the wrong kind.
void MapsManager::boxEvent(BoxHandler handler, PackType kind, std::function<void()> after) {
    engine::Ref<MapsManager> self(this);
    m_packGo = openPackInMap(kind, [self, handler, after] {
        if (MapsManager* m = self.get()) {
            for (auto it = m->boxEventIds_.begin(); it != m->boxEventIds_.end(); ++it)
                if (it->first == handler) {
                    if (engine::SkeletonGraphic* box = m->_giftBoxAnim.get())
                        box->state().Event.RemoveListener(it->second);
                    // Erasing invalidates the iterator, so the loop must be left right after it.
                    m->boxEventIds_.erase(it);
                    break;
                }
        }
        // Outside the map check on purpose: the hub still hears of the reward if the map has gone
        // in the meantime.
        if (after) after();
    });
}

// The shared course of all box rewards: show the box in the look given by index, listen with the
// handler for the event, then wait until the gift is over. The routine ends only after the pack
// has gone, so a caller can await one reward after another.
engine::Routine MapsManager::openBox(int index, BoxHandler handler, bool waitOnceMore) {
    engine::Ref<MapsManager> self(this);
    giftID = index;
    engine::SkeletonGraphic* box = _giftBoxAnim.get();
    if (!box) {
        engine::Debug::LogError("MapsManager: no gift box");
        co_return;
    }
    box->gameObject().SetActive(true);
    Sound(M_Functions::M_AudioName::Secret_Gift);
    Sound(M_Functions::M_AudioName::End_Start);
    // Subscribed before the animation starts, so no event can be missed.
    subscribeBox(handler);
    try {
        // The entrance plays once and the idle loop is queued behind it, running until a tap
        // replaces it. A missing animation is logged and the wait below still takes place.
        box->state().SetAnimation(0, Look("RC", index), false);
        box->state().AddAnimation(0, Look("XH", index), true, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    for (;;) {
        co_await engine::NextFrame{};
        // The map may have been destroyed during the wait, so this test comes before GiftBusy
        // touches its members.
        if (!self) co_return;
        if (!GiftBusy(waitOnceMore)) break;
    }
}

// Shows the box without waiting for it. It uses the look left in giftID by the last reward, and
// its event opens a default pack.
void MapsManager::ShowGiftBoxIdle() {
    engine::SkeletonGraphic* box = _giftBoxAnim.get();
    if (!box) return;
    Sound(M_Functions::M_AudioName::Secret_Gift);
    box->gameObject().SetActive(true);
    subscribeBox(&MapsManager::State_Event);
    try {
        engine::TrackEntry* cur = box->state().GetCurrent(0);
        // With nothing playing, or a single animation already finished, the idle loop starts at
        // once. Otherwise it is queued, so that an entrance still running is not cut off.
        if (!cur || (!cur->loop && cur->IsComplete()))
            box->state().SetAnimation(0, Look("XH", giftID), true);
        else
            box->state().AddAnimation(0, Look("XH", giftID), true, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

// This and the wrappers below differ only in the handler, which decides the pack and the callback;
// index is just the look of the box. With false they end when the pack has gone, without waiting
// for a once-more offer.
engine::Routine MapsManager::OpenActivityIceRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_Ice, false);
}
engine::Routine MapsManager::OpenActivityPearlRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_Pearl, false);
}
engine::Routine MapsManager::OpenActivityRichManRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_RichMan, false);
}
engine::Routine MapsManager::OpenActivityTotalWinRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_TotalWin, false);
}
engine::Routine MapsManager::OpenActivityChallengeUnFullRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_ChallengeUnFull, false);
}
engine::Routine MapsManager::OpenActivityWateringTreeRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_WateringTree, false);
}
engine::Routine MapsManager::OpenActivityFertilizerRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event_Fertilizer, false);
}
engine::Routine MapsManager::OpenDeliciousCandyRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event2, false);
}
// The handler numbers do not follow the order of these methods: State_Event4 belongs to CandyBoom
// and State_Event3 to LuckyEggs.
engine::Routine MapsManager::OpenCandyBoomRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event4, false);
}
engine::Routine MapsManager::OpenLuckyEggsRewards(int index) {
    co_await openBox(index, &MapsManager::State_Event3, false);
}
engine::Routine MapsManager::OpenGoldChest(int index) {
    // A chest's routine also outlasts the once-more pop-up.
    co_await openBox(index, &MapsManager::State_Event, true);
}

// Skips the box and opens the pack directly. Storing it in m_packGo makes GiftBusy report it like
// any other gift.
void MapsManager::OpenActivityDoubleSweetRewards(int index) {
    giftID = index;
    m_packGo = openPackInMap(PackType::DoubleSweet,
                             HubCall(&ActivityManage::ReceivedRewardCallBack_DoubleSweet));
    // The prize counts as taken when the pack grants it, not when the pop-up hears of it: a
    // game closed in between cannot pay it twice. A pack never opened leaves it claimable.
    OnPackGranted(m_packGo, [] { M_GameData::DoubleSweetHaveGetPrize(1); });
}

void MapsManager::ClickToOpenGift() {
    // Drops repeated taps for two seconds; a second one would restart the opening animation and
    // could raise its event again.
    if (Common_Expand::isTimeLock("isClickToOpenGift", 2.0f)) return;
    engine::SkeletonGraphic* box = _giftBoxAnim.get();
    if (!box || !box->gameObject().activeSelf()) return;
    try {
        // Replaces the idle loop. The event in this animation runs the subscribed handler, which
        // opens the pack, and its completion hides the box.
        box->state().SetAnimation(0, Look("TC", giftID), false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

void MapsManager::State_Complete(engine::TrackEntry& e) {
    // Every animation on the box reports here, so the entrance and the idle loop must be sorted
    // out. The prefix test accepts "TC" as well as "TC2".
    if (e.animationName().rfind("TC", 0) != 0) return;
    if (engine::SkeletonGraphic* box = _giftBoxAnim.get()) box->gameObject().SetActive(false);
}

// Each handler passes itself to boxEvent as the key under which it was subscribed. Naming another
// handler there would leave this one on the box. The event's name is not checked, so any event
// from the box opens the pack.
void MapsManager::State_Event(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event, PackType::Default, nullptr);
}
void MapsManager::State_Event2(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event2, PackType::DeliciousCandy, nullptr);
}
void MapsManager::State_Event3(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event3, PackType::LuckyEggs, nullptr);
}
void MapsManager::State_Event4(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event4, PackType::CandyBoom, nullptr);
}
// Ice, Pearl and RichMan share one hub callback; the handlers after them each have their own.
void MapsManager::State_Event_Ice(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_Ice, PackType::Ice,
             HubCall(&ActivityManage::ReceivedRewardCallBack));
}
void MapsManager::State_Event_Pearl(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_Pearl, PackType::Pearl,
             HubCall(&ActivityManage::ReceivedRewardCallBack));
}
void MapsManager::State_Event_RichMan(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_RichMan, PackType::Richman,
             HubCall(&ActivityManage::ReceivedRewardCallBack));
}
void MapsManager::State_Event_TotalWin(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_TotalWin, PackType::TotalWin,
             HubCall(&ActivityManage::ReceivedRewardCallBack_TotalWin));
}
void MapsManager::State_Event_ChallengeUnFull(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_ChallengeUnFull, PackType::ChallengeUnFull,
             HubCall(&ActivityManage::ReceivedRewardCallBack_ChallengeUnFull));
}
void MapsManager::State_Event_WateringTree(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_WateringTree, PackType::WateringTree,
             HubCall(&ActivityManage::ReceivedRewardCallBack_WateringTree));
    // As with DoubleSweet: the fruit-tree prize is taken with the pack's grant.
    OnPackGranted(m_packGo, [] { M_GameData::SetWateringPrize(true); });
}
void MapsManager::State_Event_Fertilizer(engine::TrackEntry&, const engine::SkeletonEvent&) {
    boxEvent(&MapsManager::State_Event_Fertilizer, PackType::Fertilizer,
             HubCall(&ActivityManage::ReceivedRewardCallBack_Fertilizer));
}

// Closes the packs opened under the given ads id and forgets them; entries with other ids stay. An
// entry is removed even if its object is already gone.
void MapsManager::CloseOpenPacks(int adsId) {
    for (auto it = m_openPacks.begin(); it != m_openPacks.end();) {
        if (it->second != adsId) {
            ++it;
            continue;
        }
        if (engine::GameObject* go = it->first.get())
            if (engine::Transform* pack = go->transform().Find("Pack"))
                if (auto* icon = pack->gameObject().GetComponent<PackInMap>()) icon->ClosePack();
        // Takes the iterator erase returns, since the old one is no longer valid. It is also held
        // across ClosePack, so that call must not change m_openPacks itself.
        it = m_openPacks.erase(it);
    }
}
