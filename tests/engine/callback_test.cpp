// The tween calls' callback type: empty where a std::function would be, what it holds runs,
// is copied, moved and destroyed once, whether it sits in place or in a block apart.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/Callback.h"

using engine::Callback;

namespace {

void Bump(int* n) {
    ++*n;
}
int g_calls = 0;
void Count() {
    ++g_calls;
}

} // namespace

TEST(Callback, EmptyWhereAStdFunctionWouldBe) {
    EXPECT_FALSE(Callback());
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(Callback(none));
    g_calls = 0;
    Callback plain(&Count);
    ASSERT_TRUE(plain);
    plain();
    Callback wrapped(std::function<void()>([] { ++g_calls; }));
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(g_calls, 2);
    wrapped = nullptr;
    EXPECT_FALSE(wrapped);
}

// Captures of a shared count: the count tells how many copies of the callable are alive.
TEST(Callback, CopiesMovesAndDestroysWhatItHoldsInPlaceOrOnTheHeap) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "apart" : "in place");
        auto hits = std::make_shared<int>(0);
        std::array<char, 64> padding{}; // more than the room: the callable goes to a block apart
        Callback a;
        if (large)
            a = [hits, padding] { *hits += 1 + padding[0]; };
        else
            a = [hits] { ++*hits; };
        EXPECT_EQ(hits.use_count(), 2);
        Callback b = a; // a copy of its own
        EXPECT_EQ(hits.use_count(), 3);
        a();
        b();
        Callback c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(hits.use_count(), 3);
        c();
        EXPECT_EQ(*hits, 3);
        b = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_EQ(hits.use_count(), 2);
        b = nullptr;
        EXPECT_EQ(hits.use_count(), 1);
    }
}

TEST(Callback, AMutableCallableKeepsItsStateBetweenCalls) {
    int seen = 0;
    Callback counter([n = 0, &seen]() mutable { seen = ++n; });
    counter();
    counter();
    EXPECT_EQ(seen, 2);
    int n = 0;
    Callback bump([&n] { Bump(&n); });
    bump();
    EXPECT_EQ(n, 1);
}
