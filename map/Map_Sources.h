#pragma once
// The map's item table: the levels that introduce a new item, with the item's icon, ordered
// by level (the template "LevelRes/Map_Sources"). Entry 33 is the monthly calendar's unlock
// level. Also MapSource, the map scene's holder of the loading curtain and sprite tables.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/tuning/M_Functions.h"

namespace engine {
class Template;
}

struct NewItemPair {
    int Level = 0;
    engine::SpriteRef Icon;
};

class Map_Sources : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/Map_Sources";
    // Registers the game's own table at the path (replacing what is there).
    static void RegisterTemplate();

    std::vector<NewItemPair> ItemPair;

    // The loaded table; null with the error "no Map_Sources pfb" when the template is missing.
    static Map_Sources* _Inst();
    static void ResetForTests();

    // The icon of the item first met at exactly that level (the later entry of two); none
    // otherwise.
    engine::SpriteRef GetLevelIcon(int level) const;
    // The level of entry i; -1 outside the table.
    int GetLevel(int i) const;

    static const std::string& StarShiningInMap() { return M_Functions::Star_Shining_in_map; }

private:
    static inline engine::Ref<Map_Sources> _inst;
};

// The map scene's resources.
class MapSource : public engine::Component {
public:
    static inline engine::Ref<MapSource> Instance;
    const engine::Template* m_LoadingCanvas = nullptr;
    std::vector<engine::SpriteRef> m_collections;
    std::vector<engine::SpriteRef> HeadImgs = std::vector<engine::SpriteRef>(1000);

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance.reset();
    }
};
