// Linked into every test program: a broken balance of the board's clear count fails the test
// that caused it (the game itself logs it and goes on with 0).
#include <gtest/gtest.h>

#include "board/M_GamePlay.h"
#include "match/ExplosionHold.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    ExplosionHold::SetFaultHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return true;
}();

} // namespace
