// Macaroon plates (cakes per clear, their order and colours), colour-wheel bombs (slices,
// arming, the whole-board clear) and conveyor belts (one segment per turn, floors, coco
// fields), with the portal doors' activations.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/MoveEffectManager.h"
#include "board/SquareManager.h"
#include "board/level_scene_fixture.h"
#include "level/UIHeadManager.h"
#include "mechanics/ColorBombManager.h"
#include "mechanics/MacaroonManager.h"

namespace {

// `cells` maps board coordinates to square codes and any cell not named is a plain 1. `tail`
// follows the main matrix, which is where further sections such as MATRIX_TOP or PASSLINE go.
std::string Level(const std::map<std::pair<int, int>, std::string>& cells,
                  const std::string& header = "GM 1\nCIN1 1/30/0\n",
                  const std::string& rates = "ITR 17/17/17/17/16/16/0/0/0\n",
                  const std::string& tail = "") {
    std::string text = header + "LMT 0/25\nSSC 1000/2500/4000\n" + rates + "MATRIX_UP\n";
    // Rows are written from the top, y = 8, down to y = 0, as the level text expects.
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            auto it = cells.find({x, y});
            text += (x ? " " : "") + (it == cells.end() ? std::string("1") : it->second);
        }
        text += "\n";
    }
    return text + tail;
}

using Entry = MoveEffectManager::CheckEntry;
// Builds one struck cell for a clear's check list; the colour matters only to tests that pass one.
Entry At(int x, int y, int colour = 1) {
    return {{static_cast<float>(x), static_cast<float>(y)}, 0, colour};
}

} // namespace

class Plates : public LevelSceneTest {};

TEST_F(Plates, AClearTakesOneCakePerPlateItTouches) {
    // Plates at (1, 1) and (4, 1): their rings share (3, 1) and (3, 2).
    OpenText(Level({{{1, 1}, "38"}, {{4, 1}, "38"}}));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_EQ(gp->m_Macaroons.size(), 2u);
    MacaroonItem& left = *gp->m_Macaroons[0];
    MacaroonItem& right = *gp->m_Macaroons[1];
    // Three cells of the left plate's ring.
    gp->CheckMacaroonClean({At(0, 1), At(0, 2), At(1, 3)}, {0, 2}, false);
    // Three ring cells in one clear still cost one cake, 9 to 8, and the right plate, which none
    // of them touches, keeps its nine.
    EXPECT_EQ(left.LeftCount, 8);
    EXPECT_EQ(right.LeftCount, 9);
    // Both cells lie in both rings, so this single clear takes one cake from each plate.
    gp->CheckMacaroonClean({At(3, 1), At(3, 2)}, {3, 1}, false);
    EXPECT_EQ(left.LeftCount, 7);
    EXPECT_EQ(right.LeftCount, 8);
    // A whole-board clear hits a plate once however often it reaches it.
    gp->CheckMacaroonClean({At(0, 1)}, {4, 4}, true);
    // The first of these calls takes the left plate from 7 to 6; the second reaches it through
    // another cell and must change nothing.
    gp->CheckMacaroonClean({At(0, 2)}, {4, 4}, true);
    EXPECT_EQ(left.LeftCount, 6);
}

// A clear whose check list came out empty (a chained blast whose cells another blast had
// claimed) touches no plate; the hook called with no list on purpose still hits every plate.
TEST_F(Plates, AClearThatReachedNoCellTakesNoCake) {
    OpenText(Level({{{1, 1}, "38"}, {{5, 5}, "38"}}));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_EQ(gp->m_Macaroons.size(), 2u);
    // The plates are told apart by their position, so the test does not depend on their order in
    // the list.
    const bool firstIsA = gp->m_Macaroons[0]->Macaroon_PosX == 1;
    MacaroonItem& a = *gp->m_Macaroons[firstIsA ? 0 : 1]; // the plate at (1, 1)
    MacaroonItem& b = *gp->m_Macaroons[firstIsA ? 1 : 0];
    // Goes through the general clear path with an empty list. The next call takes the same path
    // with one cell beside plate a, which shows that the path does reach the plates.
    MoveEffectManager::Instance->checkCleanBlock({}, {4, 4}, false, false);
    EXPECT_EQ(a.LeftCount, 9);
    EXPECT_EQ(b.LeftCount, 9);
    MoveEffectManager::Instance->checkCleanBlock({At(0, 1)}, {0, 1}, false, false);
    EXPECT_EQ(a.LeftCount, 8);
    EXPECT_EQ(b.LeftCount, 9);
    // Called directly, the empty list means every plate: a goes from 8 to 7 and b from 9 to 8.
    gp->CheckMacaroonClean({}, {4, 4}, false);
    EXPECT_EQ(a.LeftCount, 7);
    EXPECT_EQ(b.LeftCount, 8);
}

TEST_F(Plates, CakesLeaveLastFirstAndTheEmptyPlateFreesItsCells) {
    OpenText(Level({{{3, 3}, "38"}}, "GM 1\nCIN1 38/9/0\n"));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_EQ(gp->m_Macaroons.size(), 1u);
    MacaroonManager* mgr = gp->m_Macaroons[0]->m_Manager.get();
    ASSERT_EQ(mgr->m_Cakes.size(), 9u);
    // The back of the list is the cake that leaves first. It is held by a ref because the list
    // drops it at the hit while it still has to fly.
    const engine::Ref<MacaroonCake> first = mgr->m_Cakes.back();
    EXPECT_EQ(first->transform().localPosition.x, 20);
    EXPECT_EQ(first->transform().localPosition.y, -72);
    gp->CheckMacaroonClean({At(3, 3)}, {3, 3}, false);
    EXPECT_TRUE(first->isBoom);
    EXPECT_EQ(mgr->m_Cakes.size(), 8u);
    // With a macaroon goal the cake flies there and counts.
    EXPECT_TRUE(RunUntil([&] { return lm->m_UIHeadManager->ownCount1 == 1; }, 3));
    // Eight separate clears, one cake each, take the remaining eight. Put into a single clear, the
    // same eight hits would cost only one.
    for (int k = 0; k < 8; ++k)
        gp->CheckMacaroonClean({At(2, 3)}, {2, 3}, false);
    // The plate leaves the board's list and gives back its four cells at once, though its object
    // lives on until its closing animation is over.
    EXPECT_TRUE(gp->m_Macaroons.empty());
    for (auto [x, y] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{3, 4}, std::pair{4, 4}})
        EXPECT_EQ(gp->SquareAt(x, y)->SquareState, M_SquareState::Normal);
    // Taken while the manager still exists, so that its later destruction can be seen through the
    // ref.
    const engine::Ref<MacaroonManager> plate(mgr);
    EXPECT_TRUE(RunUntil([&] { return !plate; }, 3)); // "panzi" ends the plate
}

TEST(MacaroonColours, AFullColourPassesOnOnceWithoutTestingAgain) {
    std::array<int, 3> counts{0, 0, 0};
    // With nine cakes and three colours a colour is full at three. Colour 0 is picked four times
    // and ends with 3, so its fourth cake went elsewhere; colour 1 is also picked four times yet
    // ends with 5, since a cake passed on is taken without a check for fullness.
    for (int pick : {0, 0, 0, 1, 1, 1, 0, 1, 2})
        MacaroonManager::NextCakeColour(counts, pick, 9);
    EXPECT_EQ(counts, (std::array<int, 3>{3, 5, 1}));
}

class Bombs : public LevelSceneTest {
protected:
    // Uses at(), so a level that produced no bomb throws here instead of reading past the list.
    ColorBombItem& Bomb() { return *gp->m_ColorBombs.at(0); }
};

TEST_F(Bombs, AGroupClearsOneSliceOfItsColourAndTheLastArmsTheBomb) {
    OpenText(Level({{{3, 3}, "34"}}));
    ASSERT_TRUE(RunToPlaying());
    ColorBombItem& bomb = Bomb();
    // The slices are set by hand, with red twice, to show that one group clears a single slice
    // even when two would fit.
    bomb.ColorLefts = {M_ItemColor::Color_R, M_ItemColor::Color_R, M_ItemColor::Color_G,
                       M_ItemColor::Color_Y, M_ItemColor::Color_B, M_ItemColor::Color_V};
    // All three cells lie beside the bomb, but they form one group: the first red slice becomes
    // Color_Null, the second stays, and the count drops from 6 to 5.
    gp->CheckBombColorClean(std::vector<engine::Vector2>{{2, 3}, {2, 4}, {2, 2}},
                            M_ItemColor::Color_R);
    EXPECT_EQ(bomb.ColorLefts[0], M_ItemColor::Color_Null);
    EXPECT_EQ(bomb.ColorLefts[1], M_ItemColor::Color_R);
    EXPECT_EQ(bomb.ColorCount, 5);
    // A hit of colour 0 clears nothing, not even an already cleared slice.
    gp->CheckBombColorClean(std::vector<engine::Vector2>{{2, 3}}, M_ItemColor::Color_Null);
    EXPECT_EQ(bomb.ColorCount, 5);
    // One call for each of the five slices left brings the count from 5 to 0, and only then is the
    // bomb put on m_BombStartList.
    for (M_ItemColor c : {M_ItemColor::Color_R, M_ItemColor::Color_G, M_ItemColor::Color_Y,
                          M_ItemColor::Color_B, M_ItemColor::Color_V})
        gp->CheckBombColorClean(std::vector<engine::Vector2>{{5, 3}}, c);
    EXPECT_EQ(bomb.ColorCount, 0);
    EXPECT_EQ(gp->m_BombStartList.size(), 1u);
}

TEST_F(Bombs, TwoColoursLeaveTwoSlicesWithoutColour) {
    // Only the first two rates are above zero, so the level has two colours to fill six slices
    // with.
    OpenText(Level({{{3, 3}, "34"}}, "GM 1\nCIN1 1/30/0\n", "ITR 50/50/0/0/0/0/0/0/0\n"));
    ASSERT_TRUE(RunToPlaying(20));
    EXPECT_EQ(Bomb().ColorLefts[4], M_ItemColor::Color_Null);
    EXPECT_EQ(Bomb().ColorLefts[5], M_ItemColor::Color_Null);
}

TEST_F(Bombs, TheWholeBoardClearTakesEveryCandyButALockedOneAndHandsTheTurnBack) {
    // The single lock, code 8, is in the bottom left corner, over the candy at (0, 0).
    std::string top = "MATRIX_TOP\n";
    for (int y = 8; y >= 0; --y)
        top += y == 0 ? "8 1 1 1 1 1 1 1 1\n" : "1 1 1 1 1 1 1 1 1\n";
    OpenText(Level({{{3, 3}, "34"}}, "GM 1\nCIN1 1/30/0\n", "ITR 17/17/17/17/16/16/0/0/0\n", top));
    ASSERT_TRUE(RunToPlaying());
    // Kept to compare identity later: the same object must still be there, not a new candy in its
    // place.
    engine::GameObject* locked = gp->ItemPool[0][0].get();
    ASSERT_NE(locked, nullptr);
    // The clear is started by hand, so the state has to be set first; leaving this state is how
    // the loop below sees the end.
    gp->m_gameState(M_GameState::waitToColorBomb);
    gp->ColorBombStart({3, 3});
    EXPECT_EQ(gp->SquareAt(3, 3)->SquareState, M_SquareState::Normal);
    // The farthest cell goes after at most 1.1 * |(3.5, 3.5) - (8, 8)| * 0.08 s, then 0.6 s.
    bool over = false;
    // The distance is about 6.36, which gives 1.1 * 6.36 * 0.08 = 0.56 s, and with the 0.6 s about
    // 1.16 s in all. The frame limit only stops a clear that never ends.
    for (int f = 0; f < 120 && !over; ++f) {
        Frame();
        over = gp->m_gameState() != M_GameState::waitToColorBomb;
    }
    ASSERT_TRUE(over);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCreateNew);
    // The hit is spent on the lock: the candy stays and the top layer becomes Normal.
    EXPECT_EQ(gp->ItemPool[0][0].get(), locked); // the lock took the hit
    EXPECT_EQ(gp->SquareAt(0, 0)->SquareState_Top, M_SquareState::Normal);
    // Each cell but the locked one must be empty, the bomb's own four included, as the refill has
    // not run yet.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (x || y) {
                EXPECT_EQ(gp->ItemPool[x][y].get(), nullptr) << x << " " << y;
            }
}

TEST_F(Bombs, AnEmptyBoardEndsTheClearAfterAFractionOfASecond) {
    OpenText(Level({{{3, 3}, "34"}}));
    ASSERT_TRUE(RunToPlaying());
    // With no candy in the pool no cell adds a delay for its distance, which leaves only the
    // closing 0.6 s.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            gp->ItemPool[x][y] = {};
    gp->m_gameState(M_GameState::waitToColorBomb);
    gp->ColorBombStart({3, 3});
    int frames = 0;
    while (gp->m_gameState() == M_GameState::waitToColorBomb && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kStep, 0.6f, 2 * kStep); // then the refill takes over
}

class Belts : public LevelSceneTest {
protected:
    // One belt along row 4 from left to right; its Out end at (8, 4) feeds its In at (0, 4).
    static std::string BeltLevel() {
        std::string belt = "PASSLINE\n";
        for (int y = 8; y >= 0; --y)
            belt +=
                y == 4 ? "1134 1034 1034 1034 1034 1034 1034 1034 1234\n" : "0 0 0 0 0 0 0 0 0\n";
        // Row 4 has a cookie floor, code 30, at x = 2 and a frozen floor, code 5, at x = 5; the
        // belt test follows where each ends up.
        std::string down = "MATRIX_DOWN\n";
        for (int y = 8; y >= 0; --y)
            down += y == 4 ? "1 1 30 1 1 5 1 1 1\n" : "1 1 1 1 1 1 1 1 1\n";
        return Level({}, "GM 1\nCIN1 1/30/0\n", "ITR 17/17/17/17/16/16/0/0/0\n", down + belt);
    }
};

TEST_F(Belts, EverythingMovesOneSegmentAndOnlyPlainAndCookieFloorsTravel) {
    OpenText(BeltLevel());
    ASSERT_TRUE(RunToPlaying());
    EXPECT_TRUE(gp->SquareAt(4, 4)->isPassLine);
    EXPECT_FALSE(gp->SquareAt(4, 5)->isPassLine);
    std::vector<engine::GameObject*> before;
    // Remembers what stood on each belt cell, so that after the move every item can be looked for
    // one cell further on.
    for (int x = 0; x < 9; ++x)
        before.push_back(gp->ItemPool[x][4].get());
    // The gap is noted in `before` as well, so the check expects null at (4, 4) after the move.
    gp->ItemPool[3][4] = {}; // an empty cell passes its emptiness on
    before[3] = nullptr;
    // The belt coroutine is started by hand, so the state it ends is set here; the loop then
    // measures the time until the state changes.
    gp->m_gameState(M_GameState::waitToPassLine);
    gp->StartCoroutine(gp->IPassLineMove(0.5f));
    int frames = 0;
    while (gp->m_gameState() == M_GameState::waitToPassLine && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * kStep, 0.5f, 2 * kStep); // 0.25 + 0.15 + 0.1 s with the passage
    // The remainder closes the ring: the item from x = 8 comes out at x = 0, as the Out end feeds
    // the In end.
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(gp->ItemPool[(x + 1) % 9][4].get(), before[x]) << x;
    // The item's own X must follow its place in the pool: what came from x = 0 now says 1.
    if (ItemManager* im = gp->ItemAt(1, 4)) {
        EXPECT_EQ(im->X, 1);
    }
    // The cookie goes from x = 2 to x = 3 and leaves a Normal floor behind. The ice stays at x =
    // 5, and nothing of it shows at x = 6.
    EXPECT_EQ(gp->SquareAt(3, 4)->SquareState_Down, M_SquareState::Cookie1); // travelled
    EXPECT_EQ(gp->SquareAt(2, 4)->SquareState_Down, M_SquareState::Normal);
    EXPECT_EQ(gp->SquareAt(5, 4)->SquareState_Down, M_SquareState::Frozen1); // stays
    EXPECT_EQ(gp->SquareAt(6, 4)->SquareState_Down, M_SquareState::Normal);
}

TEST_F(Belts, ACocoFieldOnABeltStopsTheBelts) {
    OpenText(BeltLevel());
    ASSERT_TRUE(RunToPlaying());
    // Checked first without the coco field, so the later false can only come from the changed
    // square.
    EXPECT_TRUE(gp->CheckPasslineMove());
    gp->SquareAt(6, 4)->SquareState = M_SquareState::CocoField;
    EXPECT_FALSE(gp->CheckPasslineMove());
}

TEST_F(Bombs, TwoArmedBombsGoOffOnePerSettledBoard) {
    OpenText(Level({{{1, 1}, "34"}, {{5, 5}, "34"}}));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_EQ(gp->m_ColorBombs.size(), 2u);
    // Filling the list directly skips the matches that would arm the bombs and puts both in the
    // same turn.
    gp->m_BombStartList = gp->m_ColorBombs; // both armed in one turn
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToCheck);
    // Each bomb's clear begins on a settled board: between the two a refill runs.
    std::vector<M_GameState> seen;
    for (int f = 0; f < 60 * 30 && gp->m_gameState() != M_GameState::playing; ++f) {
        const M_GameState s = gp->m_gameState();
        // Only changes of state are stored, so a state that lasts many frames is one entry and two
        // separate clears give two.
        if (seen.empty() || seen.back() != s) seen.push_back(s);
        Frame();
    }
    ASSERT_EQ(gp->m_gameState(), M_GameState::playing);
    std::vector<std::size_t> bombs;
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i] == M_GameState::waitToColorBomb) bombs.push_back(i);
    ASSERT_EQ(bombs.size(), 2u);
    // Searches the states between the two clears. The find returns its end position when no
    // waitToCreateNew lies there, which would mean the second bomb went off without a refill.
    EXPECT_NE(std::find(seen.begin() + static_cast<std::ptrdiff_t>(bombs[0]),
                        seen.begin() + static_cast<std::ptrdiff_t>(bombs[1]),
                        M_GameState::waitToCreateNew),
              seen.begin() + static_cast<std::ptrdiff_t>(bombs[1]));
    EXPECT_TRUE(gp->m_ColorBombs.empty());
    EXPECT_TRUE(gp->m_BombStartList.empty());
}

TEST_F(Bombs, TheWaveDoesNotPunchAnIceBlock) {
    OpenText(Level({{{3, 3}, "34"}}));
    ASSERT_TRUE(RunToPlaying());
    ItemManager* ice = gp->ItemAt(6, 6);
    ItemManager* gem = gp->ItemAt(7, 7);
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(gem, nullptr);
    // The types are changed in place on settled candies, at cells the bomb does not cover, so the
    // wave meets both pieces in one clear.
    ice->ItemType = M_ItemType::IceBlock;
    gem->ItemType = M_ItemType::GemBoxClose; // another piece the wave leaves, which it punches
    // Refs, because a piece may be destroyed during the clear; the loop then skips it instead of
    // reading a dead object.
    engine::Ref<engine::GameObject> iceObj = &ice->gameObject(), gemObj = &gem->gameObject();
    gp->m_gameState(M_GameState::waitToColorBomb);
    gp->ColorBombStart({3, 3});
    // A punch swells the piece and lets it shrink again, so the largest scale over the clear is
    // kept; the final scale would show nothing.
    float iceMax = 0, gemMax = 0;
    for (int f = 0; f < 120 && gp->m_gameState() == M_GameState::waitToColorBomb; ++f) {
        Frame();
        if (iceObj) iceMax = std::max(iceMax, iceObj->transform().localScale.x);
        if (gemObj) gemMax = std::max(gemMax, gemObj->transform().localScale.x);
    }
    // The maximum starts at 0, so exactly 1 proves both that the ice block was measured and that
    // it never grew.
    EXPECT_FLOAT_EQ(iceMax, 1.0f);
    EXPECT_GT(gemMax, 1.2f);
    EXPECT_EQ(gp->ItemPool[6][6].get(), iceObj.get()); // a candy clear takes no ice block
}
