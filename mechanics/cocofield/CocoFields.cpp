/*
 * Runs the waiting blooms' callbacks at the end of a turn if the level rules turn coco fields on,
 * and never holds the turn up.
 */
#include "mechanics/cocofield/CocoFields.h"

#include <functional>

#include "mechanics/cocofield/CocoFieldManager.h"
#include "rules/LevelRules.h"

StepResult CocoFields::EndOfTurn(BoardContext& ctx) {
    if (ctx.rules && ctx.rules->isMod_CocoField) RunCocoFieldActions();
    return StepResult::Next;
}

void CocoFields::RunCocoFieldActions() {
    for (std::size_t i = m_CocoItemList.size(); i-- > 0;) {
        if (i >= m_CocoItemList.size()) continue;
        std::shared_ptr<CocoFieldItem> record = m_CocoItemList[i];
        if (!record) {
            m_CocoItemList.erase(m_CocoItemList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (record->DelayToCreateCoco) {
            // Taken out of the record before the call, so a later pass finds nothing to run again.
            const engine::Callback action = std::move(record->DelayToCreateCoco);
            record->DelayToCreateCoco = nullptr;
            action();
        }
    }
}
