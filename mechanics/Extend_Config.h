#pragma once
// The decoration table of the extend covers: which picture a cover block shows, by the key
// x·10 + y of its cell and the area's colour. Kept on the template "LevelRes/Extend_Config".

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"

struct ExtendDecorateSprite {
    engine::SpriteRef decorateSprite;
    std::vector<int> posList; // keys x·10 + y
    int colorGoupID = -1;     // -1: one picture for every colour, else a group number from 1
};

struct DecorateSpriteGroup {
    std::vector<engine::SpriteRef> sprites; // by colour − 1
};

class Extend_Config : public engine::Component {
public:
    static constexpr const char* kPath = "LevelRes/Extend_Config";

    std::vector<ExtendDecorateSprite> m_kExtendSpritesList;
    std::vector<DecorateSpriteGroup> m_kExtendSpritesGroupList;

    // The table, loaded from its template on first use; throws std::runtime_error when the
    // template is missing.
    static Extend_Config& Inst();
    engine::SpriteRef GetExtendDecorateSprite(int x, int y, int colorIdx) const;

    // The shipped table: the picture of the bomb's two cells, (0, 8), one per colour.
    static void RegisterTemplate();
    static void Reset(); // forgets the loaded table (tests, scene reloads)
};
