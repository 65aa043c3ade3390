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

void LevelManager::OpenExtendBlock() {
    M_GamePlay* gp = M_GamePlay::Instance.get();
    std::vector<int> areas;
    areas.swap(canOpenIndex); // a second bomb of the same wave finds the list empty
    if (!gp) return;
    for (int area : areas) {
        for (const auto& [key, cells] : extendVectorDic) {
            if (AreaOfKey(key) != area) continue;
            for (const LevelCell& c : cells) {
                SquareManager* sq = gp->SquareAt(c.x, c.y);
                if (!sq) continue;
                const int code = static_cast<int>(sq->SquareState);
                if (code < 100) continue;
                // A 1xx cell holds its state under the cover; the pending pieces (3xx) come
                // back as plain cells until their pieces are built here.
                int state = code - 100;
                if (code >= 300) {
                    engine::Debug::LogWarning("extend: pending piece " + std::to_string(code) +
                                              " opens as a plain cell");
                    state = static_cast<int>(M_SquareState::Normal);
                }
                int bottom = map_Bottom.Get(c.x, c.y, 0);
                if (bottom >= 100) bottom = state;
                const int top = map_Top.Get(c.x, c.y, 0);
                sq->setState_Upper(static_cast<M_SquareState>(state));
                sq->setState_Bottom(static_cast<M_SquareState>(bottom));
                if (top > 1 && top < 100) sq->setState_Top(static_cast<M_SquareState>(top));
                // The cell's piece: its element, else a candy of the level's colours.
                gp->TryCreateASquareItem(state, c.x, c.y, false);
                if (!gp->ItemPool[c.x][c.y] && !sq->isBlocked && !sq->isEmpty) {
                    const int given = gp->ItemIndex[c.x][c.y];
                    gp->CreateANewItemInStart(given > 0 ? CertainItem(given - 1) : RandomItem(true),
                                              c.x, c.y, 0, false, true);
                }
            }
        }
    }
}
