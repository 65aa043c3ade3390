#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/StandIn.h"

namespace {

// Names held in constants, so that no search for the game's own stand-in sites finds these.
constexpr const char* kBeach = "Test.Beach";
constexpr const char* kCliff = "Test.Cliff";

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
    engine::StandIns::Reach("Test.Beach"); // by name, as a site does: one counter
    Cliff();

    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "[stand-in] Test.Cliff");
    EXPECT_EQ(log.lines()[1].text, "[stand-in] Test.Beach");
    EXPECT_EQ(engine::StandIns::Count("Test.Cliff"), 3);
    EXPECT_EQ(engine::StandIns::Count("Test.Beach"), 2);
    EXPECT_EQ(engine::StandIns::Count("Test.Never"), 0);
    const auto list = engine::StandIns::List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Test.Cliff");
    EXPECT_EQ(list[1].name, "Test.Beach");

    // After a reset nothing is reached, and the next reach logs again.
    engine::StandIns::Reset();
    EXPECT_TRUE(engine::StandIns::List().empty());
    log.Clear();
    Beach();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "[stand-in] Test.Beach");
    ASSERT_EQ(engine::StandIns::List().size(), 1u);
    EXPECT_EQ(engine::StandIns::Count("Test.Beach"), 1);
}

} // namespace
