// The level controller's side of the extend areas: the flights into the bombs and the
// opening of an area's cells.
#include <algorithm>
#include <string>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Debug.h"
#include "level/LevelManager.h"

int LevelManager::flyItemToExtendCount() {
    flyItemToExtend.erase(std::remove_if(flyItemToExtend.begin(), flyItemToExtend.end(),
                                         [](const auto& r) { return !r; }),
                          flyItemToExtend.end());
    return static_cast<int>(flyItemToExtend.size());
}

namespace {
int AreaOfKey(const std::string& key) {
    try {
        return std::stoi(key) - 1;
    } catch (const std::exception&) {
        return -1;
    }
}
} // namespace

bool LevelManager::ExtendAreaHasCells(std::size_t area) const {
    for (const auto& [key, cells] : extendVectorDic)
        if (!cells.empty() && AreaOfKey(key) == static_cast<int>(area)) return true;
    return false;
}
