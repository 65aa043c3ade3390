#pragma once
// Callback: a callable of no arguments, like std::function<void()>, that keeps captures of up
// to kRoom bytes in place instead of on the heap (std::function keeps only 16). The tween
// calls take their callbacks as this: a lambda with a few references, cells and colours passed
// to OnComplete or DelayedCall is built straight into the tween's record without an allocation.
// Larger captures (a blast's lists, a skill's targets) go to a block of the engine's pools,
// which keeps the block for the next callback of that size.
//
// Made from an empty std::function or a null function pointer it is empty too, so `if (cb)`
// answers as the std::function would have. Copyable when what it holds is.
//
// ValueCallback<T> is the same for a callable taking a T (a tween's value or waypoint call).
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/detail/PoolMemory.h"

namespace engine {

template <class... Args> class BasicCallback {
public:
    static constexpr std::size_t kRoom = 56;

    BasicCallback() noexcept = default;
    BasicCallback(std::nullptr_t) noexcept {} // NOLINT(google-explicit-constructor)
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, BasicCallback> && std::is_invocable_v<D&, Args...>)
        BasicCallback(F&& f) { // NOLINT(google-explicit-constructor)
        if constexpr (std::is_constructible_v<bool, const D&>) // std::function, function pointers
            if (!static_cast<bool>(f)) return;
        if constexpr (InPlace<D>) {
            ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(room_) = Apart<D>(std::forward<F>(f));
        }
        ops_ = &kOps<D>;
    }
    BasicCallback(const BasicCallback& o) {
        if (!o.ops_) return;
        o.ops_->manage(Op::Copy, const_cast<unsigned char*>(o.room_), room_);
        ops_ = o.ops_;
    }
    BasicCallback(BasicCallback&& o) noexcept { Take(o); }
    BasicCallback& operator=(const BasicCallback& o) {
        if (this != &o) *this = BasicCallback(o);
        return *this;
    }
    BasicCallback& operator=(BasicCallback&& o) noexcept {
        if (this != &o) {
            reset();
            Take(o);
        }
        return *this;
    }
    BasicCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~BasicCallback() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // As std::function, a const call runs the callable as it is (a mutable lambda may change).
    void operator()(Args... args) const {
        ops_->run(const_cast<unsigned char*>(room_), std::forward<Args>(args)...);
    }

    void reset() noexcept {
        if (!ops_) return;
        ops_->manage(Op::Destroy, room_, nullptr);
        ops_ = nullptr;
    }

private:
    enum class Op { Copy, Move, Destroy };
    // Moved by moving the callable, so only one that cannot throw on a move stays in place.
    template <class D>
    static constexpr bool
        InPlace = sizeof(D) <= kRoom &&
                  alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

    // A callable too large for the room, built in a pool block of its own.
    template <class D, class A> static D* Apart(A&& from) {
        static_assert(alignof(D) <= 16, "pool blocks are 16-aligned");
        void* block = detail::PoolAllocate(sizeof(D));
        try {
            return ::new (block) D(std::forward<A>(from));
        } catch (...) {
            detail::PoolRelease(block, sizeof(D));
            throw;
        }
    }
    template <class D> static D* Held(void* room) {
        if constexpr (InPlace<D>)
            return std::launder(static_cast<D*>(room));
        else
            return *static_cast<D**>(room);
    }
    template <class D> static void Run(void* room, Args... args) {
        (*Held<D>(room))(std::forward<Args>(args)...);
    }
    template <class D> static void Manage(Op op, void* from, void* to) {
        D* held = Held<D>(from);
        switch (op) {
        case Op::Copy:
            if constexpr (std::is_copy_constructible_v<D>) {
                if constexpr (InPlace<D>)
                    ::new (to) D(*held);
                else
                    *static_cast<D**>(to) = Apart<D>(*held);
            } else {
                std::abort(); // a callable that cannot be copied was copied
            }
            break;
        case Op::Move:
            if constexpr (InPlace<D>) {
                ::new (to) D(std::move(*held));
                held->~D();
            } else {
                *static_cast<D**>(to) = held;
            }
            break;
        case Op::Destroy:
            held->~D();
            if constexpr (!InPlace<D>) detail::PoolRelease(held, sizeof(D));
            break;
        }
    }
    void Take(BasicCallback& o) noexcept {
        if (!o.ops_) return;
        o.ops_->manage(Op::Move, o.room_, room_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }

    struct Ops {
        void (*run)(void*, Args...);
        void (*manage)(Op, void*, void*);
    };
    template <class D> static constexpr Ops kOps{&Run<D>, &Manage<D>};

    alignas(void*) unsigned char room_[kRoom];
    const Ops* ops_ = nullptr; // null: empty
};

using Callback = BasicCallback<>;
template <class T> using ValueCallback = BasicCallback<T>;
static_assert(sizeof(Callback) == 64, "a callback fills one cache line");

} // namespace engine
