/*
 * Runs the quit-level pop-up from opening to leaving. Awake holds the board, then Start collects
 * the losses into exitLevelLoseItemDatas and builds one row for each, sizing the panel to suit.
 * Closing releases the board and shrinks the panel away. Confirming either runs the stored
 * callback or discards the counters and changes scene, with endFun run when the pop-up is
 * destroyed. isEnd stops a second answer, and inst gives access to the open pop-up.
 */
#include "ui/ExitLevelManager.h"

#include <iterator>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/LoadingManager.h"
#include "ui/SceneLoad.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/Victory_Level.h"

namespace {

void Sound(const char* name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// The order is the icon index that InitOrder passes to add, so 0 is Ice and 8 is Fertilizer.
// Moving an entry changes which picture a row shows.
const char* const kIcons[] = {"Ice",       "Pearl",     "RichMan",  "OneWin",    "Candy",
                              "LuckyEggs", "CandyBoom", "Watering", "Fertilizer"};

} // namespace

void ExitLevelManager::RegisterTemplate() {
    // InitUI looks this row template up by name and builds no rows without it, so it is registered
    // along with the pop-up.
    if (!engine::Resources::FindTemplate(ExitLevelLoseItem::kTemplate))
        ExitLevelLoseItem::RegisterTemplate();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 200);
        auto& p = root.AddComponent<ExitLevelManager>();
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        engine::GameObject& curtain = WidgetKit::MakePanel(
            root.transform(), "Curtain", {0, 0}, {1080, 1920}, engine::Color{0, 0, 0, 0.6f});
        // The panel holds the question, the loss rows and the two buttons; the question and the
        // buttons keep to its top and bottom edges as its height follows the rows.
        engine::GameObject& panel =
            WidgetKit::MakePanel(curtain.transform(), "Scaler", {0, 0}, {1000, 420},
                                 engine::Color{0.96f, 0.90f, 0.80f, 1});
        p.scaler = &panel;
        p._bgRect = static_cast<engine::RectTransform*>(&panel.transform());
        p.Text_Describe = &WidgetKit::MakeText(panel.transform(), "Text_Describe", "", {0, 0},
                                               {940, 160}, 60, dark);
        engine::Text& lose = WidgetKit::MakeText(panel.transform(), "TextCloseBig",
                                                 "You will lose:", {0, 0}, {800, 70}, 48, dark);
        p.textCloseBigGo = &lose.gameObject();
        engine::GameObject& items = engine::GameObject::Create("LoseItems", &panel.transform());
        items.AddComponent<engine::RectTransform>().sizeDelta = {1000, 600};
        items.transform().localScale = engine::Vector3{0.85f, 0.85f, 1}; // three rows fit across
        p.loseItemsGo = &items;
        // Fails the build if the name list and the sprite array differ in length, which keeps the
        // loop below inside both.
        static_assert(std::size(kIcons) == std::tuple_size_v<decltype(p._iconActivitySprs)>);
        for (std::size_t i = 0; i < std::size(kIcons); ++i)
            p._iconActivitySprs[i] = engine::Sprite::Create(kIcons[i], engine::Vector2{120, 120});
        engine::Ref<ExitLevelManager> ref(&p);
        WidgetKit::MakeButton(panel.transform(), "Button_Quit", "Quit", {-220, 0}, {380, 140},
                              engine::Color{0.60f, 0.35f, 0.35f, 1}, [ref] {
                                  if (ExitLevelManager* e = ref.get()) e->ui_btnExit();
                              });
        WidgetKit::MakeButton(panel.transform(), "Button_Resume", "Resume", {220, 0}, {380, 140},
                              engine::Color{0.25f, 0.70f, 0.30f, 1}, [ref] {
                                  if (ExitLevelManager* e = ref.get()) e->ui_btnClose();
                              });
        // The texts and buttons were all created at y 0; this gives them their places for the
        // starting height of 420.
        p.FitToBackground();
    });
}

ExitLevelManager& ExitLevelManager::Open() {
    // A second request while one is open returns the same instance, so two pop-ups do not stack.
    // The template is registered on first use if nobody has done so.
    if (ExitLevelManager* open = inst.get()) return *open;
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return *engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
                .GetComponent<ExitLevelManager>();
}

void ExitLevelManager::Awake() {
    inst = this;
    // The day's tasks, asked for before this level's counters are committed: the first level
    // end of a new day draws them and starts the daily counters again from 0.
    ZQ_TaskManager& tasks = ZQ_TaskManager::GetInstance();
    tasks.GetTasks(ZQ_TaskType::Daily_Normal);
    tasks.GetTasks(ZQ_TaskType::Daily_Hard);
    tasks.GetTasks(ZQ_TaskType::Growth);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // An armed booster goes back to its button.
    if (LevelManager* lm = LevelManager::Instance.get())
        if (UIHeadManager* head = lm->m_UIHeadManager.get(); head && head->CurShowToolsTrans) {
            // The state goes back to playing before the hold test further down, which acts on that
            // state alone. Without this step an armed booster could leave the board unheld.
            if (gp) gp->m_gameState(M_GameState::playing);
            head->HideToolsIntro();
        }
    // No swap under the open pop-up.
    if (gp && gp->m_gameState() == M_GameState::playing) {
        gp->m_gameState(M_GameState::justWait);
        // Records that this pop-up changed the state. In any other state it stays false, and
        // closing then leaves the board's state alone.
        heldBoard = true;
    }
    gameObject().ForEachComponentInChildren<engine::Text>(
        true, [](engine::Text& t) { Common_Expand::SetFont(&t); });
    if (engine::Text* t = Text_Describe.get())
        t->text = LanguageManager::GetGameText(LanguageText::Quit_Text);
}

void ExitLevelManager::Start() {
    // InitUI reads the list that InitOrder fills, so the order matters.
    InitOrder();
    InitUI();
}

void ExitLevelManager::InitOrder() {
    // Emptied first so that a second call does not list the losses twice.
    exitLevelLoseItemDatas.clear();
    auto add = [this](int icon, std::string name, float scale) {
        ExitLevelLoseItemData d;
        // An index outside the array leaves the sprite null, but the row is still added with its
        // text.
        if (icon >= 0 && icon < static_cast<int>(_iconActivitySprs.size()))
            d._iconSpr = _iconActivitySprs[static_cast<std::size_t>(icon)];
        d._name = std::move(name);
        d._scale = scale;
        exitLevelLoseItemDatas.push_back(std::move(d));
    };
    const TaskDataCounts& b = ZQ_TaskManager::GetInstance().TaskData_Buffer;
    const int len = TaskDataCounts::size();
    // The activity rows and the one-win row exclude each other. When any of these three conditions
    // fails, for instance at activity level 1, the one-win test is tried instead.
    if (M_GameData::GetIsInActivity() && M_GameData::getHeartUse() &&
        M_GameData::GetActivityLevel() >= 2) {
        switch (M_GameData::GetActivityIndex()) {
        case 0:
            add(0, LanguageManager::GetGameText(LanguageText::Month_Ice), normalScale);
            break;
        case 1:
            add(1, LanguageManager::GetGameText(LanguageText::Month_Pearl), normalScale);
            break;
        case 2:
            add(2, LanguageManager::GetGameText(LanguageText::Month_RichMan), normalScale);
            break;
        default:
            break;
        }
    } else if (M_GameData::GetActivityEnergyCountdown() > 0 &&
               M_GameData::GetActivityEnergyIndex() == 1 &&
               M_GameData::GetActivityEnergyOneWinBefLv() > 0 && M_GameData::IsNewLevel()) {
        add(3, LanguageManager::GetGameText(LanguageText::Month_OneWin), normalScale);
    }
    // Each counter index is checked against the buffer's length before it is read: 45 needs a
    // length of at least 46, and 47 needs 48. A count of 0 adds no row, as nothing would be lost.
    if (M_GameData::GetWateringTimeLeftInSeconds() > 0 && len > 45 && b[45] > 0)
        add(7, std::to_string(b[45]), normalScale);
    if (M_GameData::GetFertilizerTimeLeftInSeconds() > 0 && len >= 48 && b[47] > 0)
        add(8, std::to_string(b[47]), normalScale);
    if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) {
        const std::vector<int> targets = M_GameData::GetDeliciousCandyTargetList();
        const int stage = M_GameData::DeliciousCandyLevel();
        if (stage >= 0 && stage < static_cast<int>(targets.size())) {
            // The stage picks an entry from the target list, and the counter sits one place after
            // that number: a target of 12 reads b[13]. Both the stage and the resulting index are
            // range-checked.
            const int t = targets[static_cast<std::size_t>(stage)] + 1;
            if (t >= 0 && t < len && b[t] > 0) add(4, std::to_string(b[t]), normalScale);
        }
    }
    // Needs the map level to be at or past the last level, and is left out during an activity.
    if (M_GameData::GetLuckyEggsTimeLeftInSeconds() > 0 && !M_GameData::GetIsInActivity() &&
        M_GameData::getMapLevel(false) >= M_GameData::getLastLevel())
        add(5, LanguageManager::GetGameText(LanguageText::Month_LuckEggs), specialStarScale);
    if (M_GameData::GetCandyBoomTimeLeftInSeconds() > 0 && len >= 45 && b[44] > 0)
        add(6, LanguageManager::GetGameText(LanguageText::Month_CandyBoom), specialStarScale);
}

void ExitLevelManager::InitUI() {
    const int n = static_cast<int>(exitLevelLoseItemDatas.size());
    engine::RectTransform* bg = _bgRect.get();
    // With nothing to lose, the heading and the list are hidden and the panel keeps its small
    // height.
    if (n == 0) {
        if (engine::GameObject* g = textCloseBigGo.get()) g->SetActive(false);
        if (engine::GameObject* g = loseItemsGo.get()) g->SetActive(false);
        if (bg) bg->sizeDelta = engine::Vector2{bg->sizeDelta.x, bgHeight};
        FitToBackground();
        return;
    }
    if (engine::GameObject* g = textCloseBigGo.get()) g->SetActive(true);
    engine::GameObject* parent = loseItemsGo.get();
    const engine::Template* line = engine::Resources::FindTemplate(ExitLevelLoseItem::kTemplate);
    if (parent && line) {
        parent->SetActive(true);
        for (int i = 0; i < n; ++i) {
            engine::GameObject& go =
                engine::Instantiate(*line, engine::Vector3{}, engine::Vector3{});
            go.transform().SetParent(&parent->transform(), false);
            // The position depends on the row count as well as the index, so the whole list must
            // be complete before rows are placed.
            if (go.transform().isRect())
                static_cast<engine::RectTransform&>(go.transform())
                    .SetAnchoredPosition(Victory_Level::LinePosition(n, i));
            if (auto* item = go.GetComponent<ExitLevelLoseItem>())
                item->Init(exitLevelLoseItemDatas[static_cast<std::size_t>(i)]);
            // Multiplies with the 0.85 of the LoseItems parent, so a row shows at about 0.73 of
            // its built size.
            go.transform().localScale = engine::Vector3{0.855f, 0.855f, 0.855f};
        }
    }
    // Up to three rows give a height of 920; a fourth adds 310 once, making 1230, and further rows
    // add no more.
    if (bg)
        bg->sizeDelta =
            engine::Vector2{bg->sizeDelta.x, bgHeightBig + (n > 3 ? bgHeightBigAdd : 0.0f)};
    FitToBackground();
}

void ExitLevelManager::FitToBackground() {
    const engine::RectTransform* bg = _bgRect.get();
    if (!bg) return;
    // Positions count from the panel's centre, so half the height is its top edge. At 920 top is
    // 460: the question sits at 350, the heading at 230 and the buttons at -360. At 420 they are
    // at 100, -20 and -110. This has to run again after every height change.
    const float top = bg->sizeDelta.y / 2;
    auto at = [bg](const char* name, float y) {
        if (engine::Transform* t = bg->Find(name)) {
            engine::Vector3 p = t->localPosition;
            t->localPosition = engine::Vector3{p.x, y, p.z};
        }
    };
    at("Text_Describe", top - 110);
    at("TextCloseBig", top - 230);
    at("LoseItems", -20);
    at("Button_Quit", 30 - top + 70);
    at("Button_Resume", 30 - top + 70);
}

void ExitLevelManager::PlayOut() {
    // The move-out ends by taking the pop-up away.
    engine::Ref<ExitLevelManager> self(this);
    engine::GameObject* s = scaler.get();
    // With no panel to shrink there is no tween whose end could destroy the pop-up, so it goes at
    // once.
    if (!s) {
        ui_destroy();
        return;
    }
    engine::Tweens::Scale(s->transform(), 0.0f, 0.25f).SetLink(*this).OnComplete([self] {
        if (ExitLevelManager* e = self.get()) e->ui_destroy();
    });
}

void ExitLevelManager::ui_btnClose() {
    if (isEnd) return;
    Sound("UI_PushButton");
    isEnd = true;
    M_GamePlay* gp = M_GamePlay::Instance.get();
    // Resumes play only if this pop-up made the hold and the state is still justWait; a state set
    // by other code in the meantime is kept.
    if (heldBoard && gp && gp->m_gameState() == M_GameState::justWait)
        gp->m_gameState(M_GameState::playing);
    // Released before the shrink ends, so an Open in that quarter second makes a new pop-up
    // instead of returning the closing one.
    if (inst.get() == this) inst.reset();
    PlayOut();
}

void ExitLevelManager::ui_btnExit() {
    if (Common_Expand::isTimeLock("ExitLevelClick", 1.0f) || isEnd) return;
    Sound("UI_PushButton");
    if (_callBack) {
        isEnd = true;
        // The callback is moved to a local because PlayOut may destroy the pop-up; the field is
        // then set to null since a moved-from std::function has an unspecified value. It runs
        // last, with inst already cleared, so it can open another pop-up. On this path the
        // counters and the held board are left as they are.
        const std::function<void()> back = std::move(_callBack);
        _callBack = nullptr;
        if (inst.get() == this) inst.reset();
        PlayOut();
        back();
        return;
    }
    ZQ_TaskManager::GetInstance().PushData(false);
    isEnd = true;
    // Stored, not called: OnDestroy runs it, so the ad request waits until the pop-up is taken
    // down.
    endFun = PlayAds;
    // The curtain closes over the level and then calls LoadLevelScene.
    if (LoadingManager* lm = LoadingManager::Create()) {
        lm->startLoading(M_LoadingSence::LoadingExitLevel, M_Functions::RandomLoading);
        // The curtain needs this reference to call back. The pop-up is not destroyed here and inst
        // stays set, so it remains the open one until the scene changes.
        lm->m_exitLevelManager = this;
    } else {
        LoadLevelScene();
    }
}

void ExitLevelManager::ui_destroy() {
    engine::Destroy(&gameObject());
}

void ExitLevelManager::OnDestroy() {
    // A newer pop-up may already be registered while this one was shrinking, so inst is cleared
    // only if it still points here.
    if (inst.get() == this) inst.reset();
    if (endFun) {
        // Emptied before the call so that the function cannot run a second time from this field.
        const std::function<void()> fn = std::move(endFun);
        endFun = nullptr;
        fn();
    }
}

void ExitLevelManager::LoadLevelScene() {
    // Running tweens are stopped before the scene goes, so none keeps acting on objects that the
    // load removes.
    engine::Tweens::KillAll();
    (void)SceneLoad::Load("MapSence");
}

void ExitLevelManager::PlayAds() {
    // Static because it runs during destruction and needs no member. All three conditions must
    // hold; a last level of 10 shows nothing, 11 can.
    if (Vals::_menuClickTimes > 0 && M_GameData::getLastLevel() > 10 &&
        M_GameData::GetIsPlayAds()) {
        Glb<Aux_PlatformAndroid>::Inst()._isAdInterPlaying = false;
        Aux_PlatformAndroid::showAdInter(M_Functions::Event_Count_AdsShow_Inter_LevelExit, "main");
    }
}
