// Goal pieces of cleared elements, the doughnut's gem and the special items' drop-off flight:
// slot choice, what waits for them, their times and their curves.
#include <gtest/gtest.h>

#include <array>

#include "activities/ZQ_TaskManager.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "rules/Collections.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "mechanics/StoneManager.h"
#include "goal_slots_fixture.h"
#include "support/BoardFixture.h"

namespace {

using C = Collections;

// The goals are written in the body, after the base constructor has finished, so nothing the base
// sets up can overwrite them. Tests pass one step to get the last move, where flights are listed
// in flyItems, and two steps to get a move where they are not.
struct Pieces : GoalSlotsBoard {
    explicit Pieces(std::array<C, 3> goals, int steps = 20) : GoalSlotsBoard(steps, 0.02f) {
        b.level().m_Collections = goals;
    }
};

// Reads a running total from a shared instance that outlives a single board, so tests must compare
// it with a value taken beforehand and not with zero.
long long Task(ZQ_TaskDataType t) {
    return ZQ_TaskManager::GetInstance().TaskData_Buffer[t];
}

} // namespace

TEST(ElementPieces, SlotByGoalCode) {
    struct Case {
        const char* name;
        std::array<C, 3> goals;
        std::function<void(MoveEffectManager&)> clear;
        std::array<int, 3> added;
    } cases[] = {
        {"red stone to a Stone_G goal",
         {C::Item_G, C::Stone_G, C::Item_B},
         [](MoveEffectManager& m) {
             m.DonutCollect({4, 4}, M_ItemColor::Color_Stone_R);
         },
         {0, 1, 0}},
        {"red stone, Stone_R goal alone",
         {C::Stone_R, C::Item_G, C::Item_B},
         [](MoveEffectManager& m) {
             // The same stone as in the case above, but now Stone_R is the only stone goal and no
             // slot gains anything: this colour is counted through the Stone_G goal.
             m.DonutCollect({4, 4}, M_ItemColor::Color_Stone_R);
         },
         {0, 0, 0}},
        {"same code twice: the lower slot",
         {C::Item_G, C::Cookie, C::Cookie},
         [](MoveEffectManager& m) {
             m.CookieCollect({4, 4});
         },
         {0, 1, 0}},
        {"gem",
         {C::GemBox, C::Item_G, C::Item_B},
         [](MoveEffectManager& m) {
             m.PearlCollect({0, 0, 0}, true);
         },
         {1, 0, 0}},
        {"bottle item",
         {C::Item_G, C::Item_B, C::Bottle_Item},
         [](MoveEffectManager& m) {
             m.BottleItemCollect({0, 0, 0});
         },
         {0, 0, 1}},
        {"coco flower",
         {C::CocoFlower, C::Item_G, C::Item_B},
         [](MoveEffectManager& m) {
             m.CocoFlowerCollect({4, 4});
         },
         {1, 0, 0}},
        {"gopher candy counts at once",
         {C::Item_G, C::GopherCandy, C::Item_B},
         [](MoveEffectManager& m) {
             m.GopherCollect({0, 0, 0});
         },
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pieces p(c.goals);
        c.clear(p.me());
        // Three seconds outlast these flights, and all three counts are compared, so a point that
        // lands in a wrong slot fails the case as well.
        Pieces::Run(3);
        EXPECT_EQ(p.own(), c.added);
    }
}

TEST(ElementPieces, WithoutAGoalTheCountersStillCountAndNothingFlies) {
    Pieces p({C::Item_G, C::Item_Y, C::Item_B});
    const long long cookie = Task(ZQ_TaskDataType::Collect_Item_Cookie),
                    donut = Task(ZQ_TaskDataType::Collect_Donut),
                    pearl = Task(ZQ_TaskDataType::Collect_PearlShell),
                    coco = Task(ZQ_TaskDataType::Collect_CocoFlower),
                    macaroon = Task(ZQ_TaskDataType::Collect_Macaroon),
                    gopher = Task(ZQ_TaskDataType::Collect_GopherCandy);
    p.b.level().SetSteps(1); // anything that flew would be listed
    p.me().CookieCollect({4, 4});
    p.me().DonutCollect({4, 4}, M_ItemColor::Color_Null);
    p.me().PearlCollect({0, 0, 0}, false);
    p.me().CocoFlowerCollect({4, 4});
    // The return value tells the caller that no goal took the macaroon; its task total still rises
    // by one, as checked below.
    EXPECT_FALSE(p.me().MacaroonCollect({0, 0, 0}, 1));
    p.me().GopherCollect({0, 0, 0});
    EXPECT_TRUE(p.b.gp().flyItems.empty());
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_Item_Cookie), cookie + 1);
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_Donut), donut + 1);
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_PearlShell), pearl + 1);
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_CocoFlower), coco + 1);
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_Macaroon), macaroon + 1);
    EXPECT_EQ(Task(ZQ_TaskDataType::Collect_GopherCandy), gopher + 1);
    // Run on past every flight time, so that a piece which flew without being listed would have
    // landed and shown up in a count.
    Pieces::Run(3);
    EXPECT_EQ(p.own(), (std::array<int, 3>{0, 0, 0}));
}

// The higher a piece starts, the shorter its flight. From -640 it takes the full time given, and
// from 640, which is 1280 higher, about 0.644 of it: 1.2 s becomes 0.7733 s.
TEST(ElementPieces, FlightTimesByStartHeight) {
    EXPECT_FLOAT_EQ(MoveEffectManager::PieceFlightTime(-640, 1.2f), 1.2f);
    EXPECT_NEAR(MoveEffectManager::PieceFlightTime(640, 1.2f), 0.7733f, 1e-3);
    EXPECT_FLOAT_EQ(MoveEffectManager::PieceFlightTime(-640, 1.5f), 1.5f);        // coco flowers
    EXPECT_NEAR(MoveEffectManager::SpecialFlightTime(-640, true), 2.54f, 1e-4);   // a cat
    EXPECT_NEAR(MoveEffectManager::SpecialFlightTime(640, false), 1.0444f, 1e-3); // a clown
}

TEST(ElementPieces, LastMoveDonutIsWaitedForAndHandsTheLevelEndItsWait) {
    for (int steps : {1, 2}) {
        SCOPED_TRACE(steps);
        Pieces p({C::Donut, C::Item_G, C::Item_B}, steps);
        // The preset differs from the 0.25 * 1.2 = 0.3 s that the last move's donut writes, so the
        // checks below can tell a replaced wait from an untouched one.
        p.b.gp().gameoverWaitTime = 0.5f;
        p.me().DonutCollect({4, 0}, M_ItemColor::Color_Null); // local y -640: 1.2 s
        // Read before any frame runs, so DonutCollect itself must add the entry; adding it a frame
        // later would leave a gap in which the list looks empty.
        const bool listed = !p.b.gp().flyItems.empty();
        EXPECT_EQ(listed, steps == 1);
        int landedFrame = -1, unlistedFrame = -1;
        // Both events are recorded by frame number, each only the first time it is seen. The 120
        // frames cover two seconds, enough for the 1.2 s flight and the short hold after it.
        for (int f = 0; f < 120; ++f) {
            Pieces::Run(1.0f / 60);
            if (landedFrame < 0 && p.head->ownCount1 == 1) landedFrame = f;
            if (listed && unlistedFrame < 0 && p.b.gp().flyItems.empty()) unlistedFrame = f;
            if (!listed) {
                EXPECT_TRUE(p.b.gp().flyItems.empty());
            }
        }
        ASSERT_GE(landedFrame, 0);
        if (listed) {
            // The entry leaves the list 0.02 s after the count rises. That is little more than one
            // frame at 60 per second, hence a tolerance of one and a half frames.
            EXPECT_NEAR((unlistedFrame - landedFrame) / 60.0f, 0.02f, 1.5f / 60);
            EXPECT_FLOAT_EQ(p.b.gp().gameoverWaitTime, 0.25f * 1.2f);
        } else {
            EXPECT_FLOAT_EQ(p.b.gp().gameoverWaitTime, 0.5f);
        }
    }
}

TEST(ElementPieces, DoughnutGemsListATokenEachAndFlyTwoLegs) {
    Pieces p({C::Item_G, C::Item_Y, C::Item_B});
    // The later checks are relative to this size, so they hold even if the board already has
    // entries of its own in the list.
    const auto before = p.b.gp().flyItems.size();
    for (int i = 0; i < 2; ++i) {
        auto& go = engine::GameObject::Create("Doughnut");
        auto& doughnut = go.AddComponent<StoneManager>();
        doughnut.m_gamePlay = &p.b.gp();
        doughnut.doughnutColor = M_ItemColor::Color_R;
        // Two doughnuts start from the same cell toward slot 2. Each must hold its own entry in
        // the list, or the first landing would empty it while the second gem is still in the air.
        p.me().CollectDoughnutItem(&go, {4, 4}, 2);
    }
    Pieces::Run(0.1f);
    EXPECT_EQ(p.b.gp().flyItems.size(), before + 2);
    Pieces::Run(1.2f);
    EXPECT_EQ(p.b.gp().flyItems.size(), before);
    EXPECT_EQ(p.head->ownCount2, 2);

    const engine::Vector3 s(100, -200, 0), target(0, 1200, 0);
    const auto plus = MoveEffectManager::BezierLeg1(s, target, 1, 0.5f, 170, 180);
    const auto minus = MoveEffectManager::BezierLeg1(s, target, -1, 0.5f, 170, 180);
    // The sign mirrors the curve about x = 0 and not about the start's x of 100, so the two
    // control points are exact opposites.
    EXPECT_FLOAT_EQ(minus[0].x, -plus[0].x);
    EXPECT_FLOAT_EQ(minus[1].x, -plus[1].x);
    // The first control point lies 1200 below the start, at -200 - 1200 = -1400, so the gem dips
    // before it climbs.
    EXPECT_FLOAT_EQ(plus[0].y, s.y - 1200);
    EXPECT_EQ(plus[2], minus[2]); // the same point part of the way to the slot
    // The second leg's middle point is the same for both signs: x is 2 * (100 + 350) = 900 and y
    // is already the slot's 1200. Gems that left on opposite sides therefore bend the same way
    // here.
    for (float sign : {1.0f, -1.0f}) {
        const auto leg2 = MoveEffectManager::BezierLeg2(s, target, sign, 0.4f, 350);
        EXPECT_FLOAT_EQ(leg2[1].x, 2 * (s.x + 350));
        EXPECT_FLOAT_EQ(leg2[1].y, target.y);
    }
}

TEST(ElementPieces, SpecialItemsFlyToTheirColoursSlotWithTheirPower) {
    struct Case {
        M_ItemColor colour;
        int slot;
    } cases[] = {
        {M_ItemColor::Color_specail_Pos1, 1},
        {M_ItemColor::Color_specail_Pos2, 2},
        {M_ItemColor::Color_specail, 3},
        {M_ItemColor::Color_CookieClown, 3},
    };
    // The slot follows from the colour alone; no goals are passed in. A colour without a numbered
    // position, the clown's included, goes to slot 3.
    for (const Case& c : cases)
        EXPECT_EQ(MoveEffectManager::SpecialSlot(c.colour), c.slot);

    for (int steps : {1, 2}) {
        SCOPED_TRACE(steps);
        Pieces p({C::Item_G, C::Specail_P, C::Item_B}, steps);
        auto& go = engine::GameObject::Create("CookieClown");
        auto& im = go.AddComponent<ItemManager>();
        im.ItemType = M_ItemType::CookieClown;
        im.m_Color = M_ItemColor::Color_specail_Pos2;
        im.m_Power = 2;
        engine::Ref<engine::GameObject> ref(&go);
        p.me().SpecialCollect(&go, 0.1f);
        // Checked straight after the call, with the 0.1 s delay still to run: on the last move the
        // entry must be there from the start, and with two steps left there is none.
        EXPECT_EQ(!p.b.gp().flyItems.empty(), steps == 1);
        Pieces::Run(3);
        EXPECT_FALSE(ref);
        // One item adds its power of 2 and not a single point, on the last move and before it
        // alike.
        EXPECT_EQ(p.head->ownCount2, 2);
        EXPECT_TRUE(p.b.gp().flyItems.empty());
    }
}

TEST(ElementPieces, PositiveCreateFliesACandyIntoTheCell) {
    Pieces p({C::Item_G, C::Item_Y, C::Item_B});
    const engine::Vector3 start(0, 0, 0), target(300, 400, 0);
    // The offsets 300 and 400 make a distance of 500, so the flight takes 500 / 500 * 0.2 + 0.1 =
    // 0.3 s.
    EXPECT_FLOAT_EQ(MoveEffectManager::PCFlightTime(start, target), 500.0f / 500 * 0.2f + 0.1f);
    auto& go = engine::GameObject::Create("Candy");
    p.me().ScalePCItem(&go, 1.0f);
    Pieces::Run(0.4f);
    // The candy is at twice its size 0.4 s into the one-second effect. The next check comes at
    // 1.05 s, just past the end, when size and rotation must be back to normal for it to sit
    // straight in its cell.
    EXPECT_NEAR(go.transform().localScale.x, 2.0f, 0.05f);
    Pieces::Run(0.65f);
    EXPECT_NEAR(go.transform().localScale.x, 1.0f, 0.05f);
    EXPECT_NEAR(go.transform().localEulerAngles.z, 0.0f, 0.5f);
}
