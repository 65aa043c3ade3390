/*
 * Gives pools a dotted, readable type name and starts their coroutines on poolGroup, or on the
 * PoolManager when a pool has no group.
 */
#include "foundation/ObjectPool.h"

#include "foundation/PoolGroup.h"
#include "foundation/PoolManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane {

std::string PoolTypeFullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; on failure the mangled name is used.
    // Orvane::Pool<int> comes out as Orvane.Pool<int>.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::")) {
        name.replace(pos, 2, ".");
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
