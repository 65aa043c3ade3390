#include "activities/ZQ_TaskManager.h"

#include <algorithm>
#include <array>
#include <vector>

#include "activities/ActivitySignals.h"
#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "foundation/saved/M_GameData.h"

namespace {

bool InBonusPhase() {
    bool harvest = false;
    ActivitySignals::bonusPhaseAsked().Invoke(harvest);
    return harvest;
}

// Counters that keep their largest value instead of a sum.
bool KeepsMaximum(int i) {
    using T = ZQ_TaskDataType;
    return i == static_cast<int>(T::Collect_Oneshot_Item_All) || i == static_cast<int>(T::Combo) ||
           i == static_cast<int>(T::CollectStar) || i == static_cast<int>(T::LevelPass);
}

} // namespace

const std::string& ZQ_TaskManager::TaskKey(ZQ_TaskDataType type, bool isDaily) {
    // Made once: a won level reads and writes every counter twice.
    static const auto keys = [] {
        std::array<std::array<std::string, 2>, TaskDataLength> out;
        for (int i = 0; i < TaskDataLength; ++i) {
            const auto t = static_cast<ZQ_TaskDataType>(i);
            out[static_cast<std::size_t>(i)] = {"TaskData_" + EnumName(t),
                                                "TaskData_Daily_" + EnumName(t)};
        }
        return out;
    }();
    const int i = static_cast<int>(type);
    if (i >= 0 && i < TaskDataLength) return keys[static_cast<std::size_t>(i)][isDaily ? 1 : 0];
    // A type outside the table: its key made for this call.
    thread_local std::string other;
    other = (isDaily ? "TaskData_Daily_" : "TaskData_") + EnumName(type);
    return other;
}

void ZQ_TaskManager::AddData(ZQ_TaskDataType type, int count, bool isHarvestValid) {
    if (InBonusPhase() && !isHarvestValid) return;
    TaskData_Buffer[type] += count;
}

void ZQ_TaskManager::SetData(ZQ_TaskDataType type, int count, bool isHarvestValid) {
    if (InBonusPhase() && !isHarvestValid) return;
    if (TaskData_Buffer[type] < count) TaskData_Buffer[type] = count;
}

void ZQ_TaskManager::AddDataForce(ZQ_TaskDataType type, int count) {
    addDataToPlayerPrefs_open(TaskKey(type, false), count);
    addDataToPlayerPrefs_open(TaskKey(type, true), count);
    TaskData_DataChange[type] += count;
}

int ZQ_TaskManager::GetTaskData(ZQ_TaskDataType type, bool isDaily) const {
    return engine::Prefs::GetInt(TaskKey(type, isDaily), 0);
}

void ZQ_TaskManager::addDataToPlayerPrefs_open(const std::string& name, int count) {
    engine::Prefs::SetInt(name, engine::Prefs::GetInt(name, 0) + count);
}

void ZQ_TaskManager::PushData(bool isAdd) {
    if (isAdd) {
        TaskDataCounts& b = TaskData_Buffer;
        if (M_GameData::GetDeliciousCandyTimeLeftInSeconds() > 0) {
            const std::vector<int> targets = M_GameData::GetDeliciousCandyTargetList();
            const int stage = M_GameData::DeliciousCandyLevel();
            if (stage >= 0 && stage < static_cast<int>(targets.size())) {
                const int t = targets[static_cast<std::size_t>(stage)] + 1;
                if (t >= 0 && t < TaskDataLength) {
                    M_GameData::DeliciousCandyCollectCount(
                        M_GameData::DeliciousCandyCollectCount() + b[t]);
                    engine::Debug::Log("DeliciousCandy + " + std::to_string(b[t]));
                }
            }
            if (M_GameData::DeliciousCandyCollectRate() >= 1)
                M_GameData::IsDeliciousCandyPopupReadyShow(true);
        }
        if (M_GameData::GetWateringTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Watering];
            M_GameData::SetWateringDropCount(M_GameData::GetWateringDropCount() + n);
            engine::Debug::Log("Watering + " + std::to_string(n));
        }
        if (M_GameData::GetFertilizerTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Fertilizer];
            M_GameData::SetFertilizerCount(M_GameData::GetFertilizerCount() + n);
            engine::Debug::Log("Fertilizer + " + std::to_string(n));
        }
        if (M_GameData::GetCandyBoomTimeLeftInSeconds() > 0) {
            const int n = b[ZQ_TaskDataType::Collect_Item_Multy];
            M_GameData::CandyBoomTargetCollectCount(M_GameData::CandyBoomTargetCollectCount() + n);
            engine::Debug::Log("CandyBoom + " + std::to_string(n));
            if (M_GameData::CandyBoomProgressRate() >= 1)
                M_GameData::IsCandyBoomPopupReadyShow(true);
        }
        for (int i = 0; i < TaskDataLength; ++i) {
            const auto type = static_cast<ZQ_TaskDataType>(i);
            TaskData_DataChange[i] += b[i];
            for (bool daily : {false, true}) {
                const std::string& key = TaskKey(type, daily);
                const int saved = engine::Prefs::GetInt(key, 0);
                if (KeepsMaximum(i))
                    engine::Prefs::SetInt(key, std::max(saved, b[i]));
                else
                    engine::Prefs::SetInt(key, saved + b[i]);
            }
        }
    }
    ResetDataBuffer();
}

void ZQ_TaskManager::AddAddFlyProcessData(std::shared_ptr<AddFlyProcessData> data) {
    if (!data) return;
    if (std::find(addFlyProcessDatas.begin(), addFlyProcessDatas.end(), data) !=
        addFlyProcessDatas.end())
        return;
    addFlyProcessDatas.push_back(std::move(data));
}

void ZQ_TaskManager::addAddFlyProcessCount(const AddFlyProcessData& data) {
    engine::Debug::Log("addAddFlyProcessCount " + std::string(data._isAdd ? "add " : "set ") +
                       std::to_string(data._addCount));
    if (addFlyProcessDatas.empty()) return;
    if (!data._isAdd) {
        for (auto& r : addFlyProcessDatas)
            if (r->_zq_FlyItemType != ZQ_FlyItemType::GoldPig && r->_type == data._type)
                r->_addCount = data._addCount;
        return;
    }
    if (data._zq_FlyItemType == ZQ_FlyItemType::GoldPig) {
        for (auto& r : addFlyProcessDatas)
            if (r->_zq_FlyItemType == ZQ_FlyItemType::GoldPig) {
                r->_addCount += data._addCount;
                break;
            }
        return;
    }
    for (auto& r : addFlyProcessDatas) {
        if (r->_zq_FlyItemType == ZQ_FlyItemType::GoldPig || r->_type != data._type) continue;
        r->_addCount += data._addCount;
        if (r->_zq_FlyItemType == ZQ_FlyItemType::RandomActivity)
            M_GameData::CandyBoomTargetCollectCount(M_GameData::CandyBoomTargetCollectCount() +
                                                    data._addCount);
        else if (r->_zq_FlyItemType == ZQ_FlyItemType::DeliciousCandy)
            M_GameData::DeliciousCandyCollectCount(M_GameData::DeliciousCandyCollectCount() +
                                                   data._addCount);
    }
}
