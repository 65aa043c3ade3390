// A level session builds its scene and hands the level's end over through the interface's
// answers: every program that links the game has them, and a session without them stops at
// once with an error instead of playing a level whose end nobody hands over.
#include <gtest/gtest.h>

#include <string>

#include "level/LevelSession.h"
#include "level/LevelSessionHooks.h"

TEST(LevelSessionHooks, WithoutTheInterfaceASessionEndsWithAnError) {
    LevelSessionHooks* ui = LevelSessionHooks::Registered();
    ASSERT_NE(ui, nullptr) << "the interface registers its answers";
    LevelSessionHooks::Register(nullptr);
    const LevelOutcome o = LevelSession::PlayLevel({.level = 2, .seed = 1});
    LevelSessionHooks::Register(ui);
    EXPECT_EQ(o.end, PlayEnd::Error);
    EXPECT_NE(o.error.find("no level interface"), std::string::npos) << o.error;
    EXPECT_EQ(o.frames, 0);
}
