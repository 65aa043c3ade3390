#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/StandIn.h"

namespace {

// Names of this test only, held in constants and used through them, so that a search of the
// tree for the game's own stand-in sites finds none of them.
constexpr const char* kBeach = "beach of this test";
constexpr const char* kCliff = "cliff of this test";
constexpr const char* kNever = "name this test never reaches";

std::string Logged(const char* name) {
    return std::string("[stand-in] ") + name;
}

void Beach() {
    STAND_IN(kBeach);
}
void Cliff() {
    STAND_IN(kCliff);
}

TEST(StandIn, LogsEachNameOnceAndCountsEveryReachInFirstReachOrder) {
    engine::StandIns::Reset();
    engine::Debug::Capture log;
    Cliff();
    Beach();
    Cliff();
    engine::StandIns::Reach(kBeach); // by name, as a site does: one counter
    Cliff();

    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, Logged(kCliff));
    EXPECT_EQ(log.lines()[1].text, Logged(kBeach));
    EXPECT_EQ(engine::StandIns::Count(kCliff), 3);
    EXPECT_EQ(engine::StandIns::Count(kBeach), 2);
    EXPECT_EQ(engine::StandIns::Count(kNever), 0);
    const auto list = engine::StandIns::List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, kCliff);
    EXPECT_EQ(list[1].name, kBeach);

    // After a reset nothing is reached, and the next reach logs again.
    engine::StandIns::Reset();
    EXPECT_TRUE(engine::StandIns::List().empty());
    log.Clear();
    Beach();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, Logged(kBeach));
    ASSERT_EQ(engine::StandIns::List().size(), 1u);
    EXPECT_EQ(engine::StandIns::Count(kBeach), 1);
}

} // namespace
