// Special-candy blasts: their areas, scores, sounds and task counts, chains and the release
// of the running-clears count.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "activities/ZQ_TaskManager.h"
#include "collect/MultyExPlosionEffect_5.h"
#include "engine/Engine.h"
#include "engine/Skeleton.h"
#include "foundation/helpers/Common_Expand.h"
#include "level/ScoreManager.h"
#include "mechanics/ColorBombManager.h"
#include "support/BoardFixture.h"

namespace {

using fixture::Cells;
using fixture::V;

using fixture::Text;

void Advance(float seconds, float dt = 0.002f) {
    for (float t = 0; t < seconds; t += dt)
        engine::Engine::Tick(dt);
}

// The claimed cells of a blast pair.
std::string Claimed(const MarchManager::BlastPair& p) {
    if (p.size() < 2 || p[1].empty()) return "";
    return Text(p[1][0]);
}

engine::GameObject* Go(fixture::Board& b, int x, int y) {
    return b.gp().ItemPool[x][y].get();
}

// Waits until the "Explosion_Cross" guard is free (an earlier test may have taken it at a
// later time on the clock that the engine reset rewound).
void FreeCrossGuard() {
    for (int i = 0; i < 2000 && Common_Expand::isTimeLock("Explosion_Cross", 0.25f); ++i)
        engine::Engine::Tick(0.3f);
    engine::Engine::Tick(0.3f);
}

long long MultyCount() {
    return ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Item_Multy];
}

TEST(BlastArea, CrossInCornerClaimsOnlyBoardCellsNotClearedYet) {
    fixture::Board b;
    b.Set({"1 2 3", "1X 2 3"});      // cross at (0,0)
    b.gp().m_wholeMarch = {V(0, 0)}; // its own cell was reached by the match
    auto pair = b.march().checkMultyExplosion(Go(b, 0, 0), V(0, 0));
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(pair[0].size(), 1u);
    const auto& entry = pair[0][0];
    EXPECT_EQ(entry[1].x, 1); // code 1
    EXPECT_EQ(Claimed(pair), "0,1 1,0 1,1");
    EXPECT_EQ(Text(b.gp().m_wholeMarch), "0,0 0,1 1,0 1,1");
    EXPECT_EQ(Text(b.gp().m_MultyExplosionMarch), "0,1 1,0 1,1");
    EXPECT_EQ(b.gp().m_MultyExplosionList.size(), 1u);
}

TEST(BlastArea, RowClaimsLeftToRightSkippingClaimedCells) {
    fixture::Board b;
    b.Set({"1 2 3 4 3R 1 2 3 4", "5 5 5 5 5 5 5 5 5"});
    b.gp().m_wholeMarch = {V(2, 1)};
    b.gp().m_MultyExplosionMarch = {V(6, 1)};
    auto pair = b.march().checkMultyExplosion(Go(b, 4, 1), V(4, 1));
    EXPECT_EQ(pair[0][0][1].x, 3);
    EXPECT_EQ(Claimed(pair), "0,1 1,1 3,1 4,1 5,1 7,1 8,1");
    // A column special claims its column bottom to top.
    fixture::Board c;
    c.Set({"1", "2", "3C"});
    auto col = c.march().checkMultyExplosion(Go(c, 0, 0), V(0, 0));
    EXPECT_EQ(col[0][0][1].x, 2);
    EXPECT_EQ(Claimed(col), "0,0 0,1 0,2");
}

TEST(BlastArea, DragonsOnlyUnderLock1OrLock2) {
    fixture::Board b;
    b.Set({"41D 41DL2 41DL3 41DL 2R"});
    auto pair = b.march().checkMultyExplosion(Go(b, 4, 0), V(4, 0));
    EXPECT_EQ(Claimed(pair), "1,0 3,0 4,0");
}

TEST(BlastArea, SpecialUnderLock1GoesOffOnlyForTheSquareAttack) {
    fixture::Board b;
    b.Set({"1 2XL 3"});
    EXPECT_TRUE(b.march().checkMultyExplosion(Go(b, 1, 0), V(1, 0)).empty());
    MarchManager::CellList none;
    auto pair = b.march().checkMultyExplosion(Go(b, 1, 0), V(1, 0), none, false, true);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0].size(), 1u);
}

TEST(BlastArea, PlainCandyAndOtherKinds) {
    fixture::Board b;
    b.Set({"1 2S 3Q 4O"});
    EXPECT_TRUE(b.march().checkMultyExplosion(Go(b, 0, 0), V(0, 0)).empty());
    auto stone = b.march().checkMultyExplosion(Go(b, 1, 0), V(1, 0));
    ASSERT_EQ(stone.size(), 2u); // a pair without an entry
    EXPECT_TRUE(stone[0].empty());
    auto sq = b.march().checkMultyExplosion(Go(b, 2, 0), V(2, 0));
    EXPECT_EQ(sq[0][0][1].x, 4);
    EXPECT_EQ(Claimed(sq), "2,0");
    const int magic = b.item(3, 0)->magicPower;
    auto bottle = b.march().checkMultyExplosion(Go(b, 3, 0), V(3, 0));
    EXPECT_TRUE(bottle[0].empty());
    EXPECT_EQ(b.item(3, 0)->magicPower, magic + 1);
    EXPECT_TRUE(b.march().checkMultyExplosion(nullptr, V(0, 0)).empty());
}

TEST(BlastArea, ItemlessTargetsByCode) {
    struct Case {
        int state, code;
        bool claimed;
    } cases[] = {{12, 1, true},    {38, 3, true},     {73, 1, true},    {75, 1022, true},
                 {79, 1, false},   {79, 2, true},     {79, 1022, true}, {99, 1, true},
                 {99, 1012, true}, {99, 1022, false}, {1, 3, false},    {2, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MarchManager::IsItemlessTarget(c.state, c.code), c.claimed)
            << c.state << " code " << c.code;
    fixture::Board b;
    b.Set({". . 2X", ". 1 ."});
    b.square(0, 1)->SquareState = M_SquareState::TataGum;
    b.square(1, 1)->SquareState = M_SquareState::Macaroon;
    auto pair = b.march().checkMultyExplosion(Go(b, 2, 1), V(2, 1));
    EXPECT_EQ(Claimed(pair), "1,0 1,1 2,1"); // the gum cell is not a cross target
}

// Runs the blast of the special at the cell as a caller does, and lets it play out.
void Blast(fixture::Board& b, int x, int y) {
    auto pair = b.march().checkMultyExplosion(Go(b, x, y), V(x, y));
    ASSERT_FALSE(pair.empty());
    b.gp().doMultyExplosion(pair, ExplosionHold(b.gp()));
}

TEST(BlastScore, CrossScores600AndNothingPerItem) {
    fixture::Board b;
    b.Set({"1 2 3", "4 1X 5", "6 1 2"});
    FreeCrossGuard();
    const long long before = MultyCount();
    Blast(b, 1, 1);
    Advance(1.0f);
    EXPECT_EQ(b.level().m_scoreInLevel, 600);
    EXPECT_EQ(MultyCount(), before + 1);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(b.item(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(BlastScore, RowScores100PerRemovedItem) {
    fixture::Board b;
    auto& combos = engine::GameObject::Create("Score").AddComponent<ScoreManager>();
    b.Set({"1 2 3 4 2R 5 6 1 2"});
    Blast(b, 4, 0);
    Advance(1.0f);
    EXPECT_EQ(b.level().m_scoreInLevel, 900); // eight candies and the special itself
    EXPECT_EQ(combos.Combos, 9);              // one combo per removed item
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(BlastScore, SecondCrossWithinQuarterSecondIsSilentButScores) {
    fixture::Board b;
    b.Set({"1X . . . . . . . 2X"});
    FreeCrossGuard();
    const long long before = MultyCount();
    Blast(b, 0, 0);
    Advance(0.1f);
    Blast(b, 8, 0);
    Advance(1.0f);
    EXPECT_EQ(MultyCount(), before + 1);
    EXPECT_EQ(b.level().m_scoreInLevel, 1200);
    engine::Engine::Tick(0.3f);
    b.Set({"3X"});
    Blast(b, 0, 0);
    Advance(0.5f);
    EXPECT_EQ(MultyCount(), before + 2); // after the guard, counted again
}

TEST(BlastChain, SpecialInAreaGoesOffAfterDistanceDelay) {
    fixture::Board b;
    // Row special at (0,0); a column special two cells away at (2,0); a five-match at (4,0).
    b.Set({"2 . . . .", "1R 3 4C 5 F"});
    Blast(b, 0, 0);
    // Keys, not pointers: the column special is gone once its blast has removed it.
    const std::uint64_t col = engine::Ref<engine::GameObject>(Go(b, 2, 0)).key();
    const std::uint64_t five = engine::Ref<engine::GameObject>(Go(b, 4, 0)).key();
    auto exploded = [&](std::uint64_t k) { return b.gp().m_ExploedItems.count(k) != 0; };
    const float colAt = 0.01f + 2 * 0.05625f;
    const float fiveAt = 0.01f + 4 * 0.05625f + 0.2f;
    // Delayed calls land on the first frame at or after their time: allow a few frames.
    const float slack = 0.015f;
    Advance(colAt - slack);
    EXPECT_FALSE(exploded(col));
    Advance(2 * slack);
    EXPECT_TRUE(exploded(col));
    EXPECT_FALSE(exploded(five));
    Advance(fiveAt - colAt - 2 * slack);
    EXPECT_FALSE(exploded(five));
    Advance(2 * slack);
    EXPECT_TRUE(exploded(five));
    // The column blast took the candy above it.
    Advance(0.6f);
    EXPECT_EQ(b.item(2, 1), nullptr);
}

TEST(BlastChain, AnItemBlastsOnceAndNewItemsInFreedSlotsAreFresh) {
    fixture::Board b;
    b.Set({"1X"});
    engine::GameObject* go = Go(b, 0, 0);
    auto pair = b.march().checkMultyExplosion(go, V(0, 0));
    b.gp().doMultyExplosion(pair, ExplosionHold(b.gp()));
    b.gp().doMultyExplosion(pair, ExplosionHold(b.gp())); // met again before it resolved: skipped
    EXPECT_EQ(b.gp().explosionCount(), 1);
    EXPECT_TRUE(b.gp().HasExploded(go));
    Advance(0.5f);
    EXPECT_EQ(b.gp().explosionCount(), 0);
    // The blasted item is gone; a new item made now must not count as blasted, even if it
    // takes the freed object slot.
    b.Set({"1X"});
    EXPECT_FALSE(b.gp().HasExploded(Go(b, 0, 0)));
}

TEST(BlastFive, ColourIsTheDrawnOneElseOneOnTheBoardElseNone) {
    fixture::Board b;
    b.level().ItemRates = {0, 0, 100, 0, 0, 0, 0, 0, 0}; // every draw is blue (3)
    b.Set({"2 3", "5 2"});
    EXPECT_EQ(b.gp().GetFiveMarchColor(), M_ItemColor::Color_B);
    // Cells cleared in this check do not count.
    b.gp().m_wholeMarch = {V(1, 1)};
    const M_ItemColor other = b.gp().GetFiveMarchColor();
    EXPECT_TRUE(other == M_ItemColor::Color_Y || other == M_ItemColor::Color_V);
    b.gp().m_wholeMarch = {V(0, 0), V(1, 0), V(0, 1), V(1, 1)};
    EXPECT_EQ(b.gp().GetFiveMarchColor(), M_ItemColor::Color_Null);
}

TEST(BlastFive, FiveMatchInABlastClearsItsColourAndGivesTheCountBack) {
    fixture::Board b;
    Advance(0.02f); // past the level start, which sets the colour rates
    b.level().ItemRates = {0, 100, 0, 0, 0, 0, 0, 0, 0}; // yellow (2)
    // The row special at (0,0) reaches the five-match at (3,0); above them two colours.
    b.Set({"1 2 1 2 2", "3R 3 3 F 3"});
    Blast(b, 0, 0);
    Advance(4.0f);
    EXPECT_EQ(b.gp().m_FiveMarchColor, M_ItemColor::Color_Y);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(b.item(x, 0), nullptr) << x;
        const bool yellow = x == 1 || x == 3 || x == 4;
        EXPECT_EQ(b.item(x, 1) == nullptr, yellow) << x;
    }
    EXPECT_TRUE(b.gp().m_FiveMarchMultyExploList.empty());
    EXPECT_TRUE(b.gp().m_FiveShineHolds.empty());
    EXPECT_EQ(b.gp().explosionCount(), 0);
    // A five-match with nothing of any colour left to take holds nothing.
    fixture::Board c;
    c.Set({"3R F"});
    Blast(c, 0, 0);
    Advance(3.0f);
    EXPECT_EQ(c.item(1, 0), nullptr);
    EXPECT_EQ(c.gp().explosionCount(), 0);
}

TEST(BlastFive, ViewEventStartsTheShineAndItsEndTakesTheSpecialAway) {
    fixture::Board b;
    Advance(0.02f); // past the level start, which sets the colour rates
    b.level().ItemRates = {0, 100, 0, 0, 0, 0, 0, 0, 0}; // yellow (2)
    b.Set({"1 2 1 2", "3R 3 3 F"});
    // The five-match's view: its yellow blast fires "yuanjian_tiao" at 0.5 s and ends at 1 s.
    engine::SkeletonData::Register(
        "Test/FiveView",
        engine::SkeletonData::Parse(R"({"animations": {"5_baozha_huang": {"duration": 1.0,
            "events": [{"name": "yuanjian_tiao", "time": 0.5}]}}})",
                                    "FiveView"));
    engine::GameObject* five = Go(b, 3, 0);
    engine::Transform* t = five->transform().Find("Item");
    engine::GameObject& child =
        t ? t->gameObject() : engine::GameObject::Create("Item", &five->transform());
    auto& sk = child.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = engine::SkeletonData::Load("Test/FiveView");
    sk.Initialize(true);
    child.AddComponent<MultyExPlosionEffect_5>();
    const engine::Ref<engine::GameObject> fiveRef(five);

    Blast(b, 0, 0);
    const float goesOff = 0.01f + 3 * 0.05625f + 0.2f + 0.01f;
    Advance(goesOff + 0.3f); // blasted, its animation before the event
    EXPECT_TRUE(fiveRef);
    EXPECT_EQ(b.gp().m_FiveShineHolds.size(), 1u);
    EXPECT_NE(b.item(1, 1), nullptr);
    Advance(3.0f);
    EXPECT_FALSE(fiveRef); // gone with the end of its blast animation
    EXPECT_EQ(b.item(1, 1), nullptr);
    EXPECT_EQ(b.item(3, 1), nullptr);
    EXPECT_NE(b.item(0, 1), nullptr);
    EXPECT_TRUE(b.gp().m_FiveShineHolds.empty());
    EXPECT_EQ(b.gp().explosionCount(), 0);
}

TEST(BlastBombSlices, OneSliceOfTheColourPerBombAndCallUntilTheLast) {
    fixture::Board b;
    b.Set({"1"});
    auto near = std::make_shared<ColorBombItem>();
    near->Destroy_PosList = Cells("0,0 1,0");
    near->ColorLefts = {M_ItemColor::Color_G,    M_ItemColor::Color_Y,    M_ItemColor::Color_G,
                        M_ItemColor::Color_Null, M_ItemColor::Color_Null, M_ItemColor::Color_Null};
    near->ColorCount = 3;
    auto far = std::make_shared<ColorBombItem>(*near);
    far->Destroy_PosList = Cells("5,5");
    b.gp().m_ColorBombs = {near, far};
    const long long bombs =
        ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Color_Bomb];
    // Two cells of the area in one call still clear one slice: the first green one.
    b.gp().CheckBombColorClean(Cells("0,0 1,0"), M_ItemColor::Color_G);
    EXPECT_EQ(near->ColorLefts[0], M_ItemColor::Color_Null);
    EXPECT_EQ(near->ColorLefts[2], M_ItemColor::Color_G);
    EXPECT_EQ(near->ColorCount, 2);
    EXPECT_EQ(far->ColorCount, 3);                                  // none of the cells in its area
    b.gp().CheckBombColorClean(Cells("1,0"), M_ItemColor::Color_B); // no blue slice
    EXPECT_EQ(near->ColorCount, 2);
    b.gp().CheckBombColorClean(Cells("1,0"), M_ItemColor::Color_Null); // a cleared slice stays
    EXPECT_EQ(near->ColorCount, 2);
    b.gp().CheckBombColorClean(Cells("1,0"), M_ItemColor::Color_G);
    b.gp().CheckBombColorClean(Cells("1,0"), M_ItemColor::Color_Y);
    EXPECT_EQ(near->ColorCount, 0);
    ASSERT_EQ(b.gp().m_BombStartList.size(), 1u);
    EXPECT_EQ(b.gp().m_BombStartList[0], near);
    EXPECT_EQ(ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Color_Bomb],
              bombs + 1);
}

TEST(BlastHelpers, LineEffectsAndRemoveAround) {
    EXPECT_EQ(M_GamePlay::GetEffectPoolType(M_ItemColor::Color_G, 2), PoolType::FX_shu_green);
    EXPECT_EQ(M_GamePlay::GetEffectPoolType(M_ItemColor::Color_O, 3), PoolType::FX_heng_orange);
    EXPECT_EQ(M_GamePlay::GetEffectPoolType(M_ItemColor::Color_Bless, 2), PoolType::FX_shu_red);
    EXPECT_EQ(M_GamePlay::GetEffectPoolType(M_ItemColor::Color_Multy, 3), PoolType::FX_heng_yellow);
    EXPECT_EQ(M_GamePlay::GetEffectPoolType(M_ItemColor::Color_G, 1), PoolType::FX_heng_yellow);
    auto left = M_GamePlay::tryRemoveAround(Cells("0,0 2,2 4,4 6,6 7,7"), V(4, 4));
    EXPECT_EQ(Text(left), "0,0 7,7");
}

} // namespace
