// A text's caption: its own room up to kRoom bytes, the heap beyond, and the same bytes either
// way through every change.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Caption.h"

using engine::Caption;

namespace {

// Whether the caption's characters lie inside the caption itself.
bool InRoom(const Caption& c) {
    const auto self = reinterpret_cast<std::uintptr_t>(&c);
    const auto at = reinterpret_cast<std::uintptr_t>(c.data());
    return at >= self && at < self + sizeof(Caption);
}

void ExpectHolds(const Caption& c, std::string_view want) {
    EXPECT_EQ(c.view(), want);
    EXPECT_EQ(c.size(), want.size());
    EXPECT_EQ(c.c_str()[c.size()], '\0');
    EXPECT_EQ(InRoom(c), want.size() <= Caption::kRoom) << want.size() << " bytes";
}

TEST(Caption, KeepsItsCharactersInItsRoomUpToTheRoomsSize) {
    for (std::size_t n : {std::size_t{0}, std::size_t{15}, std::size_t{16}, Caption::kRoom,
                          Caption::kRoom + 1, std::size_t{400}}) {
        const std::string s(n, 'x');
        Caption c(s);
        ExpectHolds(c, s);
        Caption later;
        later = s;
        ExpectHolds(later, s);
    }
}

TEST(Caption, ChangesBetweenRoomAndHeapKeepTheBytes) {
    const std::string shortText = "Play on!", longText(200, 'L'), longer(300, 'M');
    Caption c(shortText);
    c = longText;
    ExpectHolds(c, longText);
    c = longer;
    ExpectHolds(c, longer);
    c = longText; // fits the heap room it has
    ExpectHolds(c, longText);
    c = shortText;
    ExpectHolds(c, shortText);
    c.clear();
    ExpectHolds(c, "");

    // Appending across the room's end, and within it.
    Caption a(std::string(Caption::kRoom - 2, 'a'));
    a += "bc";
    ExpectHolds(a, std::string(Caption::kRoom - 2, 'a') + "bc");
    a += 'd';
    ExpectHolds(a, std::string(Caption::kRoom - 2, 'a') + "bcd");
    a += "e";
    ExpectHolds(a, std::string(Caption::kRoom - 2, 'a') + "bcde");
}

TEST(Caption, TakesAViewOfItself) {
    for (std::size_t n : {std::size_t{20}, std::size_t{300}}) {
        std::string s(n, '.');
        s.replace(0, 3, "abc");
        Caption c(s);
        c = c.view().substr(3); // a shorter part of its own bytes
        ExpectHolds(c, s.substr(3));
        c = c.view(); // the whole of itself
        ExpectHolds(c, s.substr(3));
        c.append(c.view()); // itself twice
        ExpectHolds(c, s.substr(3) + s.substr(3));
    }
}

TEST(Caption, CopiesAndMovesAreIndependent) {
    for (std::size_t n : {std::size_t{30}, std::size_t{250}}) {
        const std::string s(n, 'q');
        Caption original(s);
        Caption copy(original);
        copy += "!";
        ExpectHolds(original, s);
        ExpectHolds(copy, s + "!");

        Caption moved(std::move(copy));
        ExpectHolds(moved, s + "!");
        ExpectHolds(copy, ""); // NOLINT(bugprone-use-after-move): a moved caption is empty
        copy = "again";
        ExpectHolds(copy, "again");

        Caption target("old");
        target = std::move(moved);
        ExpectHolds(target, s + "!");
        Caption& self = target; // moved onto itself through a second name
        target = std::move(self);
        ExpectHolds(target, s + "!");
    }
}

} // namespace
