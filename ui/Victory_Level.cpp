/*
 * Turns the result of a won level into up to eight summary lines, lays them out in a grid and,
 * after a short stay, destroys itself and calls back. IsShow gathers the lines from saved activity
 * state and the task counter buffer; with none it returns false and the callback is neither kept
 * nor run. Otherwise Show makes one item per line and starts the timers that end in the callback.
 * The counters have to be read before they are committed, and IsShow should run once per win,
 * because it can also award and save a Valentine heart.
 */
#include "ui/Victory_Level.h"

#include <string>

#include "activities/ZQ_TaskManager.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// The order is the contract: the sprites are created in this order and Add picks them by index, so
// 5 is Candy and 9 is Watering. Put new names at the end.
const char* const kIconNames[] = {"Ice",       "Pearl",    "RichMan",   "OneWin",
                                  "TotalWin",  "Candy",    "LuckyEggs", "CandyBoom",
                                  "Valentine", "Watering", "Fertilizer"};

} // namespace

void Victory_Level::RegisterTemplate() {
    // Show makes its lines from this template, so it is registered along with the summary unless
    // another caller has done so already.
    if (!engine::Resources::FindTemplate(ExitLevelLoseItem::kTemplate))
        ExitLevelLoseItem::RegisterTemplate();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 90);
        auto& v = root.AddComponent<Victory_Level>();
        engine::GameObject& all = WidgetKit::MakePanel(root.transform(), "All", {0, 0},
                                                       {1080, 1920}, engine::Color{0, 0, 0, 0});
        // The panel covers the whole canvas and would otherwise catch taps meant for what lies
        // beneath.
        all.GetComponent<engine::Image>()->raycastTarget = false;
        engine::GameObject& bg =
            WidgetKit::MakePanel(all.transform(), "Background", {0, 0}, {1000, 400},
                                 engine::Color{0.96f, 0.9f, 0.8f, 0.95f});
        v._allGo = &all;
        v._bgRect = static_cast<engine::RectTransform*>(&bg.transform());
        engine::GameObject& items = engine::GameObject::Create("LoseItems", &bg.transform());
        items.AddComponent<engine::RectTransform>().sizeDelta = {1000, 600};
        v.loseItemsGo = &items;
        for (const char* name : kIconNames)
            v._iconActivitySprs.push_back(engine::Sprite::Create(name, engine::Vector2{120, 120}));
        v._specialStarSpr = engine::Sprite::Create("GoldenPig", engine::Vector2{120, 120});
    });
}

engine::Vector2 Victory_Level::LinePosition(int n, int i) {
    switch (n) {
    case 1:
        return {0, 0};
    case 2:
        return {i == 0 ? -210.0f : 210.0f, 0};
    case 3:
        return {-420.0f + 420.0f * static_cast<float>(i), 0};
    case 4:
        return {i % 2 == 0 ? -210.0f : 210.0f, i < 2 ? 170.0f : -170.0f};
    case 5:
        if (i < 3) return {-420.0f + 420.0f * static_cast<float>(i), 170};
        return {i == 3 ? -210.0f : 210.0f, -170};
    case 6:
        return {-420.0f + 420.0f * static_cast<float>(i % 3), i < 3 ? 170.0f : -170.0f};
    default:
        return {0, 0};
    }
}

// An icon index outside the sprite list leaves the line without a sprite but still adds its text.
void Victory_Level::Add(int icon, std::string text, float scale) {
    ExitLevelLoseItemData d;
    if (icon >= 0 && icon < static_cast<int>(_iconActivitySprs.size()))
        d._iconSpr = _iconActivitySprs[static_cast<std::size_t>(icon)];
    d._name = std::move(text);
    d._scale = scale;
    victoryLevelLoseItemDatas.push_back(std::move(d));
}

void Victory_Level::Awake() {
    // The day's tasks, asked for before this level's counters are committed: the first level
    // end of a new day draws them and starts the daily counters again from 0.
    ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
    tasks.GetTasks(ZQ_TaskType::Daily_Normal);
    tasks.GetTasks(ZQ_TaskType::Daily_Hard);
    tasks.GetTasks(ZQ_TaskType::Growth);
}

bool Victory_Level::IsShow(std::function<void()> callback) {
    // Hidden until Show, so nothing flashes up when there turns out to be no line.
    if (engine::GameObject* all = _allGo.get()) all->SetActive(false);
    victoryLevelLoseItemDatas.clear();
    const TaskDataCounts& b = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    const int len = TaskDataCounts::size();
    const int mapLevel = M_GameData::getMapLevel(false);
    const int last = M_GameData::getLastLevel();
    // 1. Activity progress, at most one.
    if (M_GameData::GetIsInActivity() && M_GameData::GetActivityLevel() > 0) {
        // An activity index other than 0 to 2 adds no line, and the energy activities below are
        // not tried either, as they belong to the outer else.
        switch (M_GameData::GetActivityIndex()) {
        case 0:
            Add(0, LanguageManager::GetGameText(LanguageText::Month_Ice), normalScale);
            break;
        case 1:
            Add(1, LanguageManager::GetGameText(LanguageText::Month_Pearl), normalScale);
            break;
        case 2:
            Add(2, LanguageManager::GetGameText(LanguageText::Month_RichMan), normalScale);
            break;
        default:
            break;
        }
    } else if (M_GameData::GetIsInActivityEnergy()) {
        const int e = M_GameData::GetActivityEnergyIndex();
        // The level before and the current level are compared so that only a win that moved the
        // activity forward is listed, and only on a new level.
        if (e == 1 &&
            M_GameData::GetActivityEnergyOneWinBefLv() <
                M_GameData::GetActivityEnergyOneWinCurLv() &&
            M_GameData::IsNewLevel())
            Add(3, LanguageManager::GetGameText(LanguageText::Month_OneWin), normalScale);
        else if (e == 2 &&
                 M_GameData::GetActivityEnergyTotalWinBefLv() <
                     M_GameData::GetActivityEnergyTotalWinCurLv() &&
                 M_GameData::IsNewLevel())
            Add(4, LanguageManager::GetGameText(LanguageText::Month_TotalWin), normalScale);
    }
    // 2. Piggy bank (the text counts 10 coins a star).
    {
        const int c = M_GameData::GetGoldenPigCoinNum();
        const int total = Vals::Inst().goldenPigTotalAmount;
        const LevelManager* lm = LevelManager::Instance.get();
        const UIHeadManager* head = lm ? lm->m_UIHeadManager.get() : nullptr;
        // Stars gained over the earlier result on this level. With 40 coins in the bank, 3 stars
        // now and 1 before, d is 2 and the text starts with 60. A replay that gains no star adds
        // no line.
        const int d = (head ? head->lightStar : 0) - M_GameData::starNumPreviousOnLevel;
        if (c != total && M_GameData::CanShowGoldenPigBtn() && d > 0) {
            ExitLevelLoseItemData line;
            line._iconSpr = _specialStarSpr;
            line._name = std::to_string(c + 10 * d) + "/" + std::to_string(total);
            line._scale = pigScale;
            victoryLevelLoseItemDatas.push_back(std::move(line));
        }
    }
    // 3. DeliciousCandy.
    if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) {
        const std::vector<int> targets = M_GameData::GetDeliciousCandyTargetList();
        const int stage = M_GameData::DeliciousCandyLevel();
        if (stage >= 0 && stage < static_cast<int>(targets.size())) {
            // The counter sits one place above the target's number: target 4 is read from b[5].
            // The bounds are checked before the read.
            const int t = targets[static_cast<std::size_t>(stage)] + 1;
            if (t >= 0 && t < len && b[t] > 0) Add(5, std::to_string(b[t]), normalScale);
        }
    }
    // 4, 5. Watering and Fertilizer.
    if (M_GameData::GetWateringTimeLeftInSeconds() > 0 && len > 45 && b[45] > 0)
        Add(9, std::to_string(b[45]), normalScale);
    if (M_GameData::GetFertilizerTimeLeftInSeconds() > 0 && len > 47 && b[47] > 0)
        Add(10, std::to_string(b[47]), normalScale);
    // 6. A lucky egg on the newest level.
    if (M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0 && !M_GameData::GetIsInActivity() &&
        mapLevel >= last)
        Add(6, LanguageManager::GetGameText(LanguageText::Month_LuckEggs), specialStarScale);
    // 7. CandyBoom.
    if (M_GameData::GetCandyBoomTimeLeftInSeconds() > 0 && len > 44 && b[44] > 0)
        Add(7, std::to_string(b[44]), specialStarScale);
    // 8. A Valentine heart: always the first, then 35 %, and surely after two misses.
    if (M_GameData::GetValentineDayTimeLeftInSeconds() >= 1 && mapLevel >= last) {
        const int p = M_GameData::GetValentineDayProgress();
        if (p < M_GameData::m_ValentineDayTotalHeart) {
            // The tests run left to right, so the dice are rolled only when progress is above 0
            // and fewer than two misses stand. With progress 3 and one miss, a roll of 60 makes it
            // two misses; the next eligible win then skips the roll, gives the heart and sets the
            // count back to 0.
            if (p != 0 && valentineHeartCounter != 2 && M_Functions::RandomInt(100) > 34) {
                ++valentineHeartCounter;
            } else {
                Add(8, "SweetHeart", specialStarScale);
                // Progress is stored at the moment of the decision, not when the line is shown, so
                // the heart counts even if the summary is cut short.
                M_GameData::SetValentineDayProgress(p + 1);
                M_GameData::m_bGotValentineDayHeart = true;
                M_GameData::m_bIsAutoOpenValentineUI = true;
                valentineHeartCounter = 0;
            }
        }
    }
    if (victoryLevelLoseItemDatas.empty()) return false;
    _victoryFun = std::move(callback);
    Show();
    return true;
}

// Timeline: sound at 0.3 s, shrinking from 2.0 s, destruction and callback at 2.3 s. If the line
// template or the parent is missing, no items are made but the timers still run, so the callback
// is still reached.
void Victory_Level::Show() {
    if (engine::GameObject* all = _allGo.get()) all->SetActive(true);
    const int n = static_cast<int>(victoryLevelLoseItemDatas.size());
    const engine::Template* line = engine::Resources::FindTemplate(ExitLevelLoseItem::kTemplate);
    if (engine::GameObject* parent = loseItemsGo.get(); parent && line) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject& go =
                engine::Instantiate(*line, engine::Vector3{}, engine::Vector3{});
            // Parented first, without keeping the world position, so that the anchored position
            // set next is measured within the item container.
            go.transform().SetParent(&parent->transform(), false);
            if (go.transform().isRect())
                static_cast<engine::RectTransform&>(go.transform())
                    .SetAnchoredPosition(LinePosition(n, i));
            if (auto* item = go.GetComponent<ExitLevelLoseItem>())
                item->Init(victoryLevelLoseItemDatas[static_cast<std::size_t>(i)]);
            go.transform().localScale = engine::Vector3{0.855f, 0.855f, 0.855f};
        }
        parent->SetActive(true);
    }
    // The width is kept. Height is 600 for one row and 980 from four lines on, where LinePosition
    // starts a second row.
    if (engine::RectTransform* bg = _bgRect.get())
        bg->sizeDelta =
            engine::Vector2{bg->sizeDelta.x, bgHeightBig + (n > 3 ? bgHeightBigAdd : 0.0f)};
    engine::Ref<Victory_Level> self(this);
    Common_Expand::delayCall(
        this,
        [] {
            if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio("VictoryCollectionsShow");
        },
        0.3f);
    Common_Expand::delayCall(
        this,
        [self] {
            Victory_Level* v = self.get();
            if (!v) return;
            // The exit: the summary fades and shrinks away.
            if (engine::GameObject* all = v->_allGo.get())
                engine::Tweens::Scale(all->transform(), 0.0f, 0.3f).SetLink(*all);
            Common_Expand::delayCall(
                v,
                [self] {
                    Victory_Level* w = self.get();
                    if (!w) return;
                    // Moved into a local before the destruction, so the call does not depend on a
                    // member of the object being destroyed. An empty callback is skipped.
                    std::function<void()> fn = std::move(w->_victoryFun);
                    engine::Destroy(&w->gameObject());
                    if (fn) fn();
                },
                0.3f);
        },
        2.0f);
}
