// libFuzzer target: skeleton data files and curve data are read from the resource folder; any
// bytes are read or refused with a logged error, and what reads can be played and evaluated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Curve.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Skeleton.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Debug::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (SkeletonDataRef d = SkeletonData::Parse(text, "fuzz")) {
        SkeletonState state;
        state.SetData(d);
        for (const auto& a : d->animations) {
            state.SetAnimation(0, a.name, true);
            state.AddAnimation(1, a.name, false, 0);
            state.Update(0.1f);
        }
        state.Update(10.0f);
        state.ClearTracks();
    }
    const nlohmann::json j = engine::ParseJson(text);
    AnimationCurve c;
    if (!j.is_discarded() && AnimationCurve::FromJson(j, c)) {
        for (float t : {-2.0f, 0.0f, 0.37f, 1.0f, 5.5f})
            (void)c.Evaluate(t);
    }
    return 0;
}
