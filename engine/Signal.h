#pragma once
// Signal<Args...>: the listener list of buttons, toggles, sliders, input fields and skeleton
// animations.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners. Listeners added while it is invoked run from the next Invoke.
template <class... Args> class Signal {
public:
    using Fn = std::function<void(Args...)>;
    // Listeners are added at run time by code that owns them; a copied component starts
    // without any (they would call into the original's owners).
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            l.second = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners_)
            n += l.second ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            Fn fn = listeners_[i].second; // a listener may remove listeners
            if (fn) fn(args...);
        }
        std::erase_if(listeners_, [](const auto& l) { return !l.second; });
    }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int lastId_ = 0;
};

} // namespace engine
