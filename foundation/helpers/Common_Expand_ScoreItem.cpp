// Score colour of a board item.

#include "board/ItemManager.h"
#include "foundation/helpers/Common_Expand.h"

engine::Color Common_Expand::getScoreColor(engine::GameObject* item) {
    const ItemManager* im =
        item != nullptr && item->alive() ? item->GetComponent<ItemManager>() : nullptr;
    return getScoreColor(im != nullptr ? static_cast<int>(im->m_Color) : 0);
}
