#pragma once
// Signal<Args...>: the listener list of buttons, toggles, sliders, input fields and skeleton
// animations.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
void* PoolAllocate(std::size_t size); // see Object.h
void PoolRelease(void* p, std::size_t size) noexcept;
} // namespace detail

// A list of listeners. Listeners added while it is invoked run from the next Invoke.
//
// Pooled effects bind their skeletons anew in every level, so adding a listener must not ask
// the heap: each listener lives in a node of its own from the engine's block pools (which
// outlast an engine reset), linked in the order added, with the listener's captures in the
// node when they fit in kRoom bytes (else in a pool block of their own). Adding a listener
// never moves another, so Invoke calls each in place, without a copy, even while listeners add
// or remove listeners: one removed during an Invoke is only marked (it runs no more) and is
// freed once the outermost Invoke returns.
template <class... Args> class Signal {
public:
    static constexpr std::size_t kRoom = 40;

    // Listeners are added at run time by code that owns them; a copied component starts
    // without any (they would call into the original's owners).
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    ~Signal() {
        while (Node* n = head_) {
            head_ = n->next;
            Free(n);
        }
    }

    // Returns an id for RemoveListener. Each call runs the listener with its own copies of
    // the arguments passed by value, as a std::function would.
    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, std::nullptr_t>) int AddListener(F&& f) {
        static_assert(std::is_invocable_v<D&, Args...>, "a listener takes the signal's arguments");
        const int id = ++lastId_;
        if constexpr (std::is_constructible_v<bool, const D&>) // std::function, function pointers
            if (!static_cast<bool>(f)) return id;
        Node* n = ::new (detail::PoolAllocate(sizeof(Node))) Node;
        try {
            if constexpr (InPlace<D>) {
                ::new (static_cast<void*>(n->room)) D(std::forward<F>(f));
            } else {
                static_assert(alignof(D) <= 16, "pool blocks are 16-aligned");
                void* block = detail::PoolAllocate(sizeof(D));
                try {
                    *reinterpret_cast<D**>(n->room) = ::new (block) D(std::forward<F>(f));
                } catch (...) {
                    detail::PoolRelease(block, sizeof(D));
                    throw;
                }
            }
        } catch (...) {
            n->~Node();
            detail::PoolRelease(n, sizeof(Node));
            throw;
        }
        n->ops = &kOps<D>;
        n->id = id;
        (tail_ ? tail_->next : head_) = n;
        tail_ = n;
        return id;
    }
    // An empty listener: it takes an id and never runs.
    int AddListener(std::nullptr_t) { return ++lastId_; }

    void RemoveListener(int id) {
        for (Node* n = head_; n; n = n->next)
            if (n->id == id && n->live) {
                Drop(n);
                break;
            }
        Sweep();
    }
    void RemoveAllListeners() {
        for (Node* n = head_; n; n = n->next)
            Drop(n);
        Sweep();
    }
    int listenerCount() const {
        int count = 0;
        for (const Node* n = head_; n; n = n->next)
            count += n->live ? 1 : 0;
        return count;
    }
    void Invoke(Args... args) {
        Node* const last = tail_; // the listeners added from here on wait for the next Invoke
        if (!last) return;
        ++invoking_;
        struct Done {
            Signal& s;
            ~Done() {
                --s.invoking_;
                s.Sweep();
            }
        } done{*this};
        for (Node* n = head_;; n = n->next) {
            if (n->live) n->ops->run(n->room, args...);
            if (n == last) break;
        }
    }

private:
    struct Ops {
        void (*run)(void* room, Args&... args);
        void (*destroy)(void* room);
    };
    struct Node {
        Node* next = nullptr;
        const Ops* ops = nullptr;
        int id = 0;
        bool live = true;
        alignas(void*) unsigned char room[kRoom];
    };

    template <class D>
    static constexpr bool InPlace = sizeof(D) <= kRoom && alignof(D) <= alignof(void*);
    template <class D> static D* Held(void* room) {
        if constexpr (InPlace<D>)
            return std::launder(static_cast<D*>(room));
        else
            return *static_cast<D**>(room);
    }
    template <class D> static void Run(void* room, Args&... args) {
        std::invoke(*Held<D>(room), static_cast<Args>(args)...);
    }
    template <class D> static void Destroy(void* room) {
        D* held = Held<D>(room);
        held->~D();
        if constexpr (!InPlace<D>) detail::PoolRelease(held, sizeof(D));
    }
    template <class D> static constexpr Ops kOps{&Run<D>, &Destroy<D>};

    void Drop(Node* n) {
        if (!n->live) return;
        n->live = false;
        ++dropped_;
    }
    static void Free(Node* n) {
        n->ops->destroy(n->room);
        n->~Node();
        detail::PoolRelease(n, sizeof(Node));
    }
    // Frees the dropped listeners, unless one of them may still be running.
    void Sweep() {
        if (invoking_ > 0 || dropped_ == 0) return;
        Node* prev = nullptr;
        for (Node* n = head_; n;) {
            Node* next = n->next;
            if (n->live) {
                prev = n;
            } else {
                (prev ? prev->next : head_) = next;
                Free(n);
            }
            n = next;
        }
        tail_ = prev;
        dropped_ = 0;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int lastId_ = 0;
    int invoking_ = 0;
    int dropped_ = 0;
};

} // namespace engine
