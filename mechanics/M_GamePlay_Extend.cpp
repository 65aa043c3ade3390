// The level controller's extend areas: the covers and bombs built at set-up.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "rules/LevelRules.h"
#include "mechanics/ExtendBlock.h"
#include "mechanics/ExtendBombManager.h"

using engine::GameObject;
using engine::Ref;

// Builds each extend area in two steps: a cover on every cell the level lists, then one bomb that
// is handed those covers, the area's colour and its needed count. The area number from the map key
// picks the entry in the parallel need, colour and bomb-cell lists. The bomb ends up in the same
// slot of extendBomb, which is reset first, so a skipped area leaves an empty reference there.
void M_GamePlay::CreateExtendBlock() {
    LevelRules* lm = LevelRules::Instance.get();
    if (!lm) return;
    lm->extendBomb.assign(lm->extendNeedNum.size(), Ref<GameObject>());
    const engine::Template* blockT = m_Blocks.size() > 18 ? m_Blocks[18] : nullptr;
    const engine::Template* bombT = m_Blocks.size() > 19 ? m_Blocks[19] : nullptr;
    if (!blockT || !bombT) {
        engine::Debug::LogError("extend: no cover or bomb template");
        return;
    }
    for (const auto& [key, cells] : lm->extendVectorDic) {
        int area = -1;
        try {
            // Keys count from 1, so "1" gives area 0. Text that isn't a number throws and leaves
            // area at -1, which the range test below rejects along with "0".
            area = std::stoi(key) - 1;
        } catch (const std::exception&) {
        }
        // A key without its EXTEND group has no colour, count or bomb cell to build from.
        if (area < 0 || area >= static_cast<int>(lm->extendNeedNum.size()) ||
            area >= static_cast<int>(lm->extendNeedColor.size()) ||
            area >= static_cast<int>(lm->extendBombVector.size())) {
            engine::Debug::LogError("extend: area \"" + key + "\" has no EXTEND group");
            continue;
        }
        if (cells.empty()) continue;
        const auto a = static_cast<std::size_t>(area);
        const int colour = static_cast<int>(lm->extendNeedColor[a]);
        const LevelPoint bombCell = lm->extendBombVector[a];
        extendList.clear();
        for (const LevelCell& c : cells) {
            GameObject& go = engine::Instantiate(*blockT);
            go.transform().SetParent(m_transform, false);
            // Cell (4, 4) is the board's centre: x = 6 gives 320. Row 4 puts a cover at z -4.5 and
            // a bomb at -5.
            go.transform().localPosition = {(c.x - 4) * 160.0f, (c.y - 4) * 160.0f, c.y - 9 + 0.5f};
            go.transform().localScale = {1, 1, 1};
            if (auto* b = go.GetComponent<ExtendBlock>()) extendList.emplace_back(b);
        }
        // Runs after the whole area is instantiated; cover i belongs to cell i because both follow
        // the order of cells.
        for (std::size_t i = 0; i < extendList.size() && i < cells.size(); ++i)
            if (ExtendBlock* e = extendList[i].get())
                e->ChangeSprite(cells[i].x, cells[i].y, cells, colour, area, bombCell);
        GameObject& bomb = engine::Instantiate(*bombT);
        bomb.transform().SetParent(m_transform, false);
        bomb.transform().localPosition = {(bombCell.x - 4) * 160.0f, (bombCell.y - 4) * 160.0f,
                                          bombCell.y - 9};
        bomb.transform().localScale = {1, 1, 1};
        if (auto* m = bomb.GetComponent<ExtendBombManager>()) {
            m->m_gamePlay = this;
            m->Init(extendList, colour, lm->extendNeedNum[a]);
        }
        lm->extendBomb[a] = Ref<GameObject>(&bomb);
    }
}
