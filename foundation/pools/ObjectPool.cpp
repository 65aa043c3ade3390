/*
 * Turns a type's mangled name into a dotted one and chooses who runs a pool's routine. The group
 * and manager headers are needed only here, so the pool header can forward declare PoolGroup.
 */
#include "foundation/pools/ObjectPool.h"

#include "foundation/pools/PoolGroup.h"
#include "foundation/pools/PoolManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane {

std::string PoolTypeFullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter; if it fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string raw = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // The extra step over the second colon makes each "::" a single dot.
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(raw[i]);
        }
    }
    return name;
}

PoolRoutine AbstractObjectPool::StartRoutine(engine::Routine routine) {
    if (poolGroup != nullptr) {
        return poolGroup->StartRoutine(std::move(routine));
    }
    PoolManager& manager = PoolManager::Instance();
    return PoolRoutine{engine::Ref<engine::Component>(manager),
                       manager.StartCoroutine(std::move(routine))};
}

} // namespace Orvane
