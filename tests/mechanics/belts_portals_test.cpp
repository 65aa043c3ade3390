// Conveyor belts carrying the board one segment on at the end of a turn, and the portal doors
// a falling item plays as it passes.
#include <gtest/gtest.h>

#include <string>

#include "board/level_scene_fixture.h"
#include "engine/Skeleton.h"
#include "level/UIHeadManager.h"
#include "mechanics/belts/PassDoor.h"
#include "mechanics/belts/ConveyorBelts.h"
#include "rules/PushRocketInfo.h"

namespace {

const std::string kZeros = "0 0 0 0 0 0 0 0 0\n";

std::string Track0(engine::SkeletonAnimation* sk) {
    const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
    return e ? e->animationName() : std::string{};
}

} // namespace

class Belts : public LevelSceneTest {
public:
    // A full board with a belt line of three segments on row 4, left to right: the entry end at
    // (1, 4), a middle piece at (2, 4) and the exit end at (3, 4), which hands back to (1, 4).
    // `floor4` is the floor row 4 (file row 5) holds.
    static std::string BeltLevel(const std::string& floor4, const std::string& main4 = "") {
        std::string text;
        if (!main4.empty()) {
            text = "GM 1\nLMT 0/25\nSSC 1000/2500/4000\nCIN1 1/12/0\nPUSH 1/1/5\n"
                   "ITR 17/17/17/17/16/16/0/0/0\n";
            for (int r = 0; r < 9; ++r)
                text += r == 4 ? main4 + "\n" : "1 1 1 1 1 1 1 1 1\n";
        }
        text += "MATRIX_DOWN\n";
        for (int r = 0; r < 9; ++r)
            text += r == 4 ? floor4 + "\n" : "1 1 1 1 1 1 1 1 1\n";
        text += "PASSLINE\n";
        for (int r = 0; r < 9; ++r)
            text += r == 4 ? "0 1134 1034 1234 0 0 0 0 0\n" : kZeros;
        return main4.empty() ? FullBoard() + text : text;
    }

    // Runs one belt step as the end-of-turn chain starts it; the seconds it took.
    float Step() {
        gp->FindMechanic<ConveyorBelts>()->isCheckPassLine = true;
        gp->m_gameState(M_GameState::waitToPassLine);
        gp->StartCoroutine(gp->IPassLineMove(0.5f));
        int frames = 0;
        while (gp->m_gameState() == M_GameState::waitToPassLine && frames < 300) {
            Frame();
            ++frames;
        }
        return frames * kStep;
    }
};

TEST_F(Belts, SetUpMarksTheBeltSquaresOnly) {
    OpenText(BeltLevel("1 1 1 1 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(gp->SquareAt(x, 4)->isPassLine, x >= 1 && x <= 3) << x;
    EXPECT_FALSE(gp->SquareAt(1, 3)->isPassLine);
}

TEST_F(Belts, EveryItemMovesOneSegmentAndTheExitHandsBackToTheEntry) {
    OpenText(BeltLevel("1 1 1 1 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    engine::GameObject* a = gp->ItemPool[1][4].get();
    engine::GameObject* b = gp->ItemPool[2][4].get();
    engine::GameObject* c = gp->ItemPool[3][4].get();
    engine::GameObject* beside = gp->ItemPool[4][4].get();
    ASSERT_TRUE(a && b && c && beside);
    const float took = Step();
    EXPECT_NEAR(took, 0.5f, 2 * kStep);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCreateNew);
    EXPECT_FALSE(gp->FindMechanic<ConveyorBelts>()->isCheckPassLine);
    EXPECT_EQ(gp->ItemPool[2][4].get(), a);
    EXPECT_EQ(gp->ItemPool[3][4].get(), b);
    EXPECT_EQ(gp->ItemPool[1][4].get(), c);
    EXPECT_EQ(gp->ItemPool[4][4].get(), beside);
    for (auto [go, x] : {std::pair{a, 2}, std::pair{b, 3}, std::pair{c, 1}}) {
        const ItemManager* im = go->GetComponent<ItemManager>();
        EXPECT_EQ(im->X, x);
        EXPECT_EQ(im->Y, 4);
        // At rest in its new cell, grown back after the passage.
        EXPECT_NEAR(go->transform().localPosition.x, (x - 4) * 160.0f, 0.5f) << x;
        EXPECT_NEAR(go->transform().localScale.x, 1.0f, 1e-3f) << x;
    }
}

TEST_F(Belts, AnEmptyCellPassesItsEmptinessOn) {
    OpenText(BeltLevel("1 1 1 1 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    engine::DestroyImmediate(*gp->ItemPool[2][4].get());
    gp->ItemPool[2][4] = nullptr;
    engine::GameObject* a = gp->ItemPool[1][4].get();
    engine::GameObject* c = gp->ItemPool[3][4].get();
    Step();
    EXPECT_EQ(gp->ItemPool[3][4].get(), nullptr);
    EXPECT_EQ(gp->ItemPool[2][4].get(), a);
    EXPECT_EQ(gp->ItemPool[1][4].get(), c);
}

TEST_F(Belts, OnlyNormalAndSingleCookieFloorsTravel) {
    // (1, 4) one cookie layer, (2, 4) plain, (3, 4) ice: the cookie travels onto the plain
    // floor; the ice stays, and neither end of the ice's moves takes another floor.
    OpenText(BeltLevel("1 30 1 5 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    Step();
    EXPECT_EQ(gp->SquareAt(1, 4)->SquareState_Down, M_SquareState::Cookie1);
    EXPECT_EQ(gp->SquareAt(2, 4)->SquareState_Down, M_SquareState::Cookie1);
    EXPECT_EQ(gp->SquareAt(3, 4)->SquareState_Down, M_SquareState::Frozen1);
    // The travelling floor picture is back at home under its square.
    const engine::Vector3 home = gp->SquareAt(2, 4)->m_sprite_root->transform().localPosition;
    EXPECT_NEAR(home.x, 0.0f, 0.5f);
    EXPECT_NEAR(home.y, 0.0f, 0.5f);
}

TEST_F(Belts, ARocketOnABeltMovesOneSegmentWithANewPath) {
    OpenText(BeltLevel("1 1 1 1 1 1 1 1 1", "1 1 201_1 1 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    PushRocketInfo& rocket = *lm->FindPushRocketInfo(1);
    engine::GameObject* view = rocket.pushObj.get();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(gp->ItemPool[2][4].get(), view);
    EXPECT_TRUE(gp->CheckPasslineMove());
    Step();
    EXPECT_EQ(rocket.posX, 3);
    EXPECT_EQ(rocket.posY, 4);
    EXPECT_EQ(gp->ItemPool[3][4].get(), view);
    EXPECT_EQ(gp->SquareAt(3, 4)->SquareState, M_SquareState::PushRocket_G);
    const std::vector<LevelCell> path{{3, 4}, {3, 5}, {3, 6}, {3, 7}, {3, 8}};
    EXPECT_EQ(rocket.occupyPos, path);
}

TEST(BeltFloors, OnlyNormalAndCookie1TravelAndOnlyOntoEachOther) {
    const struct {
        M_SquareState src, dst;
        bool travels;
    } cases[] = {
        {M_SquareState::Normal, M_SquareState::Normal, true},
        {M_SquareState::Cookie1, M_SquareState::Normal, true},
        {M_SquareState::Normal, M_SquareState::Cookie1, true},
        {M_SquareState::Cookie2, M_SquareState::Normal, false},
        {M_SquareState::Normal, M_SquareState::Frozen1, false},
        {M_SquareState::BoneCookie1, M_SquareState::Cookie1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M_GamePlay::IsPassLineMovableBottom(c.src, c.dst), c.travels)
            << static_cast<int>(c.src) << " -> " << static_cast<int>(c.dst);
}

TEST_F(Belts, ACocoFieldOnABeltSquareStopsTheBeltsForTheTurn) {
    OpenText(BeltLevel("1 1 1 1 1 1 1 1 1"));
    ASSERT_TRUE(RunToPlaying());
    EXPECT_TRUE(gp->CheckPasslineMove());
    gp->SquareAt(4, 4)->SquareState = M_SquareState::CocoField; // beside the belt: no matter
    EXPECT_TRUE(gp->CheckPasslineMove());
    gp->SquareAt(2, 4)->SquareState = M_SquareState::CocoField;
    EXPECT_FALSE(gp->CheckPasslineMove());
}

TEST_F(Belts, AShippedBeltLevelMovesAfterAnAcceptedSwap) {
    Open(15);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    engine::Ref<engine::GameObject> first = gp->ItemPool[0][4];
    ASSERT_TRUE(first);
    ASSERT_TRUE(gp->SwapItemByIndex({-4, 2}, {-3, 2}));
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToPassLine; }, 5));
    ASSERT_TRUE(RunToPlaying());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponent<ItemManager>()->X, 1);
    EXPECT_EQ(gp->ItemPool[1][4], first);
}

class Portals : public LevelSceneTest {};

TEST_F(Portals, AnItemIntoAnEntrancePlaysBothDoorsOfThePair) {
    std::string doors = "PASSDOOR\n";
    for (int r = 0; r < 9; ++r)
        doors += r == 4 ? "0 0 1001 0 0 0 0 0 0\n" : kZeros;
    doors += "DOOROUT\n";
    for (int r = 0; r < 9; ++r)
        doors += r == 6 ? "0 0 0 0 0 0 2001 0 0\n" : kZeros;
    OpenText(FullBoard() + doors);
    ASSERT_TRUE(RunToPlaying());
    const PassDoorPair& pair = *lm->Dic_PassDoorPair.at(1);
    PassDoor* in = pair.Src_DoorIn.get();
    PassDoor* out = pair.Src_DoorOut.get();
    ASSERT_TRUE(in && out);
    EXPECT_EQ(Track0(in->_aniIn.get()), "lan-XH");
    gp->DoorInAnim(0, 0); // not an entrance: nothing plays
    gp->DoorInAnim(12, 4);
    EXPECT_EQ(Track0(in->_aniIn.get()), "lan-XH");
    // The entrance of row 4 of the file is the cell (2, 4).
    ASSERT_TRUE(gp->CheckIsDoorIn(2, 4));
    gp->DoorInAnim(2, 4);
    gp->DoorOutAnim(2, 4);
    EXPECT_EQ(Track0(in->_aniIn.get()), "lan");
    EXPECT_EQ(Track0(out->_aniOut.get()), "hong");
    Frames(60);
    EXPECT_EQ(Track0(in->_aniIn.get()), "lan-XH");
    EXPECT_EQ(Track0(out->_aniOut.get()), "hong-XH");
}

TEST_F(Belts, ACookieDogCarriedOntoADropOffFliesToItsGoal) {
    std::string text = BeltLevel("1 1 1 1 1 1 1 1 1");
    text.replace(text.find("CIN1 1/12/0"), 11, "CIN1 36/1/0");
    OpenText(text);
    ASSERT_TRUE(RunToPlaying());
    PaintNoMatch();
    // The dog stands on the middle segment; the exit end's cell lets it leave downward.
    ItemManager* dog = gp->ItemAt(2, 4);
    ASSERT_NE(dog, nullptr);
    dog->ItemType = M_ItemType::CookieDog;
    dog->m_Color = M_ItemColor::Color_specail_Pos1; // a dog carries its goal slot
    engine::Ref<engine::GameObject> dogObj = &dog->gameObject();
    gp->m_DropPoses = {engine::Vector2(3, 4)};
    Step();
    EXPECT_EQ(gp->ItemPool[3][4].get(), nullptr); // it left the grid on the drop-off
    EXPECT_NE(gp->ItemPool[1][4].get(), dogObj.get());
    EXPECT_TRUE(RunUntil([&] { return lm->m_UIHeadManager->ownCount1 == 1; }, 4));
}
