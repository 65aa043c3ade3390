// Score colour of a board item.

#include "foundation/helpers/GameHooks.h"
#include "foundation/helpers/Common_Expand.h"

engine::Color Common_Expand::getScoreColor(engine::GameObject* item) {
    const bool live = item != nullptr && item->alive();
    return getScoreColor(live ? GameHooks::Board().ItemColorCode(*item) : 0);
}
