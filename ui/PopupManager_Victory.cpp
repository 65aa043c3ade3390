// The victory pop-up. Sections: template · first frame (the saves, in their order) ·
// activity records · piggy bank · DoubleSweet stage · stars and the after-stars routine ·
// buttons and the scene load.
#include "ui/PopupManager_Victory.h"

#include <algorithm>
#include <string>

#include "foundation/enums/ActivityName.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/EvaluateAnim.h"
#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "level/UIHandler_Level.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/LoadingManager.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/Victory_ChoiceItem.h"
#include "ui/UIMovement.h"
#include "ui/UiSignals.h"

namespace {

// Without a LevelSounds instance the call does nothing, so callers need no check of their own.
void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

engine::Color Dark() {
    return engine::Color{0.25f, 0.12f, 0.10f, 1};
}

} // namespace

// ---- template ---------------------------------------------------------------------------------

namespace {

// The card background (its bones carry the cards; it lies turned, so the cards' content turns
// back) and three cards on it.
void BuildChoiceCards(PopupManager_Victory& popup, engine::GameObject& choices) {
    UiSignals::shopTemplateWanted().Invoke(popup.Shop);
    engine::GameObject& bgGo = engine::GameObject::Create("ChoiceBg", &choices.transform());
    // The size is given before the quarter turn below: 360 by 840 becomes 840 wide and 360 high on
    // screen, which is the size of the Choices panel that holds it.
    bgGo.AddComponent<engine::RectTransform>().sizeDelta = {360, 840};
    bgGo.transform().localEulerAngles = engine::Vector3{0, 0, 90};
    auto& bg = bgGo.AddComponent<engine::SkeletonAnimation>();
    bg.skeletonData = engine::SkeletonData::Load(PopupManager_Victory::kChoiceBgSkeleton);
    popup._choiceBgAni = &bg;
    popup._productToolLollipopSpr = engine::Sprite::Create("Lollipop", {90, 90});
    popup._productToolRocketSpr = engine::Sprite::Create("Rocket", {90, 90});
    popup._productToolFlyingSaucerSpr = engine::Sprite::Create("FlyingSaucer", {90, 90});
    popup._rewardHeartSpr = engine::Sprite::Create("Heart", {90, 90});
    popup._productGoldSpr = engine::Sprite::Create("Gold", {90, 90});
    popup._productHeartTimeSpr = engine::Sprite::Create("HeartTime", {90, 90});
    const engine::Color paper{1, 0.97f, 0.9f, 1};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& card =
            engine::GameObject::Create("Card" + std::to_string(i + 1), &bgGo.transform());
        card.AddComponent<engine::RectTransform>().sizeDelta = {300, 240};
        auto& follow = card.AddComponent<engine::BoneFollower>();
        follow.skeletonRenderer = &bg;
        auto& item = card.AddComponent<Victory_ChoiceItem>();
        item._boneFollower = &follow;
        item.popup = &popup;
        // The content's sides are the card's swapped, 240 by 300 inside a card of 300 by 240,
        // because the content is turned a quarter against the card. Everything a player reads
        // hangs under this object and not under the card itself.
        engine::GameObject& content =
            WidgetKit::MakePanel(card.transform(), "PosRot", {0, 0}, {240, 300}, paper);
        // The paper takes no taps, which leaves the Buy button as the part of the card meant to be
        // pressed.
        content.GetComponent<engine::Image>()->raycastTarget = false;
        item._posRotGo = &content;
        engine::Transform& c = content.transform();
        // Top1 and Top2 have the same place and size and differ in colour, so while both are
        // active the later one, Top2, covers the other.
        item._top1 = &WidgetKit::MakePanel(c, "Top1", {0, 135}, {240, 30},
                                           engine::Color{0.9f, 0.4f, 0.5f, 1});
        item._top2 = &WidgetKit::MakePanel(c, "Top2", {0, 135}, {240, 30},
                                           engine::Color{0.5f, 0.4f, 0.9f, 1});
        item.discountText =
            &WidgetKit::MakeText(c, "Discount", "", {80, 100}, {90, 40}, 28, Dark());
        item.typeText = &WidgetKit::MakeText(c, "TypeText", "", {-40, 100}, {150, 40}, 30, Dark());
        engine::GameObject& icon =
            WidgetKit::MakePanel(c, "TypeIcon", {0, 30}, {90, 90}, engine::Color{1, 1, 1, 1});
        item.typeIcon = icon.GetComponent<engine::Image>();
        item.typeNum = &WidgetKit::MakeText(c, "TypeNum", "", {60, -10}, {100, 40}, 30, Dark());
        item.doubleBg = &WidgetKit::MakePanel(c, "DoubleBg", {0, 30}, {120, 120},
                                              engine::Color{1, 0.85f, 0.3f, 0.5f});
        // Siblings are drawn in order, and this panel is made after the icon and the texts. Index
        // 0 moves it behind them; left at the end it would tint the icon.
        item.doubleBg->transform().SetSiblingIndex(0);
        item.doubleCollectNum =
            &WidgetKit::MakeText(c, "DoubleCollectNum", "", {0, -30}, {120, 40}, 30, Dark());
        // The click handler holds a Ref and not a plain pointer, so a click that arrives after the
        // card is gone finds null and does nothing.
        engine::Ref<Victory_ChoiceItem> ref(&item);
        engine::Button& buy = WidgetKit::MakeButton(c, "Buy", "", {0, -100}, {200, 70},
                                                    engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                                        if (Victory_ChoiceItem* it = ref.get())
                                                            it->OnButtonClickNew();
                                                    });
        item._btn = &buy;
        item._btnGo = &buy.gameObject();
        item.priceBtn = buy.GetComponent<engine::Image>();
        item.moneyBtnSpr = engine::Sprite::Create("MoneyButton", {200, 70});
        // The gold and the money price share the middle of the button, so only one of them should
        // carry text at a time. Both start empty.
        item.priceGoldNow =
            &WidgetKit::MakeText(buy.transform(), "PriceGold", "", {0, 0}, {200, 60}, 32);
        item.priceMoneyNow =
            &WidgetKit::MakeText(buy.transform(), "PriceMoney", "", {0, 0}, {200, 60}, 32);
        item.moneyBtnBg = &WidgetKit::MakePanel(buy.transform(), "MoneyBg", {-80, 0}, {30, 30},
                                                engine::Color{1, 0.85f, 0.2f, 1});
        item.moneyBtnBg->GetComponent<engine::Image>()->raycastTarget = false;
        item._okGo = &WidgetKit::MakeText(c, "Ok", "OK", {0, -100}, {200, 70}, 40,
                                          engine::Color{0.2f, 0.6f, 0.2f, 1})
                          .gameObject();
        // The OK text has exactly the place and size of the Buy button and stands in for it, so
        // the two are not meant to show together. It starts hidden.
        item._okGo->SetActive(false);
        // Cards start hidden one by one, in addition to the Choices panel around them, so
        // switching that panel on does not by itself show a card.
        card.SetActive(false);
        popup._victory_ChoiceItems[static_cast<std::size_t>(i)] = &item;
    }
}

} // namespace

void PopupManager_Victory::RegisterTemplate() {
    // What the pop-up reads when a won level opens it is read as the level is built: its
    // skeleton files and the clips it moves in by (each once for the program), and the day's
    // tasks it lists.
    engine::SkeletonData::Load(kChoiceBgSkeleton);
    engine::SkeletonData::Load(kDoubleSweetSkeleton);
    UIMovement::ReadClips();
    ZQ_TaskManager::GetInstance().KeepDailyTasks();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 100);
        auto& popup = root.AddComponent<PopupManager_Victory>();
        engine::Ref<PopupManager_Victory> ref(&popup);
        // root / Scaler / (Curtain, Scaler / Background_Level / Stars_lighting / Star1..3)
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        // The curtain hangs under the outer Scaler, the object SaveResult passes to the move-in,
        // so it comes in together with the panel. The inner Scaler of the same name holds only the
        // panel's content.
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        // Tall enough for the offer cards between the stars and Next.
        engine::GameObject& panel = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0},
                                                         {880, 1200}, engine::Color{0, 0, 0, 0});
        engine::GameObject& bg =
            WidgetKit::MakePanel(panel.transform(), "Background_Level", {0, 0}, {880, 1200},
                                 engine::Color{0.96f, 0.90f, 0.80f, 1});
        engine::GameObject& lighting = WidgetKit::MakePanel(
            bg.transform(), "Stars_lighting", {0, 330}, {700, 200}, engine::Color{0, 0, 0, 0});
        for (int i = 0; i < 3; ++i) {
            // The places stand at x = -220, 0 and 220, with the middle one 30 higher: for i = 0,
            // (0 - 1) * 220 = -220.
            engine::GameObject& place =
                WidgetKit::MakePanel(lighting.transform(), "Star" + std::to_string(i + 1),
                                     {(i - 1) * 220.0f, i == 1 ? 30.0f : 0.0f}, {170, 170},
                                     engine::Color{0.55f, 0.50f, 0.45f, 1});
            // SaveResult and LightStar look this child up by the name "Star" under its place, to
            // darken it and to light it. Renaming it here alone would leave the stars lit from the
            // start.
            engine::GameObject& lit = WidgetKit::MakePanel(place.transform(), "Star", {0, 0},
                                                           {150, 150}, engine::Color::white());
            // The pictures of a star place and of the star lit in it.
            place.GetComponent<engine::Image>()->sprite =
                engine::Sprite::Create("Star Empty", {170, 170});
            place.GetComponent<engine::Image>()->color = engine::Color::white();
            lit.GetComponent<engine::Image>()->sprite =
                engine::Sprite::Create("Star Got", {150, 150});
            // The index is the order of lighting: Star1 is entry 0 and is lit first.
            popup.Stars[static_cast<std::size_t>(i)] = &place;
        }
        popup.Text_Level = &WidgetKit::MakeText(bg.transform(), "Text_Level", "", {-40, 500},
                                                {740, 110}, 48, Dark());
        // The handler is empty on purpose at this point: ShowNext puts in the real one when the
        // button appears.
        engine::Button& next =
            WidgetKit::MakeButton(bg.transform(), "Button_Next", "", {0, -390}, {520, 150},
                                  engine::Color{0.25f, 0.70f, 0.30f, 1}, [] {});
        popup._btnNext = &next.gameObject();
        // The label is the child named "Text" that comes with the button. If it is not found,
        // Text_Next stays empty and Awake skips the caption.
        if (engine::Transform* t = next.transform().Find("Text"))
            popup.Text_Next = t->gameObject().GetComponent<engine::Text>();
        // Close and Replay are not hidden as Next is, so a player can leave while the stars are
        // still being lit. The level's results do not suffer, because SaveResult has written them
        // on the first frame.
        WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 530}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (PopupManager_Victory* p = ref.get()) p->ui_btnClose();
                              });
        WidgetKit::MakeButton(bg.transform(), "Button_Replay", "Replay", {0, -530}, {420, 120},
                              engine::Color{0.30f, 0.45f, 0.80f, 1}, [ref] {
                                  if (PopupManager_Victory* p = ref.get()) p->ui_btnReplay();
                              });
        engine::GameObject& choices = WidgetKit::MakePanel(bg.transform(), "Choices", {0, -130},
                                                           {840, 360}, engine::Color{0, 0, 0, 0});
        choices.SetActive(false);
        // The purchases left belong to the cards.
        popup.canBuyText = &WidgetKit::MakeText(choices.transform(), "canBuyText", "", {0, 200},
                                                {600, 70}, 40, Dark());
        popup._choicesGo = &choices;
        BuildChoiceCards(popup, choices);
        engine::GameObject& sweet = engine::GameObject::Create("DoubleSweet", &panel.transform());
        sweet.AddComponent<engine::RectTransform>().sizeDelta = {300, 300};
        engine::GameObject& ani = engine::GameObject::Create("Ani", &sweet.transform());
        ani.AddComponent<engine::RectTransform>().sizeDelta = {300, 300};
        auto& sk = ani.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(kDoubleSweetSkeleton);
        // Both the holder and the skeleton inside it start hidden. DoubleSweetStageShow switches
        // on the holder first and the skeleton later, just before its first animation.
        ani.SetActive(false);
        sweet.SetActive(false);
        popup.m_DoubleSweetGo = &sweet;
        popup.m_DoubleSweetAni = &sk;
        // LightStar applies this offset and scale to the star effect within its place; zero and
        // one leave it centred and at its own size.
        popup._starOffset = engine::Vector3{0, 0, 0};
        popup._starScale = engine::Vector3{1, 1, 1};
    });
}

void PopupManager_Victory::Awake() {
    // The latest pop-up to wake becomes the current one. OnDestroy clears the entry only if it
    // still points to the object being destroyed, so an old pop-up that goes late does not wipe
    // out a newer one.
    _inst = this;
    // The day's tasks, asked for before this level's counters are committed: the first level
    // end of a new day draws them and starts the daily counters again from 0.
    ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
    tasks.GetTasks(ZQ_TaskType::Daily_Normal);
    tasks.GetTasks(ZQ_TaskType::Daily_Hard);
    tasks.GetTasks(ZQ_TaskType::Growth);
    gameObject().ForEachComponentInChildren<engine::Text>(
        true, [](engine::Text& t) { Common_Expand::SetFont(&t); });
    if (engine::Text* t = Text_Next.get())
        t->text = LanguageManager::GetGameText(LanguageText::Level_Next);
    // Next stays hidden until ShowNext, which AfterStars calls once the stars are done and there
    // are no cards to offer.
    if (engine::GameObject* b = _btnNext.get()) b->SetActive(false);
}

void PopupManager_Victory::OnDestroy() {
    if (_inst.get() == this) _inst.reset();
    Aux_PlatformAndroid::showAdBanner(false, false);
}

// ---- first frame ------------------------------------------------------------------------------

void PopupManager_Victory::Start() {
    SaveResult();
}

// Runs from start to end within one frame, with no wait in it; the two routines it starts wait
// before they do anything visible. Later steps read what earlier ones stored: the records need
// _isNewLevel and isStarUpgrade, and the counters need the new stars and the new last level.
// Moving a step changes those results.
void PopupManager_Victory::SaveResult() {
    // 1. The Lily sale's purchases left.
    if (engine::Text* t = canBuyText.get())
        t->text = std::to_string(M_GameData::LilySaleCanBuyCount()) + "/3 Chance";
    // 2. The level and the stars of this play.
    m_level = M_GameData::getMapLevel(false);
    const LevelManager* lm = LevelManager::Instance.get();
    const UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr;
    // Without a level manager or head the play counts as 0 stars: the saved stars stay as they
    // are, no star is lit and the piggy bank gains nothing. The clamp also keeps StarRoutine
    // within the three star places.
    star = head ? std::clamp(head->lightStar, 0, 3) : 0;
    // 3. Stars: only more than before.
    if (M_GameData::getLevelStar(M_GameData::getMapLevel(false)) < star) {
        // This flag tells a better result from a repeat. ActivityRecords needs it for the
        // challenge: a level that already had 3 stars and gets 3 again does not count there.
        isStarUpgrade = true;
        M_GameData::setLevelStar(M_GameData::getMapLevel(false), star);
    }
    // 4. Win streak, before the last level moves on.
    M_GameData::SetWinLevel(m_level);
    // 5. Analytics.
    if (M_GameData::GetIsInActivity())
        Aux_PlatformAndroid::umengLevel(
            m_level % 100000, Aux_PlatformAndroid::eUmengLevelState::Win,
            EnumName(static_cast<ActivityName>(M_GameData::GetActivityIndex())), 0);
    else
        Aux_PlatformAndroid::umengLevel(m_level, Aux_PlatformAndroid::eUmengLevelState::Win,
                                        "Normal", 0);
    // 6. Activity level or normal level.
    if (M_GameData::GetIsInActivity()) {
        // Activities 0 and 1 climb a ladder of levels with reward groups. Activity 2 has no level
        // to raise here; it sets the win flag and leaves a mark in the prefs.
        const int index = M_GameData::GetActivityIndex();
        if (index == 0 || index == 1) {
            const auto& solo = Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Solo);
            const auto at = static_cast<std::size_t>(index);
            const int group = M_GameData::GetActivityNextRewardIndex();
            // The next reward index may be negative or lie past the last group. In both cases no
            // prize is marked, but the activity level still goes up below.
            if (at < solo.size() && group >= 0) {
                const auto& groups = solo[at].activityInfo.rewardGroups;
                if (static_cast<std::size_t>(group) < groups.size() &&
                    M_GameData::GetActivityLevel() ==
                        groups[static_cast<std::size_t>(group)].RewardLevel)
                    M_GameData::SetActivityTakePrize(true);
            }
            // The level is raised only after the comparison with RewardLevel, which is meant for
            // the level just won. With a reward at level 5, winning level 5 marks the prize and
            // then stores 6; raised first, the comparison would see 6 and miss it.
            M_GameData::SetActivityLevel(M_GameData::GetActivityLevel() + 1);
            M_GameData::SetActivityWin(true);
        } else if (index == 2) {
            M_GameData::SetActivityWin(true);
            engine::Prefs::SetInt("CompleteLastLevel_RichMan", 1);
        }
    } else {
        M_GameData::FailTimes(0);
        // Only a win at the front of the player's progress moves it on. With last level 12,
        // winning 12 stores 13 and sets _isNewLevel; winning 8 again changes neither, and so
        // brings no lucky egg.
        if (M_GameData::getMapLevel(false) >= M_GameData::getLastLevel()) {
            M_GameData::setLastLevel(m_level + 1);
            _isNewLevel = true;
            if (M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0) {
                M_GameData::IsLuckyEggReady(true);
                Queue({._addCount = 1,
                       ._zq_FlyItemType = ZQ_FlyItemType::StableActivity,
                       ._isAdd = false});
            }
        }
    }
    // 7. The canvas: star places dark, the level's number.
    for (const auto& place : Stars)
        if (engine::GameObject* p = place.get())
            if (engine::Transform* s = p->transform().Find("Star"))
                s->gameObject().SetActive(false);
    // Numbers up to 10000 are shown whole, and above that only the remainder by 10000: 10000 shows
    // as 10000, 10001 as 1 and 100007 as 7.
    if (engine::Text* t = Text_Level.get())
        t->text = LanguageManager::GetGameText(LanguageText::Goals_Level) + " " +
                  std::to_string(m_level < 10001 ? m_level : m_level % 10000);
    // 8. The move-in, with the banner.
    if (engine::Transform* scaler = transform().Find("Scaler"))
        UIMovement::GetInstance().UI_MoveIn_Popup(&scaler->gameObject(), true);
    // 9. The stars.
    StartCoroutine("StarRoutine", StarRoutine());
    // 10. The level's failure count.
    M_GameData::SetLevelEnd(m_level, false);
    // 11. Task counters of this level, also during the bonus phase.
    ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
    // The star total and the passed levels are set as absolute values, so repeating a level does
    // not count it twice, while PlayTimes grows by 1 with each win. After a first win of level 12
    // the last level is 13, and LevelPass becomes 12.
    tasks.SetData(ZQ_TaskDataType::CollectStar,
                  M_GameData::getTotalStar(M_GameData::getLastLevel()), true);
    tasks.SetData(ZQ_TaskDataType::LevelPass, M_GameData::getLastLevel() - 1, true);
    tasks.AddData(ZQ_TaskDataType::PlayTimes, 1, true);
    // 12. Activity records and double candidates, read from the uncommitted buffer.
    ActivityRecords();
    // 13. Commit.
    tasks.PushData(true);
    // 14. Piggy bank, then the after-stars routine.
    GoldenPig();
    // 15. The level-win event.
    M_GameData::TriggerLevelWinEvent(m_level, star);
}

// The record is copied into a shared object, so callers can pass a temporary.
void PopupManager_Victory::Queue(const AddFlyProcessData& data) {
    // In a block of the engine's pools: the map takes these records over at every level's end.
    ZQ_TaskManager::GetInstance().AddAddFlyProcessData(std::allocate_shared<AddFlyProcessData>(
        engine::detail::PoolAllocator<AddFlyProcessData>(), data));
}

// ---- activity records -------------------------------------------------------------------------

void PopupManager_Victory::ActivityRecords() {
    using T = ZQ_TaskDataType;
    using F = ZQ_FlyItemType;
    // This is a reference to the live buffer, not a copy, so the counts have to be read before
    // SaveResult calls PushData. The fixed positions used below are checked against len first, and
    // a count of 0 gives no record.
    const TaskDataCounts& b = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    const int len = TaskDataCounts::size();
    const int index = M_GameData::GetActivityIndex();
    // The branches exclude one another, so a win gives at most one record from this group, and the
    // activity comes before the energy activities. The level read here has already been raised for
    // activities 0 and 1: a win at level 0 is seen as 1 and passes the check.
    if (M_GameData::GetIsInActivity() && M_GameData::GetActivityLevel() > 0 && index >= 0 &&
        index <= 2) {
        Queue({._addCount = 1, ._zq_FlyItemType = F::OtherActivity});
    } else if (M_GameData::GetIsInActivityEnergy() && M_GameData::GetActivityEnergyIndex() == 1 &&
               M_GameData::GetActivityEnergyOneWinBefLv() <
                   M_GameData::GetActivityEnergyOneWinCurLv()) {
        // The record starts from the level before the win, and is queued only if the win raised
        // it: from 3 to 4 gives a start of 3 and 1 added. With equal levels there is nothing to
        // show.
        Queue({._addCount = 1,
               ._startCount = M_GameData::GetActivityEnergyOneWinBefLv(),
               ._zq_FlyItemType = F::MainActivity});
    } else if (M_GameData::GetIsInActivityEnergy() && M_GameData::GetActivityEnergyIndex() == 2 &&
               M_GameData::GetActivityEnergyTotalWinBefLv() <
                   M_GameData::GetActivityEnergyTotalWinCurLv()) {
        Queue({._addCount = 1,
               ._startCount = M_GameData::GetActivityEnergyTotalWinBefLv(),
               ._zq_FlyItemType = F::MainActivity});
    }
    if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) {
        const std::vector<int> targets = M_GameData::GetDeliciousCandyTargetList();
        const int stage = M_GameData::DeliciousCandyLevel();
        // The stage picks the target from the list, so a stage past the end, or an empty list,
        // gives no record.
        if (stage >= 0 && stage < static_cast<int>(targets.size())) {
            // The counter lies one position after the target's number: a target of 6 is read from
            // b[7]. The same shifted number is used as the record's type.
            const int t = targets[static_cast<std::size_t>(stage)] + 1;
            if (t >= 0 && t < len && b[t] > 0) {
                Queue({._type = static_cast<T>(t),
                       ._addCount = b[t],
                       ._startCount = M_GameData::DeliciousCandyCollectCount(),
                       ._zq_FlyItemType = F::DeliciousCandy,
                       ._isAdd = true});
                // The same amount is also kept as a candidate for doubling, with its icon and
                // type. Only this activity and the multi-item one further down add such
                // candidates, so the other records are never offered from this list.
                _douleCollectDatas.push_back({._iconSpr = _CollectDeliciousCandySpr,
                                              .addCount = b[t],
                                              .isAdd = true,
                                              .zQ_TaskDataType = static_cast<T>(t),
                                              .zq_FlyItemType = F::DeliciousCandy});
            }
        }
    }
    if (M_GameData::GetWateringTimeLeftInSeconds() > 0 && len > 45 && b[45] > 0)
        Queue({._type = T::Collect_Watering,
               ._addCount = b[45],
               ._startCount = M_GameData::GetWateringDropCount(),
               ._zq_FlyItemType = F::WateringTree,
               ._isAdd = true});
    if (M_GameData::GetFertilizerTimeLeftInSeconds() > 0 && len >= 48 && b[47] > 0)
        Queue({._type = T::Collect_Fertilizer,
               ._addCount = b[47],
               ._startCount = M_GameData::GetFertilizerCount(),
               ._zq_FlyItemType = F::Fertilizer,
               ._isAdd = true});
    // The last level has already been moved on when this is read. The first win that passes the
    // check is therefore level 30, which makes the last level 31. Repeated levels never pass,
    // because _isNewLevel stays false.
    if (M_GameData::GetDoubleSweetLeftTimeInSeconds() > 0 && _isNewLevel &&
        M_GameData::getLastLevel() > 30) {
        if (len > 48 && b[48] > 0)
            Queue({._type = T::Collect_Skill,
                   ._addCount = b[48],
                   ._startCount = M_GameData::DoubleSweetLaunchSkillTime(),
                   ._zq_FlyItemType = F::SkillTime,
                   ._isAdd = true});
        // The stage goes up even when no skill was collected; only the record above depends on the
        // count.
        DoubleSweetStageShow();
    }
    if (M_GameData::GetValentineDayTimeLeftInSeconds() > 0 && M_GameData::m_bGotValentineDayHeart) {
        // The flag is cleared as it is used, so one heart gives one record and the next win does
        // not report it again.
        M_GameData::m_bGotValentineDayHeart = false;
        Queue({._addCount = 1,
               ._startCount = M_GameData::GetValentineDayProgress(),
               ._zq_FlyItemType = F::ValentineDay,
               ._isAdd = true});
    }
    if (M_GameData::GetChallengeUnFullTimeLeftInSeconds() > 0 && isStarUpgrade &&
        M_GameData::getLevelStar(m_level) == 3) {
        const int n = M_GameData::GetHasChallengeUnFullCount();
        // A first win never counts here: winning level 40 makes the last level 41, and 40 < 40 is
        // false. Going back to level 39 with the last level at 41 passes, since 39 < 40.
        if (n < M_GameData::m_ChallengeCount &&
            M_GameData::getMapLevel(false) < M_GameData::getLastLevel() - 1) {
            // A count of 0 means a fresh round, so the three slots are emptied before the first is
            // filled.
            if (n == 0)
                for (int slot = 1; slot <= 3; ++slot)
                    M_GameData::SetChallengeUnFullLevel(slot, 0);
            M_GameData::SetHasChallengeUnFullCount(n + 1);
            // Slots are numbered from 1: with n = 1 already done, this level goes into slot 2. It
            // is the level number kept since step 2 of SaveResult.
            M_GameData::SetChallengeUnFullLevel(n + 1, m_level);
            M_GameData::SetCurrentChallengeLevel(m_level);
            Queue({._addCount = 1, ._zq_FlyItemType = F::ChallengeUnFull, ._isAdd = true});
        }
    }
    if (M_GameData::GetCandyBoomTimeLeftInSeconds() > 0 && len >= 45 && b[44] > 0) {
        Queue({._type = T::Collect_Item_Multy,
               ._addCount = b[44],
               ._startCount = M_GameData::CandyBoomTargetCollectCount(),
               ._zq_FlyItemType = F::RandomActivity,
               ._isAdd = true});
        _douleCollectDatas.push_back({._iconSpr = _CollectMultyCandySpr,
                                      .addCount = b[44],
                                      .isAdd = true,
                                      .zQ_TaskDataType = T::Collect_Item_Multy,
                                      .zq_FlyItemType = F::RandomActivity});
    }
}

// ---- piggy bank -------------------------------------------------------------------------------

void PopupManager_Victory::GoldenPig() {
    const Vals& vals = Vals::Inst();
    const int c = M_GameData::GetGoldenPigCoinNum();
    // Only stars beyond those the level had before this play earn coins: 3 now against 1 before
    // gives d = 2. An equal or worse result gives zero or less and is turned away below.
    const int d = star - M_GameData::starNumPreviousOnLevel;
    const int total = vals.goldenPigTotalAmount;
    // The saved amount never goes past the total. With 95 coins, 10 per star, 2 new stars and a
    // total of 100, the sum of 115 is cut to 100.
    const int n = std::min(c + vals.coinNumPerStar * d, total);
    isInGoldPig = false;
    // A bank that is already full is left alone, with neither a save nor a record.
    if (c != total && M_GameData::CanShowGoldenPigBtn() && d > 0 &&
        !M_GameData::IsNewShowGoldenPigBtn(_isNewLevel)) {
        M_GameData::SetGoldenPigCoinNum(n);
        isInGoldPig = true;
        Queue({._type = ZQ_TaskDataType::CollectStar,
               ._addCount = vals.coinNumPerStar * d,
               ._startCount = c,
               ._zq_FlyItemType = ZQ_FlyItemType::GoldPig,
               ._isAdd = true});
    }
    // This stands outside the condition because the routine is what brings up Next or the cards.
    // It has to start whether or not the bank gained coins.
    StartCoroutine("AfterStars", AfterStars());
}

// ---- DoubleSweet stage ------------------------------------------------------------------------

void PopupManager_Victory::DoubleSweetStageShow() {
    // A saved stage of 1 becomes 2 and plays the step up. A saved 3 would become 4, is held at 3
    // and shows only its resting loop.
    int stage = M_GameData::DoubleSweetStage() + 1;
    bool stageUp = true;
    if (stage > 3) {
        stage = 3;
        stageUp = false;
    }
    // The stage is saved at once, before the delayed animation, so leaving the pop-up early does
    // not lose it.
    M_GameData::DoubleSweetStage(stage);
    const int pre = stage - 1;
    const float y = M_GameData::isTall ? 410.0f : 550.0f;
    engine::Ref<PopupManager_Victory> self(this);
    // The pop-up may be destroyed during the wait, so the callback looks it up again through the
    // Ref and stops if it is gone.
    Common_Expand::delayCall(
        this,
        [self, stage, pre, stageUp, y] {
            PopupManager_Victory* p = self.get();
            if (!p || !p->m_DoubleSweetGo || !p->m_DoubleSweetAni) return;
            p->m_DoubleSweetGo->SetActive(true);
            engine::SkeletonGraphic& ani = *p->m_DoubleSweetAni;
            const std::string loop = "xh" + std::to_string(stage);
            // The references captured here are good only because show is called at once, inside
            // this callback. It must not be stored or delayed.
            auto show = [&ani, y] {
                ani.gameObject().SetActive(true);
                engine::Tweens::LocalMoveY(ani.transform(), y, 0.3f).SetLink(ani);
            };
            // The listener goes on before an animation is set, in either branch, so that no event
            // is missed. The effect positions are read when the event arrives, because the
            // skeleton is being moved by a tween.
            ani.state().Event.AddListener([self](engine::TrackEntry&,
                                                 const engine::SkeletonEvent& e) {
                PopupManager_Victory* v = self.get();
                if (!v || !v->m_DoubleSweetAni) return;
                PoolMaster* pool = &PoolMaster::GetInstance();
                if (e.name == "cf_up") {
                    engine::Vector3 at = v->m_DoubleSweetAni->transform().position();
                    at.y += 160;
                    pool->SpawnItem(PoolType::fx_wanwan_chuxian, at, engine::Vector3{});
                } else if (e.name == "cf_down") {
                    pool->SpawnItem(PoolType::fx_wanwan_xiaoshi,
                                    v->m_DoubleSweetGo->transform().position(), engine::Vector3{});
                }
            });
            if (!stageUp) {
                show();
                try {
                    ani.state().SetAnimation(0, loop, true);
                } catch (const std::invalid_argument& e) {
                    // A rejected animation name is logged and goes no further than this callback;
                    // the skeleton stays visible without its loop.
                    engine::Debug::LogError(e.what());
                }
                return;
            }
            // The second wait adds to the first, so the step up begins 0.3 + 0.7 = 1.0 seconds
            // after the call. From stage 1 to 2 it plays "xh1" during the move, then "cf_up_1_2",
            // then loops "xh2".
            Common_Expand::delayCall(
                p,
                [self, stage, pre, y, loop] {
                    PopupManager_Victory* v = self.get();
                    if (!v || !v->m_DoubleSweetAni) return;
                    engine::SkeletonGraphic& a = *v->m_DoubleSweetAni;
                    a.gameObject().SetActive(true);
                    try {
                        a.state().SetAnimation(0, "xh" + std::to_string(pre), false);
                    } catch (const std::invalid_argument& e) {
                        engine::Debug::LogError(e.what());
                    }
                    // The tween's end needs the skeleton, which may have gone by then, so it gets
                    // a Ref of its own.
                    engine::Ref<engine::SkeletonGraphic> ar(&a);
                    engine::Tweens::LocalMoveY(a.transform(), y, 0.3f)
                        .SetLink(a)
                        .OnComplete([ar, stage, pre, loop] {
                            engine::SkeletonGraphic* s = ar.get();
                            if (!s) return;
                            try {
                                s->state().SetAnimation(
                                    0, "cf_up_" + std::to_string(pre) + "_" + std::to_string(stage),
                                    false);
                                // The loop is queued behind the step-up animation instead of being
                                // set, which would cut that animation off. If setting the step up
                                // throws, this line is skipped too.
                                s->state().AddAnimation(0, loop, true, 0);
                            } catch (const std::invalid_argument& e) {
                                engine::Debug::LogError(e.what());
                            }
                        });
                },
                0.7f);
        },
        0.3f);
}

// ---- stars and the after-stars routine --------------------------------------------------------

engine::Routine PopupManager_Victory::StarRoutine() {
    // The wait comes before each star, so three stars are lit at about 0.2, 0.4 and 0.6 seconds.
    // With 0 stars the routine ends at once, without the sound.
    for (int i = 0; i < star; ++i) {
        co_await engine::WaitForSeconds{0.2f};
        if (i == 0) Sound("EndPop");
        LightStar(i);
    }
}

void PopupManager_Victory::LightStar(int i) {
    engine::GameObject* place = Stars[static_cast<std::size_t>(i)].get();
    if (!place) return;
    if (engine::Transform* s = place->transform().Find("Star")) s->gameObject().SetActive(true);
    // Counted as soon as the place is lit, before the effect: without a ScoreManager the star
    // still counts and only the effect is left out. A missing place is not counted.
    ++litStars;
    ScoreManager* sm = ScoreManager::Instance.get();
    if (!sm) return;
    engine::GameObject& fx =
        sm->LightingAVictoryStar(engine::Vector2{0, 0}, place->transform().localEulerAngles);
    if (EvaluateAnim* anim = fx.GetComponent<EvaluateAnim>()) anim->setVictoryStar();
    fx.transform().SetParent(&place->transform(), false);
    // Offset and scale are relative to the star place, so they are set after the effect has been
    // attached to it.
    fx.transform().localPosition = _starOffset;
    fx.transform().localScale = _starScale;
}

engine::Routine PopupManager_Victory::AfterStars() {
    // Two seconds leave room for the star routine, which lights its third star at about 0.6.
    co_await engine::WaitForSeconds{2.0f};
    // Decided once, so the way the level leaves and the showing of the cards agree even if the
    // sale runs out during the wait between them.
    const bool cards =
        M_GameData::GetLilySaleTimeLeftInSeconds() > 0 && M_GameData::LilySaleCanBuyCount() > 0;
    if (cards) {
        UIHandler_Level* ui = nullptr;
        if (engine::GameObject* canvas = engine::GameObject::Find("GamePlayCanvas"))
            ui = canvas->GetComponent<UIHandler_Level>();
        // If the canvas does not give the handler, the game play's own is used. With neither, the
        // delay is 0 and the cards come without a wait.
        if (!ui)
            if (M_GamePlay* gp = M_GamePlay::Instance.get()) ui = gp->_uiHandler.get();
        exitDelay = ui ? ui->VictoryOut() : 0.0f;
        if (exitDelay > 0) co_await engine::WaitForSeconds{exitDelay};
    }
    if (cards) {
        InitChoiceItemNew();
        // With no card to offer (no star lit, no candidate) Next shows at once.
        if (!showChoiceItems.empty()) co_return;
    }
    ShowNext();
}

void PopupManager_Victory::ShowNext() {
    if (engine::GameObject* b = _btnNext.get()) {
        b->SetActive(true);
        if (auto* button = b->GetComponent<engine::Button>()) {
            engine::Ref<PopupManager_Victory> self(this);
            // Old listeners are removed first, so calling ShowNext again still leaves one handler
            // and one tap runs ui_btnNext once.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([self] {
                if (PopupManager_Victory* p = self.get()) p->ui_btnNext();
            });
        }
    }
}

// ---- buttons and the scene load ---------------------------------------------------------------

void PopupManager_Victory::ui_btnNext() {
    // The lock is set in Leave and not lifted in this code, so once one button has started the
    // exit, a second tap on any of the three is ignored.
    if (_isLocked) return;
    Sound("UI_PushButton");
    // Hearts are brought up to date before they are read, so the check does not work on an old
    // count.
    M_GameData::UpdateHeart();
    // Unlimited lives count as a heart, as at the level start.
    if (M_GameData::getHeart() <= 0 && !M_GameData::IsLifeUnlimited()) {
        engine::Debug::Log("no heart for the next level");
        // This return comes before Leave, so the pop-up is not locked: the player can try Next
        // again, or use Close or Replay.
        return;
    }
    if (!M_GameData::GetIsInActivity()) {
        // True when the level just played lies directly before the last one: 12 with the last
        // level at 13. After a win further back, such as level 8, the map is not told to move on.
        if (M_GameData::getLastLevel() == M_GameData::getMapLevel(false) + 1) {
            M_GameData::setMapLevel_Next(m_level);
            M_GameData::setTurnNextLevel(true);
        }
        if (_isNewLevel) M_GameData::setIsOpenNewLevel(true);
    }
    Leave(false);
}

void PopupManager_Victory::ui_btnClose() {
    if (_isLocked) return;
    Sound("UI_PushButton");
    // Unlike Next, closing sets none of the flags for moving on and does not ask for a heart. Both
    // lead to the map scene.
    Leave(false);
}

void PopupManager_Victory::ui_btnReplay() {
    if (_isLocked) return;
    Sound("UI_PushButton");
    Leave(true);
}

void PopupManager_Victory::Leave(bool isReplay) {
    // Locked before the loading starts, so that a tap while the curtain closes cannot start a
    // second load.
    _isLocked = true;
    // The curtain closes over the level and then calls LoadLevelScene; without one the load
    // starts at once.
    if (LoadingManager* lm = LoadingManager::Create()) {
        if (isReplay)
            lm->startLoading(M_LoadingSence::LoadingFromVictory_Replay, true,
                             M_Functions::RandomLoading);
        else
            lm->startLoading(M_LoadingSence::LoadingFromVictory, M_Functions::RandomLoading);
        // The loader needs this pointer to call LoadLevelScene back when its curtain has closed.
        lm->m_popupManager_Victory = this;
        return;
    }
    LoadLevelScene(isReplay);
}

void PopupManager_Victory::LoadLevelScene(bool isReplay) {
    // The won level goes to the cloud copy (for a logged-in player) as the next scene loads.
    ZQ_SDKServerHelper::Instance().SetPlayerDataToServer();
    StartCoroutine("LoadLevelScene", LoadRoutine(isReplay));
}

engine::Routine PopupManager_Victory::LoadRoutine(bool isReplay) {
    // These names must match the registered scene names letter for letter, "MapSence" included.
    const char* target = isReplay ? "LevelScene" : "MapSence";
    if (!engine::SceneManager::IsRegistered(target)) {
        engine::Debug::LogError(std::string("victory: no scene \"") + target +
                                "\"; the title opens");
        // The pop-up is already locked here, so giving up without a scene would leave the player
        // stuck. Scene 0 is opened instead.
        engine::SceneManager::LoadScene(0);
        co_return;
    }
    engine::AsyncOperation op = engine::SceneManager::LoadSceneAsync(target);
    co_await op;
}
