#pragma once
// Shared set-up of the engine core tests: a clean engine per test, ticking at 1/60 s.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "support/Frames.h"

using testkit::Frames;

namespace enginetest {

constexpr float kStep = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

} // namespace enginetest
