#include "platform/ZQ_SDKConfig.h"

#include "engine/Engine.h"

namespace {
// The shipped list, taken before any channel rewrites it; an engine reset puts it back.
const std::vector<std::string> kShipped = ZQ_SDKConfig::IAP_SKU_consumes;
[[maybe_unused]] const bool kHooked = [] {
    engine::Engine::OnReset("sdk_config", [] { ZQ_SDKConfig::IAP_SKU_consumes = kShipped; });
    return true;
}();
} // namespace

const std::vector<std::string>& ZQ_SDKConfig::DefaultConsumes() {
    return kShipped;
}
