// The colour shine of a five-match: when its targets convert and blast, and what the codes
// turn the candies into; the running-clears count and the five-match count come back.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "support/BoardFixture.h"

namespace {

using fixture::V;

void Advance(float seconds) {
    const float dt = 0.005f;
    for (float t = 0; t < seconds - 1e-4f; t += dt)
        engine::Engine::Tick(dt);
}

// A shine from (0, 0) over red candies 4 and 8 cells away, its unit parked as a swap parks it.
void StartShine(fixture::Board& b, int code) {
    b.Set({"4 1 2 1 4 1 2 1 4"});
    engine::Engine::Tick(0.005f);
    M_GamePlay& gp = b.gp();
    gp.ItemPool[0][0] = {}; // the five-match has gone off
    gp.m_FiveMarchMultyExploList = {V(4, 0), V(8, 0)};
    gp.fiveMarchCount = 2;
    gp.m_FiveShineHolds.push_back({V(0, 0), std::make_shared<ExplosionHold>(gp)});
    gp.FiveMarchShine(V(0, 0), M_ItemColor::Color_R, code);
}

TEST(FiveShine, TargetsConvertByDistanceAndBlastAfterTheFarthest) {
    fixture::Board b;
    StartShine(b, 1050);
    M_GamePlay& gp = b.gp();
    const engine::Ref<engine::GameObject> near = gp.ItemPool[4][0], far = gp.ItemPool[8][0];
    Advance(0.39f);
    EXPECT_EQ(gp.fiveMarchCount, 2);
    Advance(0.03f); // 0.42 s: the target 4 cells away has converted
    EXPECT_EQ(gp.fiveMarchCount, 1);
    Advance(0.40f); // 0.82 s: and the one 8 cells away
    EXPECT_EQ(gp.fiveMarchCount, 0);
    EXPECT_EQ(gp.explosionCount(), 1); // the sequence's own unit, until the blast step
    Advance(1.15f);                    // 1.97 s: the blasts wait for the farthest target's delay
    EXPECT_TRUE(gp.ItemPool[4][0] == near);
    EXPECT_TRUE(gp.ItemPool[8][0] == far);
    EXPECT_EQ(gp.explosionCount(), 2); // both cell blasts hold the count, the sequence let go
    Advance(0.06f);                    // 2.03 s
    EXPECT_FALSE(gp.ItemPool[4][0]);
    EXPECT_FALSE(gp.ItemPool[8][0]);
    Advance(1.0f);
    EXPECT_EQ(gp.explosionCount(), 0);
    EXPECT_LE(gp.fiveMarchCount, 0);
    EXPECT_TRUE(gp.m_FiveShineHolds.empty());
}

TEST(FiveShine, LineCodeMakesAColumnFirstThenARow) {
    fixture::Board b;
    StartShine(b, 1002);
    Advance(0.42f);
    EXPECT_EQ(b.item(4, 0)->ItemType, M_ItemType::FourMarch_Column);
    Advance(0.40f);
    EXPECT_EQ(b.item(8, 0)->ItemType, M_ItemType::FourMarch_Row);
}

TEST(FiveShine, TargetsGoneBeforeTheirFlashStillLetTheSequenceEnd) {
    fixture::Board b;
    b.Set({"4 1 4 1 4 1 2 1 4"});
    engine::Engine::Tick(0.005f);
    M_GamePlay& gp = b.gp();
    gp.ItemPool[0][0] = {};
    gp.m_FiveMarchMultyExploList = {V(2, 0), V(4, 0), V(8, 0)};
    gp.fiveMarchCount = 3;
    gp.FiveMarchShine(V(0, 0), M_ItemColor::Color_R, 1050);
    for (int x : {4, 8}) { // cleared before their flash
        engine::Destroy(gp.ItemPool[x][0].get());
        gp.ItemPool[x][0] = {};
    }
    Advance(1.0f);
    EXPECT_LE(gp.fiveMarchCount, 0); // else the turn would wait in its five-match state
    Advance(2.0f);
    EXPECT_EQ(gp.explosionCount(), 0);
}

} // namespace
