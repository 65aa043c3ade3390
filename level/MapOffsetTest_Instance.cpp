// The move-offset table's instance on its hidden persistent object.
#include "level/MapOffsetTest.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {
// The number of main levels, from the tuning asset "LevelRes/Vals".
int TotalLevelCount() {
    // Each failure here gives 0: a missing asset, text that is not a JSON object, or a field that
    // is absent or not an integer.
    auto text = engine::Resources::LoadText("LevelRes/Vals");
    if (!text) return 0;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value that the
    // next check catches.
    auto data = nlohmann::json::parse(text->text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return 0;
    auto it = data.find("_totalLevelCount");
    return it != data.end() && it->is_number_integer() ? it->get<int>() : 0;
}
} // namespace

MapOffsetTest& MapOffsetTest::Instance() {
    if (MapOffsetTest* existing = s_instance.get()) return *existing;
    engine::GameObject& go = engine::GameObject::Create("MapOffset");
    go.SetHideFlags(engine::HideFlags::HideAndDontSave);
    MapOffsetTest& test = go.AddComponent<MapOffsetTest>();
    // Registered before the table loads, so a nested call to Instance() would find this object
    // instead of making a second one.
    s_instance = &test;
    const int total = TotalLevelCount();
    auto text = engine::Resources::LoadText("LevelRes/Maps/MapLevelInfo/LevelOffset");
    if (!text) {
        // One zero per level plus index 0: a total of 120 gives 121 entries, and a total of 0
        // still gives one.
        LevelOffsets.assign(static_cast<std::size_t>(std::max(0, total) + 1), 0);
        engine::Debug::LogError(
            "关卡偏移获取失败:LevelRes/Maps/MapLevelInfo/LevelOffset not found");
    } else {
        LoadTable(text->text, total);
    }
    return test;
}
