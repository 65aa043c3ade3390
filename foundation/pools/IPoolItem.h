#pragma once

#include <span>
#include <string>
#include <variant>

#include "engine/Math.h"

namespace Orvane {

class AbstractObjectPool;

// One spawn argument. Spawns pass a short list of them (a group spawn passes the position
// and the rotation) as a span over the caller's own array, so a spawn allocates nothing.
using PoolArg = std::variant<std::monostate, bool, int, float, engine::Vector3, std::string>;
using PoolArgs = std::span<const PoolArg>;

// Plain pooled objects take part in pooling through this interface; a pool of a type that
// does not implement it only counts and hands out its objects.
class IPoolItem {
public:
    virtual ~IPoolItem() = default;
    virtual const std::string& PName() const = 0;
    virtual void PName(const std::string& name) = 0;
    virtual void PDestruct() = 0;
    virtual void POnSpawned(AbstractObjectPool& pool) = 0;
    virtual void POnDespawned(AbstractObjectPool& pool) = 0;
    virtual void PSetActive(bool active) = 0;
    virtual void PSetArg(PoolArgs args) = 0;
};

} // namespace Orvane
