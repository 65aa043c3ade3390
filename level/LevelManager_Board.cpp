// Level operations the board calls at set-up and in its end-of-turn steps.
//
// The stand-in bodies are marked below.
#include "engine/Debug.h"
#include "engine/StandIn.h"
#include "level/LevelManager.h"

#include <algorithm>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "collect/Collections.h"
#include "foundation/tuning/M_Functions.h"

// Special goal items for the first fill: at most two on the board at a time, each in a column
// top that holds a plain square, never two in neighbouring columns.
void LevelManager::PreLoadSpecialItem() {
    auto reserved = [this](int x, int y) {
        return std::find(PreLoadUserdPoses.begin(), PreLoadUserdPoses.end(), LevelCell{x, y}) !=
               PreLoadUserdPoses.end();
    };
    auto hasGoal = [this](int slot) {
        return m_Collections[static_cast<std::size_t>(slot - 1)] != Collections::NoCollection;
    };
    M_GamePlay* gp = M_GamePlay::Instance.get();
    for (;;) {
        if (m_specailItemInGame > 1 || SpecialNeeds[0] + SpecialNeeds[1] <= 0 ||
            m_maxSpecailItemInGame <= 0)
            return;
        const int a = M_Functions::RandomInt(9);
        int column = -1;
        for (int k = 1; k <= 9 && column < 0; ++k) {
            const int x = (a + k) % 9, y = ColumnTopLine[static_cast<std::size_t>(x)];
            const SquareManager* sq = gp ? gp->SquareAt(x, y) : nullptr;
            if (sq && sq->SquareState == M_SquareState::Normal && !reserved(x, y)) column = x;
        }
        if (column < 0) return;
        const int r = M_Functions::RandomInt(3);
        int slot = 1;
        if ((r == 2 || (SpecialNeeds[0] <= 0 && SpecialNeeds[1] <= 0)) && hasGoal(3) &&
            SpecialNeeds[2] > 0)
            slot = 3;
        else if ((r >= 1 || (SpecialNeeds[0] <= 0 && SpecialNeeds[2] <= 0)) && hasGoal(2) &&
                 SpecialNeeds[1] > 0)
            slot = 2;
        // A draw of 0 when slot 1 needs no more: slot 2 takes the item while it still needs
        // some, so no slot receives more than it needs.
        if (slot == 1 && SpecialNeeds[0] <= 0 && hasGoal(2) && SpecialNeeds[1] > 0) slot = 2;
        --SpecialNeeds[static_cast<std::size_t>(slot - 1)];
        const int code = static_cast<int>(m_Collections[static_cast<std::size_t>(slot - 1)]);
        const int type = code == static_cast<int>(M_ItemType::CookieClown)
                             ? static_cast<int>(M_ItemType::CookieClown)
                             : static_cast<int>(M_ItemType::Specail);
        const int y = ColumnTopLine[static_cast<std::size_t>(column)];
        m_PreLoadItems.push_back({type, code, column, y});
        ++m_specailItemInGame;
        PreLoadUserdPoses.push_back({column, y});
        for (int n : {column - 1, column + 1})
            if (n >= 0 && n <= 8) PreLoadUserdPoses.push_back({n, ColumnTopLine[static_cast<std::size_t>(n)]});
    }
}

// Stand-in: the board edge and its shadow are not drawn.
void LevelManager::createEdgeAndShadow() {
    STAND_IN("LevelManager.createEdgeAndShadow");
}

// Stand-in: the clouded cells are not opened (the sun's "diban_ruchang" event calls it).
void LevelManager::PendingSpace() {
    STAND_IN("LevelManager.PendingSpace");
}

// Stand-in: no santa-gift creation is queued.
bool LevelManager::TryDoPC() {
    STAND_IN("LevelManager.TryDoPC");
    return false;
}
