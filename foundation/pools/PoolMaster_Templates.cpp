// The pooled kinds' templates and spawn hooks: a plain sprite for every kind, unless the
// module that owns the kind registered its own.
#include <array>

#include "engine/Render.h"
#include "engine/Resources.h"
#include "foundation/pools/PoolMaster.h"

namespace {

constexpr int kLastKind = 261;

std::array<PoolMaster::KindHooks, kLastKind + 1>& Kinds() {
    static std::array<PoolMaster::KindHooks, kLastKind + 1> kinds;
    return kinds;
}

} // namespace

bool PoolMaster::RegisterKind(PoolType type, KindHooks hooks) {
    const int n = static_cast<int>(type);
    if (n <= 0 || n > kLastKind) return false;
    Kinds()[static_cast<size_t>(n)] = std::move(hooks);
    return true;
}

const PoolMaster::KindHooks* PoolMaster::HooksOf(PoolType m_type) {
    const int n = static_cast<int>(m_type);
    return n > 0 && n <= kLastKind ? &Kinds()[static_cast<size_t>(n)] : nullptr;
}

void PoolMaster::RegisterEffectTemplates() {
    // Templates outlive engine resets and are never removed, so once every kind has one (its
    // own or the data's) a later call would only find them all again: each level's pool
    // master asks, and that search was some 900 instructions a kind.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (int n = 1; n <= kLastKind; ++n) {
        const auto type = static_cast<PoolType>(n);
        const std::string_view member = PoolTypeMemberName(type);
        if (member.empty()) {
            continue;
        }
        const std::string path = "LevelRes/Effects/" + std::string(member);
        // Data that registered a template of its own keeps it.
        if (engine::Resources::FindTemplate(path) != nullptr) {
            continue;
        }
        const KindHooks& hooks = Kinds()[static_cast<size_t>(n)];
        if (hooks.build) {
            engine::Resources::RegisterTemplate(path, hooks.build);
        } else {
            engine::Resources::RegisterTemplate(path, [](engine::GameObject& root) {
                root.AddComponent<engine::SpriteRenderer>();
            });
        }
    }
}
