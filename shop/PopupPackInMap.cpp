/*
 * Takes a gift pack from its pack kind to the granted goods. InitPack gets the list from Goods,
 * fills the hidden slots and starts the entrance animation; its events make reveal show one slot
 * each, and its end brings the Open button. OnButtonClick then grants the list once, or through a
 * video and DoubleGrant twice; both paths call pay to settle payment_ and set hasAwarded, which
 * blocks a second grant. ButtonsOut plays the exit, whose end destroys the pop-up, while the
 * caller's callback runs there or passes to the once-more pop-up. The map icon runs its own
 * animations separately.
 */
#include "shop/PopupPackInMap.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "activities/Activity_Config.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/PopupOnceMore.h"
#include "ui/EventTriggerListener.h"
#include "ui/GameToast.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

using Reward = ActivityReward;
using RT = ActivityRewardType;

// Without a LevelSounds instance the call does nothing, so the pop-up's flow does not depend on
// sound being present.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Null goes in and null comes out, for a missing parent as for a missing child, so lookups can be
// chained: InitPack passes a possibly null "Background_Level" straight on to find the buttons.
engine::GameObject* Child(engine::GameObject* go, const char* name) {
    engine::Transform* t = go ? go->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void Add(std::vector<Reward>& out, const std::vector<Reward>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Picture tints of the goods by type (the art is editor data).
const engine::Color kToolColors[10] = {{1, 0.82f, 0.2f, 1},      {0.95f, 0.45f, 0.7f, 1},
                                       {0.95f, 0.35f, 0.25f, 1}, {0.5f, 0.8f, 0.95f, 1},
                                       {0.95f, 0.25f, 0.35f, 1}, {1, 0.4f, 0.5f, 1},
                                       {0.6f, 0.9f, 0.5f, 1},    {0.6f, 0.6f, 0.95f, 1},
                                       {0.9f, 0.6f, 0.95f, 1},   {0.7f, 0.95f, 0.95f, 1}};
// The index is the numeric ActivityRewardType, as in kToolColors. Sprite names are built from it,
// so index 0 gives "PackInMap_Gold", and m_tools keeps the same order. A change to the enum's
// order must be made in both tables too, or goods show another type's picture.
const char* const kToolNames[10] = {"Gold",        "Lollipop",  "Rocket",     "FlyingSaucer",
                                    "Heart",       "FreeHeart", "PreItemCol", "PreItemCross",
                                    "PreItemFive", "Step"};

// Types without a text key return null, which reveal turns into an empty name. The keys do not all
// follow the enum's names: Rocket, for one, reads the Firework text.
const char* NameKey(RT type) {
    switch (type) {
    case RT::Gold:
        return "PackInMap.Golds";
    case RT::Lollipop:
        return "PackInMap.Lollipop";
    case RT::Rocket:
        return "PackInMap.Firework";
    case RT::FlyingSaucer:
        return "PackInMap.Flying_Saucer";
    case RT::Heart:
        return "PackInMap.Heart";
    case RT::FreeHeart:
        return "PackInMap.Unlimited_Life";
    default:
        return nullptr;
    }
}

} // namespace

void PopupPackInMap::RegisterTemplate() {
    // The once-more template has to exist before this one is built, because the builder below
    // looks it up with FindTemplate and stores the pointer. With a null pointer there,
    // openOnceMore runs the callback directly instead of offering the goods again.
    if (!engine::Resources::FindTemplate(PopupOnceMore::TemplatePath))
        PopupOnceMore::RegisterTemplate();
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        auto& p = root.AddComponent<PopupPackInMap>();
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& inner = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 100},
                                                         {900, 900}, engine::Color{0, 0, 0, 0});
        engine::GameObject& anim = engine::GameObject::Create("Anim", &inner.transform());
        anim.AddComponent<engine::RectTransform>().sizeDelta = {700, 600};
        auto& sk = anim.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(SkeletonPath);
        sk.skeleton().color = engine::Color{0.95f, 0.55f, 0.3f, 1};
        sk.raycastTarget = false;
        p.m_Anim = &sk;
        // Three slots sit side by side: x = -280 + 280 * i gives -280, 0 and 280. They start
        // inactive and are kept in _treasureList in this order, which the indexes in _giftInPack
        // and reveal rely on.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& slot =
                WidgetKit::MakePanel(inner.transform(), "Treasure" + std::to_string(i),
                                     {-280.0f + 280.0f * static_cast<float>(i), 150}, {240, 300},
                                     engine::Color{1, 0.95f, 0.85f, 1});
            // The group lets reveal fade the slot in and ButtonsOut fade it out as a whole, with
            // its picture and texts.
            slot.AddComponent<engine::CanvasGroup>();
            WidgetKit::MakePanel(slot.transform(), "Image", {0, 40}, {140, 140},
                                 engine::Color{1, 1, 1, 1});
            // The count written at set-up; the reveal shows it again in "Text_Count", so this one
            // stays out of sight.
            WidgetKit::MakeText(slot.transform(), "Text", "", {0, -40}, {220, 50}, 36,
                                engine::Color{0.3f, 0.15f, 0.1f, 1})
                .gameObject()
                .SetActive(false);
            WidgetKit::MakeText(slot.transform(), "Text_Count", "", {0, -80}, {220, 50}, 40,
                                engine::Color{0.3f, 0.15f, 0.1f, 1});
            WidgetKit::MakeText(slot.transform(), "Text_Name", "", {0, -125}, {220, 40}, 30,
                                engine::Color{0.3f, 0.15f, 0.1f, 1});
            slot.SetActive(false);
            p._treasureList.push_back(&slot);
        }
        engine::GameObject& bg =
            WidgetKit::MakePanel(inner.transform(), "Background_Level", {0, -300}, {900, 500},
                                 engine::Color{0, 0, 0, 0});
        // The buttons' clicks are wired by InitPack.
        engine::GameObject& open = WidgetKit::MakePanel(
            bg.transform(), "Open", {-200, 60}, {400, 180}, engine::Color{0.35f, 0.75f, 0.3f, 1});
        WidgetKit::MakeText(open.transform(), "Text", "Open", {0, 0}, {400, 180}, 60);
        // Open stays hidden until the entrance has ended, so the goods are shown before they can
        // be taken by it.
        open.SetActive(false);
        engine::GameObject& ads = WidgetKit::MakePanel(bg.transform(), "Ads", {0, -180}, {500, 160},
                                                       engine::Color{0.3f, 0.5f, 0.9f, 1});
        WidgetKit::MakeText(ads.transform(), "Text", "Video x2", {0, 0}, {500, 160}, 56);
        for (int t = 0; t < 10; ++t)
            p.m_tools.push_back(
                engine::Sprite::Create(std::string("PackInMap_") + kToolNames[t], {140, 140}));
        // The sprite's 793 x 286 matches the size that state_End gives the Open button when it
        // swaps this picture in.
        p.m_ButtonSpr = engine::Sprite::Create("PackInMap_OpenVideo", {793, 286});
        p.VideoNotReady = engine::Resources::FindTemplate(::VideoNotReady::TemplatePath);
        p._onceMorePack = engine::Resources::FindTemplate(PopupOnceMore::TemplatePath);
    });
}

// Unlimited lives are counted in minutes and shown in hours; %g drops trailing zeros, so 90
// becomes "x1.5" and 60 becomes "x1". Other goods show their plain number.
std::string PopupPackInMap::CountText(const ActivityReward& good) {
    if (good.type != RT::FreeHeart) return "x" + std::to_string(good.number);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(good.number) / 60.0);
    return std::string("x") + buf;
}

// Both outputs are reset first, so a kind that sets neither reports no chest and nothing to pay.
// The result can be empty, for instance when a count is below its first threshold; InitPack logs
// that and a later click on Open closes the pack without a grant. Some kinds also report an
// analytics event here, so calling this twice for one pack reports it twice.
std::vector<ActivityReward> PopupPackInMap::Goods(PackType type, bool& isGoldChest,
                                                  PackPayment& payment) {
    Activity_Config& config = Activity_Config::Inst();
    const auto Rewards = [&config](ActivityName name, int step) {
        return config.GetRewards(name, step);
    };
    const Vals& v = Vals::Inst();
    const int last = M_GameData::getLastLevel();
    const std::string activity = M_Functions::Event_Count_Activity;
    std::vector<Reward> out;
    isGoldChest = false;
    payment = {};
    switch (type) {
    case PackType::Default:
        if (last == v._giftStartLevel) {
            out.push_back({RT::Gold, 100});
        } else if (last == v._giftGoldLevel) {
            out.push_back({RT::Gold, 50});
            out.push_back({RT::Lollipop, 1});
        } else {
            // Levels other than the two gift levels are treated as chests. The position of the
            // level among the chest levels picks the gold: a match with the second one gives 150.
            // Without a match the list stays empty.
            isGoldChest = true;
            const std::array<int, 3> chests = M_GameData::GoldChestLevels();
            const int gold[3] = {100, 150, 300};
            for (int k = 0; k < 3; ++k) {
                if (chests[static_cast<std::size_t>(k)] != last) continue;
                out.push_back({RT::Gold, gold[k]});
                // The third chest also completes the Joker activity. The finished mark is tested
                // before the stamp is added and set right after, so making this pack again adds no
                // second stamp.
                if (k == 2) {
                    if (!M_GameData::IsActivityHaveFinished(ActivityName::Joker)) {
                        M_GameData::AddActivityStamp();
                        M_GameData::SetActivityFinished(ActivityName::Joker);
                    }
                    Aux_PlatformAndroid::GAEvent(activity + EnumName(ActivityName::Joker) +
                                                 ":Complete");
                }
                break;
            }
        }
        break;
    case PackType::DeliciousCandy: {
        // The stage is read here but not raised. payment carries the raise to pay, so a pack that
        // is opened and left ungranted offers the same stage next time.
        const int stage = M_GameData::DeliciousCandyLevel();
        Aux_PlatformAndroid::GAEvent(activity + EnumName(ActivityName::DeliciousCandy) +
                                     ":RewardLevel" + std::to_string(stage));
        Add(out, Rewards(ActivityName::DeliciousCandy, stage));
        payment.raiseDeliciousCandy = true;
        break;
    }
    case PackType::LuckyEggs:
        Aux_PlatformAndroid::GAEvent(activity + EnumName(ActivityName::LuckyEggs) +
                                     ":RewardGiftChest");
        Add(out, Rewards(ActivityName::LuckyEggs, 10));
        break;
    case PackType::CandyBoom:
        // The step is one below the saved level: at level 3 the reward of step 2 is fetched.
        Add(out, Rewards(ActivityName::CandyBoom, M_GameData::CandyBoomLevel() - 1));
        break;
    case PackType::Ice:
    case PackType::Pearl:
    case PackType::Richman: {
        // These three kinds share one path: the saved activity index picks the entry in the Solo
        // group, and packType itself plays no part in the choice. An index outside the group gives
        // no goods.
        const auto& solo = config.GetActivityGroup(ActivityGroupType::Solo);
        const int i = M_GameData::GetActivityIndex();
        if (i >= 0 && i < static_cast<int>(solo.size()))
            Add(out, Rewards(solo[static_cast<std::size_t>(i)].activityInfo.name,
                             M_GameData::GetActivityNextRewardIndex()));
        break;
    }
    case PackType::TotalWin: {
        const int lv = M_GameData::GetActivityEnergyTotalWinCurLv();
        // Levels 2 to 7 give tier 0, 8 to 19 give tier 1, and 20 or more give tier 2; below 2
        // there is no reward. The tests run from the highest down, so level 20 is not caught by
        // the lower limits.
        const int tier = lv >= 20 ? 2 : lv >= 8 ? 1 : lv >= 2 ? 0 : -1;
        if (tier >= 0) {
            const std::vector<Reward> r = Rewards(ActivityName::TotalWin, tier);
            // The configured type is not used: the first reward's number is always handed out as
            // unlimited lives, and further rewards of the tier are left out.
            if (!r.empty()) out.push_back({RT::FreeHeart, r.front().number});
        }
        break;
    }
    case PackType::ChallengeUnFull:
        Add(out, Rewards(ActivityName::ChallengeUnFullLevel, 0));
        break;
    case PackType::WateringTree:
        Add(out, Rewards(ActivityName::Watering, 0));
        break;
    case PackType::Fertilizer: {
        // Goods of one type are summed over all completed lines, so that they share a slot. Two
        // lines that each give 50 gold become one entry of 100.
        std::vector<Reward> sums;
        for (int r = 0; r < static_cast<int>(M_GameData::m_kRewardCombination.size()); ++r) {
            // A mark of 1 means the line was already paid. An unpaid line counts when every flower
            // in it has at least 3 fertilizers; a single flower with 2 is enough to hold it back.
            if (M_GameData::GetFlowersCombinationReward(r + 1) == 1) continue;
            const auto& line = M_GameData::m_kRewardCombination[static_cast<std::size_t>(r)];
            if (!std::all_of(line.begin(), line.end(),
                             [](int f) { return M_GameData::GetFlowersFertilizerCount(f) > 2; }))
                continue;
            for (const Reward& g : Rewards(ActivityName::Fertilizer, r)) {
                auto it = std::find_if(sums.begin(), sums.end(),
                                       [&](const Reward& s) { return s.type == g.type; });
                if (it == sums.end())
                    sums.push_back(g);
                else
                    it->number += g.number;
            }
            // The line is noted with its zero-based index and marked as paid later by pay, not
            // here, so looking at the goods does not use the line up.
            payment.fertilizerLines.push_back(r);
        }
        out = std::move(sums);
        break;
    }
    case PackType::DoubleSweet: {
        const int launches = M_GameData::DoubleSweetLaunchSkillTime();
        const auto& need = M_GameData::m_NeedSkillTimes;
        // The highest threshold reached picks the group: a count equal to need[1] but below
        // need[2] gives group 1. Below need[0] the group is -1 and the pack has no goods.
        const int group = launches >= need[2]   ? 2
                          : launches >= need[1] ? 1
                          : launches >= need[0] ? 0
                                                : -1;
        if (group >= 0) Add(out, Rewards(ActivityName::DoubleSweet, group));
        break;
    }
    }
    return out;
}

// Call this once on a fresh pop-up, since it adds animation listeners each time. The goods and
// tail must be settled before the animation starts, because its name is built from tail and its
// events index into the goods.
void PopupPackInMap::InitPack(PackType packType, std::function<void()> callBack) {
    _packType = packType;
    _callBack = std::move(callBack);
    isGoldChest = false;
    if (engine::Transform* t = transform().Find("Scaler/Scaler")) m_transform = &t->gameObject();
    for (auto& slot : _treasureList)
        if (engine::GameObject* s = slot.get()) s->SetActive(false);
    _giftInPack = Goods(packType, isGoldChest, payment_);
    // The skeleton has separate animations by number of goods: two goods ask for RC_2, XH_2 and,
    // on closing, TC_2.
    tail = "_" + std::to_string(_giftInPack.size());
    if (_giftInPack.empty())
        engine::Debug::LogError("PopupPackInMap: no goods for the pack " +
                                std::to_string(static_cast<int>(packType)));
    // The shorter of the two lists sets the limit. Goods past the last slot get no picture here
    // but remain in _giftInPack, which is what the grant works from.
    for (std::size_t i = 0; i < _giftInPack.size() && i < _treasureList.size(); ++i) {
        engine::GameObject* slot = _treasureList[i].get();
        if (!slot) continue;
        // The cast to an unsigned type makes one comparison enough: a negative value would turn
        // into a very large one and also fail the size test.
        const std::size_t type = static_cast<std::size_t>(_giftInPack[i].type);
        if (engine::GameObject* img = Child(slot, "Image"))
            if (auto* im = img->GetComponent<engine::Image>(); im && type < m_tools.size())
                im->sprite = m_tools[type];
        if (engine::GameObject* txt = Child(slot, "Text"))
            if (auto* t = txt->GetComponent<engine::Text>())
                t->text = "x" + std::to_string(_giftInPack[i].number);
    }
    engine::GameObject* bg = Child(m_transform.get(), "Background_Level");
    Button_OpenNormal = Child(bg, "Open");
    Button_OpenAds = Child(bg, "Ads");
    // The callbacks hold a Ref and test it, because clicks, delays and animation events can arrive
    // after the pop-up has been destroyed.
    engine::Ref<PopupPackInMap> self(this);
    for (engine::GameObject* b : {Button_OpenNormal.get(), Button_OpenAds.get()})
        if (b)
            EventTriggerListener::Get(*b).onClick = [self](engine::GameObject& go) {
                if (PopupPackInMap* p = self.get()) p->OnButtonClick(&go);
            };
    Sound(M_Functions::M_AudioName::PopShow);
    Sound(M_Functions::M_AudioName::Secret_Gift);
    engine::SkeletonGraphic* a = m_Anim.get();
    if (!a || !a->valid()) {
        // Without the pack's skeleton the goods show at once and the buttons come.
        for (int i = 0; i < static_cast<int>(_giftInPack.size()); ++i)
            reveal(i);
        Common_Expand::delayCall(
            this,
            [self] {
                if (PopupPackInMap* p = self.get())
                    if (engine::GameObject* b = p->Button_OpenNormal.get()) b->SetActive(true);
            },
            0.0f);
        return;
    }
    try {
        // The entrance plays once and the looping idle is queued behind it on the same track, so
        // no listener has to start the idle. If either call throws, the error is logged and the
        // set-up goes on to the listeners.
        a->state().SetAnimation(0, "RC" + tail, false);
        a->state().AddAnimation(0, "XH" + tail, true, 0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    // End and Complete both lead to state_End, so one animation may reach it twice. What it does
    // for the entrance can be repeated: it shows the same button again with the same position,
    // size and text size.
    a->state().End.AddListener([self](engine::TrackEntry& e) {
        if (PopupPackInMap* p = self.get()) p->state_End(e);
    });
    a->state().Complete.AddListener([self](engine::TrackEntry& e) {
        if (PopupPackInMap* p = self.get()) p->state_End(e);
    });
    a->state().Event.AddListener([self](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
        if (PopupPackInMap* p = self.get()) p->state_Event(e, ev);
    });
}

// The animation decides when each slot appears. An event for a slot that the pack does not fill,
// such as DJRC3 with two goods, is dropped by the range test in reveal.
void PopupPackInMap::state_Event(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == "DJRC1")
        reveal(0);
    else if (e.name == "DJRC2")
        reveal(1);
    else if (e.name == "DJRC3")
        reveal(2);
}

// Shows one slot and writes its final picture, count and name. Indexes outside the goods or the
// slots are ignored, which lets both the animation events and the path without a skeleton call it
// freely.
void PopupPackInMap::reveal(int i) {
    if (i < 0 || i >= static_cast<int>(_giftInPack.size()) ||
        i >= static_cast<int>(_treasureList.size()))
        return;
    engine::GameObject* slot = _treasureList[static_cast<std::size_t>(i)].get();
    if (!slot) return;
    const Reward& good = _giftInPack[static_cast<std::size_t>(i)];
    slot->SetActive(true);
    if (auto* g = slot->GetComponent<engine::CanvasGroup>())
        engine::Tweens::Fade(*g, 0.0f, 0.5f).From().SetLink(*slot);
    const std::size_t type = static_cast<std::size_t>(good.type);
    if (engine::GameObject* img = Child(slot, "Image"))
        if (auto* im = img->GetComponent<engine::Image>()) {
            if (type < m_tools.size()) im->sprite = m_tools[type];
            if (type < 10) im->color = kToolColors[type];
            // The sprite has to be set before this, as the native size is taken from it. Hearts
            // are then enlarged by scale: 140 units become 252.
            im->SetNativeSize();
            const float s = good.type == RT::Heart ? 1.8f : 1.0f;
            img->transform().localScale = engine::Vector3{s, s, 1};
        }
    if (engine::GameObject* c = Child(slot, "Text_Count"))
        if (auto* t = c->GetComponent<engine::Text>()) t->text = CountText(good);
    if (engine::GameObject* n = Child(slot, "Text_Name"))
        if (auto* t = n->GetComponent<engine::Text>()) {
            const char* key = NameKey(good.type);
            t->text = key ? LanguageUtil::instance().GetUI(key) : std::string();
        }
}

void PopupPackInMap::state_End(engine::TrackEntry& entry) {
    const std::string& name = entry.animationName();
    // Comparing at position 0 tests for a prefix, so RC_1 and RC_3 are both taken as the entrance.
    // The idle matches neither branch, and its repeated Complete events do nothing.
    if (name.rfind("RC", 0) == 0) {
        videoReady =
            Aux_PlatformAndroid::hasAdVideo(true) && !isGoldChest && _packType == PackType::Default;
        // The value is copied for the delayed call, so the button's look follows the state at the
        // end of the entrance even if videoReady is written again meanwhile.
        const bool ready = videoReady;
        engine::Ref<PopupPackInMap> self(this);
        Common_Expand::delayCall(
            this,
            [self, ready] {
                PopupPackInMap* p = self.get();
                engine::GameObject* b = p ? p->Button_OpenNormal.get() : nullptr;
                if (!b) return;
                b->SetActive(true);
                if (b->transform().isRect()) {
                    auto& rt = static_cast<engine::RectTransform&>(b->transform());
                    // Open was built at x = -200; it is centred here and keeps its height on the
                    // panel. Size and font size grow along with it, from 400 x 180 and 60 to 793 x
                    // 286 and 120.
                    rt.SetAnchoredPosition({0, rt.anchoredPosition().y});
                    rt.sizeDelta = {793, 286};
                }
                if (auto* t = b->GetComponentInChildren<engine::Text>()) t->fontSize = 120;
                if (ready)
                    if (auto* im = b->GetComponent<engine::Image>()) im->sprite = p->m_ButtonSpr;
            },
            engine::Random::Range(0.0f, 0.2f));
    } else if (name.rfind("TC", 0) == 0) {
        engine::Destroy(gameObject());
    }
}

// Both grant paths call this after handing out the goods and before setting hasAwarded. Clearing
// payment_ means that a repeated call could not raise the stage or mark the lines again.
void PopupPackInMap::pay() {
    // The saved marks go with the grant, so a pack that leaves unclaimed costs nothing.
    for (int r : payment_.fertilizerLines)
        M_GameData::SetFlowersCombinationReward(r + 1, 1);
    if (payment_.raiseDeliciousCandy)
        M_GameData::DeliciousCandyLevel(M_GameData::DeliciousCandyLevel() + 1);
    payment_ = {};
    M_GameData::GiftLevel(M_GameData::getLastLevel());
    if (onGranted) onGranted(_giftInPack);
}

void PopupPackInMap::OnButtonClick(engine::GameObject* button) {
    // Both buttons share one lock name, so a tap on one also holds back the other for a second.
    // isEnd stops clicks once the pack has begun to close.
    if (!button || Common_Expand::isTimeLock("PopupPackInMapButton", 1.0f) || isEnd) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    if (button == Button_OpenNormal.get()) {
        if (hasAwarded) return;
        if (_giftInPack.empty()) {
            closeEmpty();
            return;
        }
        M_GameData::GetGiftInPackReward(_giftInPack, _packType, isGoldChest);
        pay();
        hasAwarded = isEnd = true;
        // The callback is held back here, because openOnceMore still needs to pass it on. That
        // runs after 0.8 s, ahead of the 1 s after which ButtonsOut removes a pop-up that has no
        // exit animation.
        ButtonsOut(false);
        engine::Ref<PopupPackInMap> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                if (PopupPackInMap* p = self.get()) p->openOnceMore();
            },
            0.8f);
        return;
    }
    if (button != Button_OpenAds.get()) return;
    if (!Aux_PlatformAndroid::hasAdVideo(true)) {
        // The no-video notice stands in for the video.
        Aux_PlatformAndroid::ShowNoAdsTip(false);
        return;
    }
    if (Aux_PlatformAndroid::hasAdVideo(false) || M_Functions::IsTestMod()) {
        Sound(M_Functions::M_AudioName::GetItemReward);
        if (Common_Expand::isTimeLock("ads", Vals::Inst()._adsVideoAwardDelay)) return;
        engine::Ref<PopupPackInMap> self(this);
        // Two callbacks can lead to the grant: outside iOS a delayed one from the moment the video
        // is shown, and one from its end. Whichever comes first pays, and hasAwarded makes
        // DoubleGrant return at once for the other.
        auto shown = [self] {
            PopupPackInMap* p = self.get();
            if (!p || Aux_PlatformAndroid::Is4Ios) return;
            Common_Expand::delayCall(
                p,
                [self] {
                    if (PopupPackInMap* q = self.get()) q->DoubleGrant();
                },
                Vals::Inst()._adsVideoAwardDelay);
        };
        auto end = [self] {
            if (PopupPackInMap* p = self.get()) p->DoubleGrant();
        };
        Aux_PlatformAndroid::showAdVideo(M_Functions::Event_Count_AdsShow_Video_JokerPack, shown,
                                         end, nullptr);
    } else if (VideoNotReady) {
        engine::Instantiate(*VideoNotReady, engine::Vector3{}, engine::Vector3{});
    }
}

void PopupPackInMap::DoubleGrant() {
    if (hasAwarded) return;
    if (_giftInPack.empty()) {
        closeEmpty();
        return;
    }
    // The condition groups as (not Default, or a chest) ? 7 : 6, so 6 is left for a plain Default
    // pack.
    const int source = _packType != PackType::Default || isGoldChest ? 7 : 6;
    for (const Reward& g : _giftInPack) {
        switch (g.type) {
        case RT::Gold:
            // When the hook returns false, the gold is added to the player directly, so exactly
            // one of the two routes is taken. 50 gold arrives as 100 either way.
            if (!GameHooks::Map().AddGoldFly(2 * g.number, ResourceItemType::JokerGift, source))
                M_GameData::AddPlayerGold(2 * g.number, ResourceItemType::JokerGift);
            break;
        case RT::Lollipop:
            M_GameData::AddTool(M_Tool_Type::Hammer, 2 * g.number, ResourceItemType::JokerGift);
            break;
        case RT::Rocket:
            M_GameData::AddTool(M_Tool_Type::FlyBroom, 2 * g.number, ResourceItemType::JokerGift);
            break;
        case RT::FlyingSaucer:
            M_GameData::AddTool(M_Tool_Type::MagicCap, 2 * g.number, ResourceItemType::JokerGift);
            break;
        case RT::Heart:
            for (int i = 0; i < 2 * g.number; ++i)
                M_GameData::AddHeart();
            break;
        case RT::FreeHeart:
            // Minutes are turned into seconds and doubled: 30 gives 2 * 1800 = 3600. A number of 1
            // or less is read as a full hour, which gives 7200.
            M_GameData::SetUnlimitedLivesTimeStamp(2 * (g.number > 1 ? g.number * 60 : 3600),
                                                   ResourceItemType::JokerGift);
            break;
        default:
            break;
        }
    }
    pay();
    hasAwarded = isEnd = true;
    engine::Ref<PopupPackInMap> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            // There is no once-more offer after a doubled grant, so the callback runs with the
            // exit itself.
            if (PopupPackInMap* p = self.get()) p->ButtonsOut(true);
        },
        0.2f);
}

void PopupPackInMap::closeEmpty() {
    // Nothing to grant: the pack closes without a grant, so the box's caller does not wait on it.
    engine::Debug::LogError("no pop pack!");
    isEnd = true;
    ButtonsOut(true);
}

void PopupPackInMap::openOnceMore() {
    if (!_onceMorePack) {
        // No once-more pop-up to hand the continuation to: it runs now.
        if (_callBack) _callBack();
        return;
    }
    engine::GameObject& go =
        engine::Instantiate(*_onceMorePack, engine::Vector3{}, engine::Vector3{});
    // Listeners get the new object before InitPack fills it, so they can prepare it but cannot yet
    // rely on its goods.
    ShopSignals::onceMoreMade().Invoke(go);
    if (auto* once = go.GetComponent<PopupOnceMore>())
        once->InitPack(_packType, isGoldChest, &_giftInPack, _callBack);
    // The once-more pop-up now has the continuation; clearing it here keeps a later
    // ButtonsOut(true) from running it a second time.
    _callBack = nullptr;
}

// Starts the exit and fades the buttons and slots over half a second. With withCallback the
// continuation runs at once, without waiting for the exit to finish; without it, _callBack stays
// in place for openOnceMore.
void PopupPackInMap::ButtonsOut(bool withCallback) {
    Sound(M_Functions::M_AudioName::PopEnd);
    engine::SkeletonGraphic* a = m_Anim.get();
    bool playing = false;
    if (a && a->valid()) {
        try {
            a->state().SetAnimation(0, "TC" + tail, false);
            playing = true;
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    for (engine::GameObject* b : {Button_OpenNormal.get(), Button_OpenAds.get()}) {
        if (!b) continue;
        auto* g = b->GetComponent<engine::CanvasGroup>();
        // The buttons are built without a CanvasGroup, so it is added when the first fade needs
        // it.
        if (!g) g = &b->AddComponent<engine::CanvasGroup>();
        engine::Tweens::Fade(*g, 0.0f, 0.5f).SetLink(*b);
    }
    for (auto& slot : _treasureList)
        if (engine::GameObject* s = slot.get())
            if (auto* g = s->GetComponent<engine::CanvasGroup>())
                engine::Tweens::Fade(*g, 0.0f, 0.5f).SetLink(*s);
    if (withCallback && _callBack) {
        // The member is emptied before the call, so a callback that leads back to this pop-up
        // finds nothing left to run.
        auto cb = _callBack;
        _callBack = nullptr;
        cb();
    }
    // Without the close animation the pop-up goes once the once-more pop-up has had its turn.
    if (!playing) engine::Destroy(gameObject(), 1.0f);
}

void PopupPackInMap::AdsComplete() {
    if (engine::GameObject* b = Button_OpenNormal.get()) b->SetActive(false);
    if (engine::GameObject* b = Button_OpenAds.get()) b->SetActive(false);
    isClaimed = true;
}

// ---- the map's pack icon ------------------------------------------------------------------

void PackInMap::Start() {
    if (!m_Animation) m_Animation = GetComponentInChildren<engine::SkeletonGraphic>(true);
    engine::SkeletonGraphic* a = m_Animation.get();
    if (!a) return;
    engine::Ref<PackInMap> self(this);
    // The listener drives the icon from one animation to the next. The idle's own Complete events
    // match neither name and are ignored. When the exit completes, the holder above the icon is
    // destroyed, or the icon itself if it has no parent.
    a->state().Complete.AddListener([self](engine::TrackEntry& e) {
        PackInMap* p = self.get();
        if (!p) return;
        engine::SkeletonGraphic* an = p->m_Animation.get();
        if (e.animationName() == "pack_RC" && an) {
            try {
                // The idle loops on track 1 and the exit uses track 2. In Spine higher tracks are
                // applied over lower ones, so the exit shows without the idle being stopped first.
                an->state().SetAnimation(1, "pack_XH", true);
            } catch (const std::exception& ex) {
                engine::Debug::LogError(ex.what());
            }
        } else if (e.animationName() == "pack_TC") {
            engine::Transform* parent = p->transform().parent();
            engine::Destroy(parent ? parent->gameObject() : p->gameObject());
        }
    });
}

void PackInMap::ClosePack() {
    StartCoroutine(coClose());
}

engine::Routine PackInMap::coClose() {
    co_await engine::WaitForSeconds{0.4f};
    // The skeleton is looked up after the wait, since it may have gone in those 0.4 s. Without a
    // usable one no pack_TC can complete, so the object is destroyed here instead of by the
    // listener in Start.
    engine::SkeletonGraphic* a = m_Animation.get();
    if (!a || !a->valid()) {
        engine::Transform* parent = transform().parent();
        engine::Destroy(parent ? parent->gameObject() : gameObject());
        co_return;
    }
    try {
        a->state().SetAnimation(2, "pack_TC", false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}
