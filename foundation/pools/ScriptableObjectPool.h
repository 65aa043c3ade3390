#pragma once

#include <memory>
#include <string>

#include "foundation/pools/ObjectPool.h"

namespace Orvane {

// A pool of data assets of type T: plain objects with a text `name`. New instances are new
// assets; naming appends the instance number to the asset's name as well.
template <typename T> class ScriptableObjectPool : public ObjectPool<T> {
    using Base = ObjectPool<T>;

public:
    using Handle = typename Base::Handle;

protected:
    void nameInstance(const Handle& inst) override {
        Base::nameInstance(inst);
        if (inst) {
            inst->name = inst->name + PoolNumber(this->totalCount() + 1);
        }
    }
    Handle Instantiate(PoolArgs args) override {
        Handle inst = std::make_shared<T>();
        this->ItemSetArg(inst, args);
        return inst;
    }
};

} // namespace Orvane
