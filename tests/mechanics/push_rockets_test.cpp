// Push rockets: the path to the board edge, the charging by candies of the rocket's colour and
// the push along the path at the end of the turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/MoveEffectManager.h"
#include "board/level_scene_fixture.h"
#include "rules/PushRocketInfo.h"
#include "mechanics/rockets/ChargedRockets.h"
#include "mechanics/rockets/PushRocketManager.h"

namespace {

// A full board; `cells` puts codes into the main matrix (file rows, top first), `extra` adds
// sections after it.
std::string RocketLevel(const std::string& push,
                        const std::vector<std::tuple<int, int, std::string>>& cells,
                        const std::string& extra = "") {
    // Every cell starts as "1", so a test lists only the cells that differ.
    std::vector<std::vector<std::string>> m(9, std::vector<std::string>(9, "1"));
    // The file's first row is y = 8, hence row index 8 - y: {4, 0, "201_1"} lands in m[8][4], the
    // last line written.
    for (const auto& [x, y, code] : cells)
        m[static_cast<std::size_t>(8 - y)][static_cast<std::size_t>(x)] = code;
    // The PUSH line holds groups of three numbers: the rocket's index, its direction and the
    // candies it needs. "PUSH 1/1/3/2/1/3" gives rockets 1 and 2, both pointing up and both
    // needing 3. The part of a cell code after the underscore is the index that ties the cell to
    // its group.
    std::string text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 4/12/0\n" + push +
                       "\nITR 17/17/17/17/16/16/0/0/0\nMATRIX_UP\n";
    for (const auto& row : m) {
        for (std::size_t x = 0; x < 9; ++x)
            text += (x ? " " : "") + row[x];
        text += "\n";
    }
    return text + extra;
}

// Makes a whole nine by nine section with `code` on one cell and "1" on the others. For (4, 3) the
// code goes into line r = 5 (8 - 3), column c = 4.
std::string Section(const std::string& key, int x, int y, const std::string& code) {
    std::string s = key + "\n";
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c)
            s += std::string(c ? " " : "") + (r == 8 - y && c == x ? code : "1");
        s += "\n";
    }
    return s;
}

} // namespace

// Fixture for rockets that are either charged by removing candies or put straight into the charged
// list, then pushed. The tests keep engine::Ref handles to items and views from before a push; a
// handle reads false once its object is gone, and that is how they tell what the push destroyed.
class PushRockets : public LevelSceneTest {
public:
    // Dereferences the lookup, so it may be called only while the rocket is still in the level.
    // After its push the lookup gives null, and tests then ask lm directly.
    PushRocketInfo& Rocket(int index = 1) { return *lm->FindPushRocketInfo(index); }
    // Returns the live list by reference, so a test can assign to it and skip the charging.
    auto& Charged() { return gp->FindMechanic<ChargedRockets>()->activePushRockets; }
    // Takes a candy off the board as a clear does: the grid cell is emptied first, then the object
    // goes to removeItem, where a rocket of its colour may count it. The colour, type, icing and
    // lock must be set before the call, since they decide whether it counts.
    void Remove(int x, int y) {
        engine::GameObject* go = gp->ItemPool[x][y].get();
        ASSERT_NE(go, nullptr);
        gp->ItemPool[x][y] = {};
        MoveEffectManager::Instance->removeItem(go, engine::Vector2(x, y));
    }
    // Runs the push as the end of the turn starts it, to the settled board.
    void Push() {
        // The state is set before the coroutine starts, because the wait below ends as soon as the
        // state is no longer waitToPush. The second wait then covers the falling and refilling.
        gp->m_gameState(M_GameState::waitToPush);
        gp->StartCoroutine(gp->PushRocketPushing());
        ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() != M_GameState::waitToPush; }, 5));
        ASSERT_TRUE(RunToPlaying(8));
    }
};

// The path starts with the rocket's own cell and runs to the edge in its direction: 1 is up and 3
// is left here. A hole is left out without ending the path, so from (3, 2) going left with a hole
// at (1, 2) the result is (3, 2), (2, 2), (0, 2). Direction 0 gives an empty path, but the
// rocket's view and colour are still set up.
TEST_F(PushRockets, PathRunsToTheEdgeSkippingHoles) {
    const struct {
        const char* what;
        std::string push;
        std::vector<std::tuple<int, int, std::string>> cells;
        std::vector<LevelCell> path;
    } cases[] = {
        {"up from the bottom",
         "PUSH 1/1/5",
         {{4, 0, "201_1"}},
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}},
        {"outward at the edge", "PUSH 1/1/5", {{4, 8, "201_1"}}, {{4, 8}}},
        {"left past a hole",
         "PUSH 1/3/5",
         {{3, 2, "201_1"}, {1, 2, "0"}},
         {{3, 2}, {2, 2}, {0, 2}}},
        {"no direction", "PUSH 1/0/5", {{4, 4, "201_1"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened before the level, so that an error logged while the level loads is caught, and
        // made anew for each case, so that one case's error cannot satisfy another.
        engine::Debug::Capture log;
        OpenText(RocketLevel(c.push, c.cells));
        ASSERT_TRUE(RunToPlaying());
        EXPECT_EQ(Rocket().occupyPos, c.path);
        EXPECT_TRUE(Rocket().pushObj);
        EXPECT_EQ(Rocket().needColor, M_ItemColor::Color_G);
        if (c.path.empty()) {
            EXPECT_TRUE(log.Contains("未知的火箭方向！", engine::Debug::Level::Error));
        }
    }
}

// Two green rockets need 3 each. Three removals that do not count leave the first at 3, then a
// plain candy, a line special and a cross special take it to 2, 1 and 0. One more takes it to -1
// and still does not pass to the second rocket, which stays at 3 throughout.
TEST_F(PushRockets, ChargingCountsTheFirstRocketOfTheColourAndOnlyCandiesThatMayCount) {
    OpenText(RocketLevel("PUSH 1/1/3/2/1/3", {{2, 0, "201_1"}, {6, 0, "201_2"}}));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    struct Step {
        const char* what;
        M_ItemType type;
        bool iced, locked;
        int left; // the first rocket's count after the removal
    } steps[] = {
        {"iced", M_ItemType::Normal, true, false, 3},
        {"on a locked square", M_ItemType::Normal, false, true, 3},
        {"five-match special", M_ItemType::FiveMarch, false, false, 3},
        {"plain", M_ItemType::Normal, false, false, 2},
        {"line special", M_ItemType::FourMarch_Row, false, false, 1},
        {"cross special", M_ItemType::CrossMarch, false, false, 0},
        {"one more", M_ItemType::Normal, false, false, -1},
    };
    int x = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Each step takes a new cell, (0, 4) to (6, 4) for the seven steps, because the cell of
        // the step before has been emptied.
        const int cx = x % 9, cy = 4 + x / 9;
        ++x;
        ItemManager* im = gp->ItemAt(cx, cy);
        ASSERT_NE(im, nullptr);
        // Every candy is made green, so only its type, icing or lock can keep it from counting.
        im->m_Color = M_ItemColor::Color_G;
        im->ItemType = s.type;
        im->isIcing = s.iced;
        gp->SquareAt(cx, cy)->isLock = s.locked;
        Remove(cx, cy);
        // The lock is meant for this one removal. The count was already settled inside Remove, so
        // lifting it here does not change the result read below.
        gp->SquareAt(cx, cy)->isLock = false;
        EXPECT_EQ(Rocket(1).needNum, s.left);
        EXPECT_EQ(Rocket(2).needNum, 3);
    }
    // One entry, although the count went on past zero: a rocket joins the charged list once.
    ASSERT_EQ(Charged().size(), 1u);
    // Compares addresses: the list refers to the level's own record and not to a copy.
    EXPECT_EQ(Charged()[0].get(), &Rocket(1));
    EXPECT_TRUE(Rocket(1).m_Manager->mIsLunach);
    Frames(90); // the candies land in the rocket
    // needNum changes at the removal, but the text is read after the flight. It shows 0 although
    // the count itself stands at -1.
    EXPECT_EQ(Rocket(1).m_Manager->numText->text, "0");
    EXPECT_EQ(Rocket(2).m_Manager->numText->text, "3");
}

TEST_F(PushRockets, APushClearsItsPathAndTheRocketGoes) {
    // Up from (4, 0): a single rope at (4, 3), a double cookie floor at (4, 5).
    OpenText(RocketLevel("PUSH 1/1/1", {{4, 0, "201_1"}},
                         Section("MATRIX_DOWN", 4, 5, "31") + Section("MATRIX_TOP", 4, 3, "8")));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    std::vector<engine::Ref<engine::GameObject>> path;
    for (int y = 1; y < 9; ++y)
        path.push_back(gp->ItemPool[4][y]);
    // Taken before the push, because Rocket() can no longer be used once the record is gone.
    engine::Ref<engine::GameObject> view = Rocket().pushObj;
    // This shared_ptr is built on an empty owner: it points at the level's record but neither
    // counts nor deletes it, so the level stays the owner. The rocket enters the list as if
    // charged, without any candy being removed.
    Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
    Push();
    EXPECT_EQ(lm->FindPushRocketInfo(1), nullptr);
    EXPECT_FALSE(view);
    for (std::size_t i = 0; i < path.size(); ++i)
        EXPECT_FALSE(path[i]) << "row " << i + 1;
    // The rocket's square becomes an ordinary one again, which lets the column refill down to (4,
    // 0).
    EXPECT_EQ(gp->SquareAt(4, 0)->SquareState, M_SquareState::Normal);
    EXPECT_NE(gp->ItemPool[4][0].get(), nullptr); // refilled
    EXPECT_EQ(gp->SquareAt(4, 3)->SquareState_Top, M_SquareState::Normal);
    EXPECT_EQ(gp->SquareAt(4, 5)->SquareState_Down, M_SquareState::Normal);
}

// Direction 2 points down, and from (4, 0) that leaves a path of one cell, the rocket's own. The
// push must still finish and drop the record, or the turn would keep a charged rocket with nowhere
// to go.
TEST_F(PushRockets, AnOutwardRocketAtTheEdgeStillLiftsOffAndGoes) {
    OpenText(RocketLevel("PUSH 1/2/1", {{4, 0, "201_1"}}));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_EQ(Rocket().occupyPos.size(), 1u);
    engine::Ref<engine::GameObject> view = Rocket().pushObj;
    // The neighbour on the side the rocket does not point to; it must come through the push alive.
    engine::Ref<engine::GameObject> above = gp->ItemPool[4][1];
    Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
    Push();
    EXPECT_FALSE(view);
    EXPECT_TRUE(above); // nothing on its way
    EXPECT_TRUE(lm->PushRocketInfoDic.empty());
}

// The floor code 9 in MATRIX_TOP is a rope with two knots. The push takes one, leaving Lock1, and
// the candy below must be the same object in the same cell, not a refill.
TEST_F(PushRockets, ACandyUnderADoubleRopeLosesAKnotAndStaysInTheGrid) {
    OpenText(RocketLevel("PUSH 1/1/1", {{4, 0, "201_1"}}, Section("MATRIX_TOP", 4, 2, "9")));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    engine::Ref<engine::GameObject> roped = gp->ItemPool[4][2];
    ASSERT_TRUE(roped);
    Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
    Push();
    // Checked before the comparison, since two empty handles could also compare equal.
    ASSERT_TRUE(roped);
    EXPECT_EQ(gp->ItemPool[4][2], roped);
    EXPECT_EQ(gp->SquareAt(4, 2)->SquareState_Top, M_SquareState::Lock1);
}

// Codes 201, 202 and 203 are the green, yellow and blue rockets, in columns 1, 4 and 7, each
// needing one candy. Charging blue, green, yellow must make them lift off in columns 7, 1, 4, and
// the board may refill only after the third.
TEST_F(PushRockets, RocketsChargedInOneTurnPushInChargeOrderThenOneRefill) {
    OpenText(
        RocketLevel("PUSH 1/1/1/2/1/1/3/1/1", {{1, 0, "201_1"}, {4, 0, "202_2"}, {7, 0, "203_3"}}));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    // Charged blue, green, yellow.
    for (auto [x, colour] : {std::pair{0, M_ItemColor::Color_B}, std::pair{2, M_ItemColor::Color_G},
                             std::pair{3, M_ItemColor::Color_Y}}) {
        // The candies come from columns 0, 2 and 3, which no rocket passes through.
        gp->ItemAt(x, 8)->m_Color = colour;
        Remove(x, 8);
    }
    ASSERT_EQ(Charged().size(), 3u);
    std::vector<engine::Ref<engine::GameObject>> views;
    for (int i : {3, 1, 2})
        views.push_back(Rocket(i).pushObj);
    // Push() is not used here because the test has to look at the board after every frame.
    gp->m_gameState(M_GameState::waitToPush);
    gp->StartCoroutine(gp->PushRocketPushing());
    // Each lifts off 0.5 s after the one before: the rocket's own cell empties at its turn.
    std::vector<int> order;
    // Compared with 3 at the end: a smaller number would mean the board began to refill between
    // two pushes.
    std::size_t liftedAtRefill = 0; // rockets gone from their cells when the board first refills
    M_GameState last = gp->m_gameState();
    for (int f = 0; f < 600 && gp->m_gameState() != M_GameState::playing; ++f) {
        // Lift-offs are looked for before the frame runs, so each is noted one frame late. The
        // find keeps a column from being entered twice while its square stays Normal.
        for (int x : {1, 4, 7})
            if (std::find(order.begin(), order.end(), x) == order.end() &&
                gp->SquareAt(x, 0)->SquareState == M_SquareState::Normal)
                order.push_back(x);
        Frame();
        // The previous state tells an entry into waitToCreateNew from a frame spent in it, and a
        // count once taken is not overwritten by later refills.
        if (gp->m_gameState() == M_GameState::waitToCreateNew &&
            last != M_GameState::waitToCreateNew && liftedAtRefill == 0)
            liftedAtRefill = order.size();
        last = gp->m_gameState();
    }
    EXPECT_EQ(order, (std::vector<int>{7, 1, 4}));
    EXPECT_EQ(liftedAtRefill, 3u);
    for (const auto& v : views)
        EXPECT_FALSE(v);
    EXPECT_TRUE(lm->PushRocketInfoDic.empty());
}

TEST_F(PushRockets, AWallBetweenTwoFilledCellsStopsThePushBeforeTheSecond) {
    // Up from (4, 0); the wall closes the edge between (4, 2) and (4, 3).
    std::string walls = "MATRIX_CROSSWALL\n";
    for (int line = 0; line < 10; ++line)
        walls += line == 6 ? "0 0 0 0 3 0 0 0 0 0\n" : "0 0 0 0 0 0 0 0 0 0\n";
    OpenText(RocketLevel("PUSH 1/1/1", {{4, 0, "201_1"}}, walls));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    std::vector<engine::Ref<engine::GameObject>> path;
    for (int y = 1; y < 9; ++y)
        path.push_back(gp->ItemPool[4][y]);
    Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
    Push();
    // path[0] is row 1. The candies of rows 1 and 2 are gone, while those from row 3 up, beyond
    // the wall, survive.
    for (int y = 1; y < 9; ++y)
        EXPECT_EQ(static_cast<bool>(path[static_cast<std::size_t>(y - 1)]), y >= 3) << "row " << y;
    EXPECT_TRUE(lm->PushRocketInfoDic.empty()); // the rocket went all the same
}

TEST_F(PushRockets, ARocketOnJamSpreadsItAlongItsPathUpToTheFirstCellThatRefusesIt) {
    // Up from a jam floor at (4, 0); a cookie floor at (4, 4) takes no jam.
    std::string down = "MATRIX_DOWN\n";
    // Line r stands for row y = 8 - r, so the jam code 350 goes to the last line and the cookie
    // code 30 to the middle one.
    for (int r = 0; r < 9; ++r) {
        const int y = 8 - r;
        down += y == 0   ? "1 1 1 1 350 1 1 1 1\n"
                : y == 4 ? "1 1 1 1 30 1 1 1 1\n"
                         : "1 1 1 1 1 1 1 1 1\n";
    }
    OpenText(RocketLevel("PUSH 1/1/1", {{4, 0, "201_1"}}, down));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
    Push();
    // Rows 1 to 3 get jam. Rows 5 to 8 have plain floors and stay without it, so the refusing cell
    // at row 4 ends the spread and is not merely skipped.
    for (int y = 1; y < 9; ++y)
        EXPECT_EQ(gp->IsJam(4, y), y < 4) << "row " << y;
    EXPECT_FALSE(gp->IsJam(3, 1)); // only the path
}

TEST_F(PushRockets, ARocketUnderGumIsBuiltWhenTheGumGoesAndCountsNothingBefore) {
    // A one-piece gum roll over the rocket's cell (4, 0).
    std::string gum = "TATAGUM 4/0\n";
    for (int y = 8; y >= 0; --y)
        gum += y == 0 ? "0 0 0 0 5 0 0 0 0\n" : "0 0 0 0 0 0 0 0 0\n";
    OpenText(RocketLevel("PUSH 1/1/3", {{4, 0, "201_1"}}, gum));
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    // Under the gum the rocket exists only as a level record: no view, no item on its cell, and
    // the square belongs to the gum.
    EXPECT_FALSE(Rocket().pushObj);
    EXPECT_EQ(gp->ItemAt(4, 0), nullptr);
    EXPECT_EQ(gp->SquareAt(4, 0)->SquareState, M_SquareState::TataGum);
    gp->ItemAt(0, 8)->m_Color = M_ItemColor::Color_G;
    Remove(0, 8);
    EXPECT_EQ(Rocket().needNum, 3); // no view yet: the candy counts for nothing
    // A hit on the roll's head marks it; the end of the turn rolls it up.
    MoveEffectManager::Instance->checkCleanBlock({{engine::Vector2(4, 0), 1, 0}},
                                                 engine::Vector2(4, 0), false, false);
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    // Waits for the view itself and not for a settled board, so the new rocket is looked at as
    // soon as it is built.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Rocket().pushObj); }, 5));
    ItemManager* built = gp->ItemAt(4, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->ItemType, M_ItemType::PushRocket_G);
    EXPECT_EQ(gp->SquareAt(4, 0)->SquareState, M_SquareState::PushRocket_G);
    // Still 3 after the build: the green candy removed earlier is not credited afterwards.
    EXPECT_EQ(Rocket().needNum, 3);
    // The path is in place along with the rocket: nine cells, from (4, 0) to (4, 8).
    EXPECT_EQ(Rocket().occupyPos.size(), 9u);
    ASSERT_TRUE(RunToPlaying(8));
    // The refill after the first removal and the roll-up brought in new candies, so the board is
    // painted again before the second removal.
    PaintNoMatch();
    gp->ItemAt(0, 8)->m_Color = M_ItemColor::Color_G;
    Remove(0, 8);
    EXPECT_EQ(Rocket().needNum, 2); // built: it counts now
}

// A double floor has two layers, and a single push must take both.
TEST_F(PushRockets, OnePassClearsADoubleFloorOfEitherKind) {
    struct Case {
        const char* floor;
    } cases[] = {{"31"}, {"90"}}; // double cookie, double bone cookie
    for (const Case& c : cases) {
        OpenText(
            RocketLevel("PUSH 1/1/1", {{4, 0, "201_1"}}, Section("MATRIX_DOWN", 4, 5, c.floor)));
        ASSERT_TRUE(RunToPlaying()) << c.floor;
        PaintNoMatch();
        // Makes sure the floor was really there; without it, a level that failed to place one
        // would pass the final check.
        ASSERT_NE(gp->SquareAt(4, 5)->SquareState_Down, M_SquareState::Normal) << c.floor;
        Charged() = {std::shared_ptr<PushRocketInfo>(std::shared_ptr<void>{}, &Rocket())};
        Push();
        EXPECT_EQ(gp->SquareAt(4, 5)->SquareState_Down, M_SquareState::Normal) << c.floor;
    }
}
