#pragma once

// Coco fields: the grown fields and the yellow-flower blooms of this turn (CocoFieldItem
// records). A bloom waits for the end of the turn, where its field grows; the field's pieces
// and flowers are CocoFieldManager and SingleCocoManager.

#include <memory>
#include <vector>

#include "board/BoardMechanic.h"
#include "engine/PooledVector.h"

struct CocoFieldItem;

class CocoFields final : public BoardMechanic {
public:
    // The grown fields on the board and the blooms waiting to grow (from the block pools).
    engine::PooledVector<std::shared_ptr<CocoFieldItem>> m_CocoItemList;

    StepResult EndOfTurn(BoardContext& ctx) override;
    // Every waiting bloom grows its field (last listed first).
    void RunCocoFieldActions();
};
