#pragma once
// The handle of a load that completes over frames (LoadSceneAsync, Resources::LoadAsync).
// Copies share one state. A routine can `co_await` it. An empty operation (a failed request)
// reads as done, so nothing waits on it forever.

#include <memory>

namespace engine {

namespace detail {
struct AsyncState {
    virtual ~AsyncState() = default;
    float progress = 0.0f;
    bool done = false;
    bool allowActivation = true;
};
} // namespace detail

class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncState> state) : state_(std::move(state)) {}

    /// 0..1. A scene load holds at 0.9 while its activation is not allowed.
    float progress() const { return state_ ? state_->progress : 1.0f; }
    bool isDone() const { return !state_ || state_->done; }
    bool allowSceneActivation() const { return !state_ || state_->allowActivation; }
    void SetAllowSceneActivation(bool allow) {
        if (state_) state_->allowActivation = allow;
    }
    /// False for the empty operation of a failed request.
    explicit operator bool() const { return state_ != nullptr; }

protected:
    std::shared_ptr<detail::AsyncState> state_;
};

} // namespace engine
