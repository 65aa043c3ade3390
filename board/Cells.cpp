/*
 * Checks the pointer and alive flag before looking up the item component.
 */
#include "board/Cells.h"

#include "board/ItemManager.h"
#include "engine/Object.h"

namespace cells {

ItemManager* ItemOf(engine::GameObject* go) {
    return go && go->alive() ? go->GetComponent<ItemManager>() : nullptr;
}

} // namespace cells
