/*
 * Maps a colour number to an index into seven sprites: 0 stays 0, and 61 to 66 become 1 to 6.
 */
#include "collect/DonutFly.h"

#include <string>

#include "engine/Debug.h"

void DonutFly::SetDonutColor(int color) {
    int k = -1;
    if (color == 0)
        k = 0;
    else if (color >= 61 && color <= 66)
        k = color - 60;
    // Other numbers keep the present sprite.
    if (k < 0) {
        engine::Debug::LogWarning("DonutFly: no sprite for colour " + std::to_string(color));
        return;
    }
    if (engine::SpriteRenderer* sr = SprDonut.get())
        sr->sprite = _sprites[static_cast<std::size_t>(k)];
}
