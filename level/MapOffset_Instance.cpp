// The move-offset table's instance on its hidden persistent object.
#include "level/MapOffset.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "foundation/tuning/Vals.h"

#include <algorithm>

// The first call makes the object and fills the table; later calls return at once while s_instance
// still refers to a live component.
MapOffsetTest& MapOffsetTest::Instance() {
    if (MapOffsetTest* existing = s_instance.get()) return *existing;
    engine::GameObject& go = engine::GameObject::Create("MapOffset");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    MapOffsetTest& test = go.AddComponent<MapOffsetTest>();
    s_instance = &test;
    // The level count sets the table's size in the fallback below and is handed to LoadTable
    // otherwise.
    const int total = Vals::Inst()._totalLevelCount;
    auto text = engine::Resources::LoadText("LevelRes/Maps/MapLevelInfo/LevelOffset");
    if (!text) {
        // max keeps a negative total from turning into a huge size; -1 gives a single zero entry.
        LevelOffsets.assign(static_cast<std::size_t>(std::max(0, total) + 1), 0);
        engine::Debug::LogError(
            "关卡偏移获取失败:LevelRes/Maps/MapLevelInfo/LevelOffset not found");
    } else {
        LoadTable(text->text, total);
    }
    return test;
}
