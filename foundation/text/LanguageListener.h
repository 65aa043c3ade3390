#pragma once

#include <functional>

// The subscription of one component's Refresh to the language change.
class LanguageListener {
public:
    LanguageListener() = default;
    LanguageListener(const LanguageListener&) {} // a copy starts unsubscribed
    LanguageListener& operator=(const LanguageListener&) { return *this; }
    ~LanguageListener() { Unsubscribe(); }

    void Subscribe(std::function<void()> refresh);
    void Unsubscribe();

private:
    int id_ = 0;
    const void* util_ = nullptr; // the LanguageUtil subscribed to
};
