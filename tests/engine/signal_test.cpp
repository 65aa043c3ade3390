// Listener lists: order, listeners that add or remove listeners while the list runs, captures
// in place or out of it, and what each listener is handed.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Signal.h"

using engine::Signal;

TEST(Signal, ListenersChangingTheListWhileItRuns) {
    Signal<int> s;
    std::vector<std::string> ran;
    int second = 0, added = 0;
    s.AddListener([&](int v) {
        ran.push_back("first " + std::to_string(v));
        // Added now, it waits for the next Invoke.
        if (added == 0)
            added = s.AddListener([&](int w) { ran.push_back("added " + std::to_string(w)); });
    });
    second = s.AddListener([&](int) {
        ran.push_back("second");
        s.RemoveListener(second); // itself, while it runs
    });
    int third = 0;
    third = s.AddListener([&](int) { ran.push_back("third"); });
    s.AddListener([&](int v) {
        ran.push_back("fourth");
        if (v == 1) s.Invoke(2); // a nested Invoke sees the list as it is now
    });
    s.AddListener([&](int) { s.RemoveListener(third); }); // one that already ran
    s.Invoke(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 1", "second", "third", "fourth", "first 2",
                                             "third", "fourth", "added 2"}));
    EXPECT_EQ(s.listenerCount(), 4);
    ran.clear();
    s.Invoke(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 3", "fourth", "added 3"}));

    // Everything removed from inside: the rest of this Invoke runs none, the list is empty after.
    ran.clear();
    Signal<> t;
    t.AddListener([&] {
        ran.push_back("a");
        t.RemoveAllListeners();
        t.AddListener([&] { ran.push_back("late"); });
    });
    t.AddListener([&] { ran.push_back("b"); });
    t.Invoke();
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(t.listenerCount(), 1);
    t.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "late"}));
}

TEST(Signal, CapturesOfAnySizeAreRunAndFreedOnce) {
    auto token = std::make_shared<int>(0);
    std::array<int, 32> wide{}; // beyond the room a listener has in place
    wide[31] = 7;
    int sum = 0;
    {
        Signal<int> s;
        s.AddListener([token, &sum](int v) { sum += v + *token; });
        const int id = s.AddListener([token, wide, &sum](int v) { sum += v * wide[31]; });
        std::function<void(int)> wrapped = [token, &sum](int v) { sum += 100 * v; };
        s.AddListener(wrapped);
        EXPECT_EQ(token.use_count(), 5); // three listeners and the std::function
        s.Invoke(1);
        EXPECT_EQ(sum, 1 + 7 + 100);
        s.RemoveListener(id);
        EXPECT_EQ(token.use_count(), 4);
        Signal<int> copy = s; // a copy starts without listeners
        EXPECT_EQ(copy.listenerCount(), 0);
        copy.Invoke(5);
        EXPECT_EQ(sum, 108);
    }
    EXPECT_EQ(token.use_count(), 1); // every listener freed with the signal
}

TEST(Signal, EmptyListenersTakeAnIdAndNeverRun) {
    Signal<const std::string&> s;
    std::function<void(const std::string&)> none;
    const int a = s.AddListener(none);
    const int b = s.AddListener(nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(s.listenerCount(), 0);
    s.Invoke("x"); // nothing to call
    s.RemoveListener(a);
}

TEST(Signal, EachListenerGetsItsOwnCopyOfValueArguments) {
    Signal<std::string, int&> s;
    std::vector<std::string> seen;
    s.AddListener([&](std::string text, int& n) {
        seen.push_back(text);
        text += " changed";
        ++n;
    });
    s.AddListener([&](std::string&& text, int& n) {
        seen.push_back(std::move(text));
        ++n;
    });
    s.AddListener([&](const std::string& text, int&) { seen.push_back(text); });
    int n = 0;
    s.Invoke("hello", n);
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "hello", "hello"}));
    EXPECT_EQ(n, 2); // a reference argument is the caller's own
}
