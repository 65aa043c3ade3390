// The level's play rules: moves, goal progress, score, continues, the level's end and the
// hand-over to the bonus phase and the victory, the energy activities' win counters, the
// analytics figures, scene loads and the star reset on leaving.
//
// Sections: moves · goals · score · continues · the level's end · energy activities ·
// analytics figures · scene loads.
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Scene.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tuning/Config.h"
#include "foundation/helpers/Glb.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/LevelSignals.h"
#include "rules/ItemMachineInfo.h"
#include "mechanics/ItemMachineManager.h"
#include "level/ScoreShowManager.h"
#include "level/UIHeadManager.h"
#include "platform/AIManager.h"
#include "platform/Aux_PlatformAndroid.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

// Without a board the bonus phase counts as not running.
bool HarvestRunning() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    return gp && gp->isHarvest;
}

} // namespace

// Share of the level's goals that is done, or 0 when there is no head to ask.
float LevelManager::GoalRatio() {
    UIHeadManager* head = m_UIHeadManager.get();
    return head ? head->LevelCompleteRatio() : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Moves

void LevelManager::moveOnce() {
    // Two counters follow moves without goal progress, because the tool guide resets the first at
    // 5 while the second runs on until a goal item is collected. From the sixth such move on,
    // UnFeedBackSteps grows as well.
    ++NoCollectionSteps;
    ++NoCollectionSteps2;
    if (NoCollectionSteps2 > 5 && !isLevelEnd) ++UnFeedBackSteps;
    --StepLeft;
    ++UselessStep;
    // Reported once per dry spell, at the sixth move. AddCollection sets the flag again.
    if (UselessStep > 5 && isReadyReportStepPass) {
        isReadyReportStepPass = false;
        // The event id built in place ("UselessStep_Level_" and the level).
        constexpr std::string_view kPrefix = "UselessStep_Level_";
        // The 12 spare characters hold any 32-bit number with its sign. to_chars writes no
        // terminator, so the length is taken from the returned end.
        char id[kPrefix.size() + 12];
        kPrefix.copy(id, kPrefix.size());
        const char* end =
            std::to_chars(id + kPrefix.size(), id + sizeof(id), M_GameData::getMapLevel(false)).ptr;
        Aux_PlatformAndroid::GAEvent(std::string_view(id, static_cast<std::size_t>(end - id)));
    }
    if (UIHeadManager* head = m_UIHeadManager.get()) head->changeStep(StepLeft);
    const bool harvest = HarvestRunning();
    // The equality test fires as the count passes 5, not on each later move. After a continue of
    // either kind the easing is not started from here.
    if (StepLeft == 5 && !harvest && ReviveTime == 0 && !isRevivedByAds) StartEasyMode();
    if (!harvest) {
        // Records how much of the goals this move added. A negative preContributeRatio means there
        // is no baseline yet, so that call just sets one. If the ratio goes from 0.2 to 0.5, 0.3
        // is added to the list.
        const float r = GoalRatio();
        if (preContributeRatio >= 0.0f) ContributeList.push_back(r - preContributeRatio);
        preContributeRatio = r;
    }
}

void LevelManager::AddSteps(int step) {
    StepLeft += step;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->changeStep(StepLeft);
}

void LevelManager::restoreOnce() {
    // Gives a move back by undoing the move count and UselessStep. The other counters and the
    // contribution list keep what moveOnce did to them.
    ++StepLeft;
    --UselessStep;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->changeStep(StepLeft);
}

// ---------------------------------------------------------------------------------------
// Goals

void LevelManager::AddCollection(int index, int n) {
    NoCollectionSteps = 0;
    // Takes back the count that moveOnce added for the move that collected. If moves 6, 7 and 8
    // were counted and move 8 collects, two remain. This must run before NoCollectionSteps2 is
    // reset.
    if (NoCollectionSteps2 > 5) --UnFeedBackSteps;
    NoCollectionSteps2 = 0;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->addOwnCount(index, n);
    UselessStep = 0;
    isReadyReportStepPass = true;
}

void LevelManager::CollectBless(int n) {
    if (UIHeadManager* head = m_UIHeadManager.get()) head->AddCollegeCollection(n);
}

std::optional<float> LevelManager::GoalCollectRate(int slot) const {
    // An empty result means there is no head, which a caller can tell apart from a goal at rate 0.
    if (const UIHeadManager* head = m_UIHeadManager.get()) return head->CollectRate(slot);
    return std::nullopt;
}

int LevelManager::FindLeakGoal(bool isCheckComplete) const {
    const UIHeadManager* head = m_UIHeadManager.get();
    return head ? head->FindLeakCollection(isCheckComplete) : 0;
}

void LevelManager::CheckGuildUseToolForNoColletion() {
    // Resetting the counter makes the guide due again after another five moves without progress.
    if (NoCollectionSteps == 5) {
        NoCollectionSteps = 0;
        toolUseGuide();
    }
}

void LevelManager::toolUseGuide() {
    LevelSignals::toolUseGuideDue().Invoke();
}

// ---------------------------------------------------------------------------------------
// Score: the floating number after one delay, the counter after two.

void LevelManager::addScore(int Count, engine::Vector2 m_pos, float time,
                            engine::Color scoreColor) {
    // The score is noted as pending at once and booked by its id later. An id stays valid when
    // other entries are erased, which a position in the list would not.
    const int id = ++m_nextScoreId;
    m_pendingScores.push_back({id, Count});
    m_pendingScore += Count;
    Common_Expand::delayCall(
        this,
        [this, id, Count, m_pos, time, scoreColor]() {
            // The floating number is display only. If nothing can be spawned, the score is still
            // booked by the second delay.
            engine::Transform* shown = PoolMaster::GetInstance().SpawnItem(
                PoolType::Score_Show, engine::Vector3(m_pos.x, m_pos.y, 0.0f),
                engine::Vector3(0, 0, 0));
            if (shown)
                if (auto* score = shown->gameObject().GetComponent<ScoreShowManager>())
                    score->setScore(Count, scoreColor);
            // Starts when the first delay ends, so with a time of 0.5 the number shows after 0.5
            // and the counter moves after 1.0.
            Common_Expand::delayCall(
                this, [this, id]() { BookPendingScore(id); }, time);
        },
        time);
}

bool LevelManager::BookPendingScore(int id) {
    auto it = std::find_if(m_pendingScores.begin(), m_pendingScores.end(),
                           [id](const PendingScore& p) { return p.id == id; });
    if (it == m_pendingScores.end()) return false; // booked by a flush already
    // The count is read before the erase, which makes the iterator invalid.
    m_scoreInLevel += it->count;
    m_pendingScore -= it->count;
    m_pendingScores.erase(it);
    if (UIHeadManager* head = m_UIHeadManager.get()) head->showScore(m_scoreInLevel);
    return true;
}

void LevelManager::FlushPendingScores() {
    // Books all waiting scores at once. With 500 booked and 60 and 120 pending the total becomes
    // 680. The timers still running then find no entry for their id and change nothing, so nothing
    // counts twice.
    if (m_pendingScores.empty()) return;
    for (const PendingScore& p : m_pendingScores)
        m_scoreInLevel += p.count;
    m_pendingScores.clear();
    m_pendingScore = 0;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->showScore(m_scoreInLevel);
}

// ---------------------------------------------------------------------------------------
// Continues

void LevelManager::Revive(bool isAdsRevive) {
    // Drops any easing, and moveOnce does not start it again once a continue has been used.
    ResetRate();
    isGameOver = false;
    // A count at or below zero starts again from 5, and a positive one gains 5: -1 gives 5, 3
    // gives 8.
    StepLeft = StepLeft <= 0 ? 5 : StepLeft + 5;
    if (isAdsRevive)
        isRevivedByAds = true;
    else
        ++ReviveTime;
    if (UIHeadManager* head = m_UIHeadManager.get()) head->changeStep(StepLeft);
    M_GamePlay* gp = M_GamePlay::Instance.get();
    if (gp) gp->m_gameState(M_GameState::playing);
    // The rest concerns bomb boxes alone. Other levels stay in the playing state set above.
    if (!isMod_BombBox) return;
    for (engine::GameObject* bomb : engine::GameObject::FindGameObjectsWithTag("Item_Bomb"))
        if (ItemManager* item = bomb ? bomb->GetComponent<ItemManager>() : nullptr)
            item->CleanBombFrog();
    if (!gp) return;
    for (int x = 0; x < cells::kSize; ++x)
        for (int y = 0; y < cells::kSize; ++y)
            if (ItemManager* item = gp->ItemAt(x, y))
                if (item->ItemType == M_ItemType::BombBox) item->resetPower();
    // Replaces the playing state set earlier, once the boxes on the board have had their power
    // reset.
    gp->m_gameState(M_GameState::waitToCreateNew);
}

// ---------------------------------------------------------------------------------------
// The level's end

void LevelManager::EndLevel(const std::string& m_endString, bool isLevelComplete) {
    (void)m_endString;
    if (LevelSounds* sounds = LevelSounds::Instance()) sounds->StopTagAudio("ColorBomb");
    if (isLevelComplete) {
        // The moves left are stored at the win, separately from StepLeft, which can still change
        // afterwards.
        m_StepLeft_Win = StepLeft;
        if (UIHeadManager* head = m_UIHeadManager.get()) head->CloseAddOneMoves();
        M_GameData::setHeartUse(false);
        LevelSignals::levelCompleted().Invoke();
        // The reports and the bonus-phase flag are set off once, even if a completed level is
        // ended again. The steps above run on each such call.
        if (!isLevelEnd) {
            if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->isPrepareHarvest = true;
            isLevelEnd = true;
            Glb<AIManager>::Inst().SendPlayerData(true);
            Glb<AIManager>::Inst().EndLevel(true);
        }
        return;
    }
    // A failure is reported once. Revive clears isGameOver, so failing again after a continue is
    // reported again.
    if (!isGameOver) {
        Glb<AIManager>::Inst().SendPlayerData(false);
        Glb<AIManager>::Inst().EndLevel(false);
    }
    isGameOver = true;
}

void LevelManager::StartPrepareHarvest() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    // Acts just after EndLevel has set isPrepareHarvest for a win. Boss levels wait 1.6 and others
    // 1.0.
    if (gp && gp->isPrepareHarvest) waitToHarvest(isModBoss ? 1.6f : 1.0f);
}

void LevelManager::waitToHarvest(float time) {
    Common_Expand::delayCall(
        this,
        [this]() {
            if (LevelSounds* sounds = LevelSounds::Instance())
                sounds->PlayAudio(M_Functions::M_AudioName::End_Start);
            M_GamePlay* gp = M_GamePlay::Instance.get();
            // Set before the state returns to playing, so that moveOnce already sees the bonus
            // phase and skips the easing and the contribution list.
            if (gp) gp->isHarvest = true;
            // Removes any easing left from normal play before the bonus phase begins.
            ResetRate();
            if (gp) gp->m_gameState(M_GameState::playing);
            if (gp)
                for (const auto& m : gp->Level_ItemMachines)
                    if (ItemMachineManager* view = m ? m->Manager.get() : nullptr)
                        view->StopCreate();
        },
        time);
}

void LevelManager::HarvestEnd() {
    // The score of the bonus phase's last clears is still waiting on its timers: book it now
    // so the victory saves the full score.
    FlushPendingScores();
    Common_Expand::delayCall(
        this,
        [this]() {
            // Books scores that were added during the short delay, before the victory starts.
            FlushPendingScores();
            if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->StartPopupVictory();
            CheckActivtyEnergyState();
        },
        0.01f);
}

// ---------------------------------------------------------------------------------------
// Energy activities

void LevelManager::CheckActivtyEnergyState() {
    // Winning a level below the last one reached does not move the energy activity on, except in
    // test mode.
    if (M_GameData::getMapLevel(false) < M_GameData::getLastLevel() && !M_Functions::IsTestMod())
        return;
    if (M_GameData::GetIsInActivity()) return;
    if (!M_GameData::GetIsInActivityEnergy()) return;
    const int index = M_GameData::GetActivityEnergyIndex();
    if (index == 0) return;
    if (index == 1) {
        // b is the streak step before this win. From 0 to 3 the win marks the prize as due, and
        // from 4 on it goes to the separate reward call.
        const int b = M_GameData::GetActivityEnergyOneWinBefLv();
        if (b <= 3)
            M_GameData::SetActivityEnergyTakePrize(true);
        else
            M_GameData::SetActivityEnergyOneWinGetReward(b);
        // The setter caps the step at 4; handing it 5 keeps a streak past step 4 from counting as
        // finishing the track again.
        M_GameData::SetActivityEnergyOneWinCurLv(b + 1);
    } else if (index == 2) {
        const int b = M_GameData::GetActivityEnergyTotalWinBefLv();
        // The total before this win decides the prize, so it is marked at 1, 7 and 19. The total
        // goes up by one in either case.
        if (b == 1 || b == 7 || b == 19) M_GameData::SetActivityEnergyTakePrize(true);
        M_GameData::SetActivityEnergyTotalWinCurLv(b + 1);
    }
}

// ---------------------------------------------------------------------------------------
// Analytics figures (the pop-ups' level events rely on these exact sums)

float LevelManager::AverageContributeRatio() {
    // Not a plain getter: each call adds the progress since the last recorded move to the list.
    // The added entry also means the division below never has a zero count.
    ContributeList.push_back(GoalRatio() - preContributeRatio);
    float sum = 0.0f;
    for (float v : ContributeList)
        sum += v;
    return sum / static_cast<float>(ContributeList.size());
}

float LevelManager::Variance() {
    // The mean comes from AverageContributeRatio, so this call lengthens the list too. The result
    // is a sum of squared differences that leaves out the first entry and is not divided by the
    // count. Entries 0.1, 0.2 and 0.3 have mean 0.2 and give 0.01.
    const float mean = AverageContributeRatio();
    float sum = 0.0f;
    for (std::size_t i = 1; i < ContributeList.size(); ++i)
        sum += (ContributeList[i] - mean) * (ContributeList[i] - mean);
    return sum;
}

std::string LevelManager::getUseTime() const {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A system clock set back during the level would give a negative time, so it is held at 0.
    // 3725 seconds print as 01:02:05.
    const long long s = std::max(0LL, static_cast<long long>(now - LevelStartTime));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

// ---------------------------------------------------------------------------------------
// Scene loads

void LevelManager::LoadNextLevel() {
    // On the last level nothing is saved or loaded. During an activity the next scene loads
    // without moving the saved map level.
    if (MapCount >= Vals::Inst()._totalLevelCount) return;
    if (!M_GameData::GetIsInActivity()) M_GameData::setMapLevel(MapCount + 1);
    engine::SceneManager::LoadScene(2);
}

void LevelManager::restartLevel() {
    engine::SceneManager::LoadScene(Config::Scenes_LevelReplay);
}

void LevelManager::startLevel(int n) {
    // Sets the current level and the saved one together before the load, so both hold n when the
    // scene starts.
    MapCount = n;
    M_GameData::setMapLevel(n);
    engine::SceneManager::LoadScene("LevelScene");
}

void LevelManager::ResetStarOnLeave() {
    const int level = M_GameData::getMapLevel(false);
    // Clears the stars just when the current level equals the last level. Leaving a replay of
    // another level keeps its stars.
    if (level == M_GameData::getLastLevel()) M_GameData::setLevelStar(level, 0);
}
