// The asserting build (FIZZLEPOP_ASSERTS, the sanitizer build of .ci/run) runs every test with
// assert() live, whatever its build type defines.
#include <gtest/gtest.h>

#include "rules/LevelData.h"

#if defined(FIZZLEPOP_ASSERTS) && defined(NDEBUG)
#error "FIZZLEPOP_ASSERTS is on but NDEBUG is defined: assert() would be off"
#endif

TEST(AssertionsDeathTest, ALayerIndexOffTheBoardStopsTheAssertingBuild) {
#ifndef FIZZLEPOP_ASSERTS
    GTEST_SKIP() << "built without FIZZLEPOP_ASSERTS";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LayerMap layer;
    EXPECT_DEATH((void)layer[LayerMap::Size], "index");
    EXPECT_EQ(layer[LayerMap::Size - 1], 1);
#endif
}
