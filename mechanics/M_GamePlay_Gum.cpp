// Gum rolls on the level controller's side: the end-of-turn roll-up of marked rolls, one
// piece per mark and pass, and the cell a roll leaves given back with what lay under it.
#include <string>

#include "board/M_GamePlay.h"
#include "board/SquareManager.h"
#include "engine/Random.h"
#include "rules/LevelRules.h"
#include "mechanics/TataGum.h"

// Runs the roll-up as a coroutine, one pass every 0.2 seconds, until maxCleanTataGumCount is used
// up; a count of 2 gives two passes. It then drops the per-roll counts and moves the game to
// waitToCreateNew. Each pass lets every live head try to clean, and a head's own entry in
// TargetCleanTataGumCountDic decides in which pass WaitClean is called.
engine::Routine M_GamePlay::TryCleanTata() {
    constexpr float kPass = 0.2f;
    while (true) {
        if (maxCleanTataGumCount <= 0) {
            TargetCleanTataGumCountDic.clear();
            m_gameState(M_GameState::waitToCreateNew);
            waitTime = 0.3f;
            co_return;
        }
        --maxCleanTataGumCount;
        if (LevelRules* lm = LevelRules::Instance.get()) {
            auto& heads = lm->Level_TataGums;
            // Goes from the back so that erasing a dead head doesn't shift the ones still to be
            // visited.
            for (int i = static_cast<int>(heads.size()) - 1; i >= 0; --i) {
                TataGum* head = heads[static_cast<std::size_t>(i)].get();
                if (!head) {
                    heads.erase(heads.begin() + i);
                    continue;
                }
                head->TryCleanGum(kPass);
                auto it = TargetCleanTataGumCountDic.find(head->GetInstanceID());
                if (it != TargetCleanTataGumCountDic.end()) {
                    // The old value is compared: an entry of 2 becomes 1 in the first pass, and
                    // the second pass sees 1 and calls WaitClean. Later passes go below 1 and
                    // don't call it again.
                    if (it->second-- == 1) head->WaitClean(false);
                } else {
                    head->WaitClean(false);
                }
            }
        }
        co_await engine::WaitForSeconds{kPass};
    }
}

void M_GamePlay::CleanTataGum(engine::Vector2 pos) {
    LevelRules* lm = LevelRules::Instance.get();
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    SquareManager* sq = SquareAt(x, y);
    if (!lm || !sq) return;
    // The level maps are stored row by row, nine to a row: cell (3, 2) is index 21.
    const int i = y * 9 + x;
    const int up = lm->map_Upper[i], low = lm->map_Bottom[i], top = lm->map_Top[i];
    sq->setState(static_cast<M_SquareState>(up), static_cast<M_SquareState>(low),
                 static_cast<M_SquareState>(top));
    auto pre = lm->TataPreItems.find(LevelCell{x, y});
    if (pre != lm->TataPreItems.end()) {
        PreLoadItem e = pre->second;
        // A stone's code is held here with 1000 added, so 1022 goes on as 22.
        if (static_cast<M_ItemType>(e[0]) == M_ItemType::Stone) e[1] -= 1000;
        CreateAnItemInStart(static_cast<M_ItemType>(e[0]), static_cast<M_ItemColor>(e[1]), x, y,
                            engine::Random::Range(0.0f, 0.5f), true, false);
        return;
    }
    TryCreateASquareItem(up, x, y, true);
    if (low == static_cast<int>(M_SquareState::MagicGrass)) lm->isMod_MagicGrass = true;
    if (low == static_cast<int>(M_SquareState::ScorchedPlace)) lm->isMod_Scorched = true;
}

void M_GamePlay::CleanTargetPosTata(int x, int y) {
    if (SquareManager* sq = SquareAt(x, y)) sq->CleanTataGum();
}
