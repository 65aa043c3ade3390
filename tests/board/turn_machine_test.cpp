// The turn machine on a shipped level: repaired clear count, the out-of-moves hand-offs and
// their tap guard, the level's end handed over once, swaps refused before any grid, the wait
// for flights after the last move, the game-over countdown, the end-of-turn chain's order and
// the clown flight.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/StandIn.h"
#include "foundation/helpers/Common_Expand.h"
#include "engine/Skeleton.h"
#include "engine/Resources.h"
#include "board/ToolAnimation.h"
#include "level/GuideCanvasManager.h"
#include "level_scene_fixture.h"
#include "mechanics/cocofield/CocoFieldManager.h"
#include "mechanics/cocofield/CocoFields.h"
#include "mechanics/cookieclown/ClownFlights.h"
#include "mechanics/gembox/GemBoxes.h"
#include "rules/PushRocketInfo.h"
#include "rules/StoneMakerInfo.h"
#include "mechanics/stonemaker/StoneMakers.h"
#include "mechanics/StoneManager.h"
#include "mechanics/belts/ConveyorBelts.h"
#include "mechanics/bless/Blessings.h"
#include "mechanics/bombbox/BombBoxes.h"
#include "mechanics/gophers/GopherHoles.h"
#include "mechanics/grow/GrowGround.h"
#include "mechanics/gum/GumRolls.h"
#include "mechanics/jelly/JellySpread.h"
#include "mechanics/pearlshell/Pearls.h"
#include "mechanics/pudding/PuddingMakers.h"
#include "mechanics/scorched/ScorchedSquares.h"
#include "mechanics/rockets/ChargedRockets.h"

using TurnMachine = LevelSceneTest;

TEST_F(TurnMachine, NegativeClearCountIsAFaultRepairedAndTheRefillRuns) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    int faults = 0;
    ExplosionHold::FaultHandler previous =
        ExplosionHold::SetFaultHandler([&faults](const std::string&) { ++faults; });
    ExplosionHold::SetCountForTests(*gp, -1);
    gp->waitTime = 0;
    gp->m_gameState(M_GameState::waitToCreateNew);
    Frame();
    ExplosionHold::SetFaultHandler(std::move(previous));
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(gp->explosionCount(), 0);
    EXPECT_TRUE(RunToPlaying(5));
}

TEST_F(TurnMachine, SixthOutOfMovesOpensTheFailPopUp) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    lm->isGameOver = true;
    lm->ReviveTime = 5;
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::gameOver);
    EXPECT_NE(engine::GameObject::Find("PopupFail(Clone)"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
}

TEST_F(TurnMachine, OfferRefusedByTheTapGuardKeepsPlayingAndRetries) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    lm->isGameOver = true;
    ASSERT_FALSE(Common_Expand::isTimeLock("isShowBuyMoves", 1.0f)); // an offer just opened
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
    EXPECT_EQ(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::justWait; }, 2));
    EXPECT_NE(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
}

TEST_F(TurnMachine, SkippedBonusPhaseEndsTheLevelOnce) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    engine::Debug::Capture log;
    gp->isHarvest = true;
    gp->isSkipHarvest = true;
    gp->waitTime = 0;
    gp->m_gameState(M_GameState::waitToCreateNew);
    Frames(600);
    int ends = 0;
    for (const auto& l : log.lines())
        if (l.text == "HarvestEnd") ++ends;
    EXPECT_LE(ends, 1);
    EXPECT_TRUE(gp->isHarvestEnded);
}

TEST_F(TurnMachine, SwapRefusesCellsOffTheBoardOrNotNeighboursBeforeAnyGrid) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    const auto before = gp->ItemPool;
    const struct {
        engine::Vector2 a, b;
    } bad[] = {
        {{-5, 0}, {-4, 0}}, {{4, 4}, {5, 4}}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 1}}, {{0, 0}, {0, 0}}};
    for (const auto& c : bad) {
        EXPECT_FALSE(gp->SwapItemByIndex(c.a, c.b));
        EXPECT_TRUE(gp->isFirstSwap); // the heart is not spent either
    }
    EXPECT_EQ(gp->ItemPool, before);
    lm->StepLeft = 0;
    EXPECT_FALSE(gp->SwapItemByIndex({0, 0}, {1, 0}));
}

TEST_F(TurnMachine, LastMoveSpentWhileGoalsFlyWaitsForTheLanding) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    engine::GameObject& flight = engine::GameObject::Create("GoalFlight");
    gp->flyItems.push_back(&flight);
    lm->StepLeft = 0;
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    Frames(120);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    EXPECT_FALSE(lm->isGameOver);
    // The piece lands (a collected item sets the countdown to 0.3 s) and leaves the list.
    gp->gameoverWaitTime = 0.3f;
    engine::DestroyImmediate(flight);
    ASSERT_TRUE(RunToPlaying(1));
    EXPECT_NEAR(gp->gameoverWaitTime, 0.3f, 2 * kStep);
    EXPECT_TRUE(RunUntil([&] { return lm->isGameOver; }, 3));
}

TEST_F(TurnMachine, NoMovesAndNothingFlyingRunsOneRefillThenGameOver) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    lm->StepLeft = 0;
    gp->gameoverWaitTime = 0.5f;
    int refills = 0;
    M_GameState last = gp->m_gameState();
    for (int f = 0; f < 600 && !lm->isGameOver; ++f) {
        Frame();
        const M_GameState now = gp->m_gameState();
        if (now == M_GameState::waitToCreateNew && last != now) ++refills;
        last = now;
    }
    ASSERT_TRUE(lm->isGameOver);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(last, M_GameState::playing); // "Game Over!" is called from play
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::justWait); // the extra-moves offer took over
    EXPECT_NE(engine::GameObject::Find("BuyMoves(Clone)"), nullptr);
}

namespace {

// The chain's steps in table order as they show: a line logged by the step, a reach of the
// element operation it starts (a stand-in, named "[stand-in] " and its name), or, for the
// element views, the hand-off the step itself makes (its list emptied, its per-turn flag
// set); reaches and hand-offs are seen after the frame. With each: how often in one turn (0: once
// per chain pass, the step has no per-turn flag), and the park state and wait expected after that
// frame.
struct ChainStep {
    const char* name;
    int times;
    std::optional<M_GameState> parks;
    float wait;                                  // NaN: not checked
    std::function<bool(const M_GamePlay&)> done; // none: the name is a log line's start
};

constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

std::vector<ChainStep> ChainTable() {
    return {
        {"gum rolls up", 1, M_GameState::waitToCreateNew, 0.3f,
         [](const M_GamePlay& g) { return !g.FindMechanic<GumRolls>()->isTataClean; }},
        {"火箭：1", 1, M_GameState::waitToPush, kAny, {}},
        {"rockets push", 1, M_GameState::waitToPush, kAny,
         [](const M_GamePlay& g) {
             return g.FindMechanic<ChargedRockets>()->activePushRockets.empty();
         }},
        {"gophers step", 1, std::nullopt, kAny,
         [](const M_GamePlay& g) { return !g.FindMechanic<GopherHoles>()->IsGopherChange; }},
        {"belts move", 1, M_GameState::waitToPassLine, kAny,
         [](const M_GamePlay& g) { return !g.FindMechanic<ConveyorBelts>()->isCheckPassLine; }},
        {"ice creams blast", 1, M_GameState::waitToPlay, 0.25f,
         [](const M_GamePlay& g) { return g.ActiveIceCreams.empty(); }},
        {"plain candies listed for books", 1, M_GameState::waitToPlay, 1.5f,
         [](const M_GamePlay& g) { return !g.gameObjArray.empty(); }},
        {"chemical bottles blast", 1, M_GameState::waitToPlay, 1.5f,
         [](const M_GamePlay& g) { return g.ActiveChemicalBottle.empty(); }},
        {"hens lay", 1, M_GameState::waitToCheck, 2.64f,
         [](const M_GamePlay& g) { return g.ActiveHens.empty(); }},
        {"coco field blooms grow", 1, std::nullopt, kAny,
         [](const M_GamePlay& g) {
             const auto& blooms = g.FindMechanic<CocoFields>()->m_CocoItemList;
             return blooms.size() == 1 && !blooms[0]->DelayToCreateCoco;
         }},
        {"chocolate machines make", 1, M_GameState::waitToCreateStones, kAny,
         [](const M_GamePlay& g) {
             return g.FindMechanic<StoneMakers>()->Level_StoneMaker_Ready.empty();
         }},
        {"jelly spreads", 1, std::nullopt, kAny,
         [](const M_GamePlay& g) { return g.Level_Jelly.size() == 2; }},
        {"gem boxes toggle", 1, std::nullopt, kAny,
         [](const M_GamePlay& g) { return g.FindMechanic<GemBoxes>()->isChangeGemBoxState; }},
        {"气球=> 掉落元件数：0/0  气球数：0", 1, std::nullopt, kAny, {}},
        {"pearl shells close", 1, M_GameState::playing, kAny,
         [](const M_GamePlay& g) { return g.FindMechanic<Pearls>()->isPearlCloseChecked; }},
    };
}

constexpr std::string_view kStandIn = "[stand-in] ";

// The stand-in a step names, or empty.
std::string_view StandInOf(const ChainStep& step) {
    const std::string_view name = step.name;
    return name.rfind(kStandIn, 0) == 0 ? name.substr(kStandIn.size()) : std::string_view{};
}

int LineStep(const std::vector<ChainStep>& table, const std::string& text) {
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        if (!table[i].done && StandInOf(table[i]).empty() && text.rfind(table[i].name, 0) == 0)
            return i;
    return -1;
}

// Reaches of each step's stand-in so far (0 for other steps).
std::vector<int> StandInCounts(const std::vector<ChainStep>& table) {
    std::vector<int> out;
    for (const ChainStep& step : table) {
        const std::string_view standIn = StandInOf(step);
        out.push_back(standIn.empty() ? 0 : engine::StandIns::Count(standIn));
    }
    return out;
}

} // namespace

TEST_F(TurnMachine, ChainRunsEveryElementStepInOrderOncePerTurn) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    for (bool* flag :
         {&lm->isMod_TataGum, &lm->isMod_PushRocket, &lm->isMod_GopherCandy, &lm->isMod_PassLine,
          &lm->isMod_BombBox, &lm->isMod_CocoField, &lm->isMod_StoneMaker, &lm->isMod_Jelly,
          &lm->isMod_GemBox, &lm->isMod_Scorched, &lm->isModBless, &lm->isMod_MagicGrass})
        *flag = true;
    auto element = [this](const char* name, const char* tag = "Untagged") {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.tag = tag;
        StoneManager& view = go.AddComponent<StoneManager>();
        view.m_gamePlay = gp;
        return engine::Ref<StoneManager>(&view);
    };
    // What a turn of clears leaves for the chain.
    gp->FindMechanic<GumRolls>()->isTataClean = true;
    gp->FindMechanic<ChargedRockets>()->activePushRockets = {std::make_shared<PushRocketInfo>()};
    gp->FindMechanic<ConveyorBelts>()->isCheckPassLine = true;
    gp->ActiveIceCreams = {element("IceCream")};
    gp->ActiveChemicalBottle = {element("Bottle")};
    gp->ActiveHens = {element("Hen")};
    gp->FindMechanic<StoneMakers>()->Level_StoneMaker_Ready = {std::make_shared<StoneMakerInfo>()};
    gp->CreateNewJelly(0, 4, 4); // a jelly among candies: it spreads onto one of them
    gp->GemBoxs = {element("GemBox")};
    gp->PearlShells = {element("Pearl", "Items")};
    auto bloom = std::make_shared<CocoFieldItem>(); // a yellow flower hit this turn
    bloom->DelayToCreateCoco = [] {};
    gp->FindMechanic<CocoFields>()->m_CocoItemList = {bloom};
    // The flags a kept swap clears and sets.
    gp->FindMechanic<BombBoxes>()->isChangeBombPower = false;
    gp->FindMechanic<JellySpread>()->isAddJelly = false;
    gp->FindMechanic<GemBoxes>()->isChangeGemBoxState = false;
    gp->FindMechanic<ClownFlights>()->isCookieClownFlyChecked = false;
    gp->FindMechanic<Pearls>()->isPearlCloseChecked = false;
    gp->FindMechanic<Blessings>()->isChangeBless = false;
    gp->FindMechanic<GrowGround>()->isGrow = false;
    gp->FindMechanic<ScorchedSquares>()->isScoreched = true;
    gp->FindMechanic<Blessings>()->isGrassGrow = true;
    gp->FindMechanic<GopherHoles>()->IsGopherChange = true;

    const std::vector<ChainStep> table = ChainTable();
    std::vector<int> counts(table.size(), 0);
    // A hand-off seen after a frame is only ordered against the steps of earlier frames: the
    // lines of the same pass may come before or after it.
    int lastStep = -1;
    auto seen = [&](int i, int after) {
        SCOPED_TRACE(table[i].name);
        if (++counts[i] > 1) return;
        EXPECT_GT(i, after) << "out of table order";
        lastStep = std::max(lastStep, i);
        if (table[i].parks) {
            EXPECT_EQ(gp->m_gameState(), *table[i].parks);
        }
        if (!std::isnan(table[i].wait)) {
            EXPECT_FLOAT_EQ(gp->waitTime, table[i].wait);
        }
    };

    engine::Debug::Capture log;
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    std::size_t read = 0;
    std::vector<int> reached = StandInCounts(table);
    for (int f = 0; f < 900 && gp->m_gameState() != M_GameState::playing; ++f) {
        Frame();
        const int beforeFrame = lastStep;
        for (; read < log.lines().size(); ++read)
            if (const int i = LineStep(table, log.lines()[read].text); i >= 0) seen(i, lastStep);
        const std::vector<int> now = StandInCounts(table);
        for (std::size_t i = 0; i < table.size(); ++i)
            for (int k = reached[i]; k < now[i]; ++k)
                seen(static_cast<int>(i), beforeFrame);
        reached = now;
        for (int i = 0; i < static_cast<int>(table.size()); ++i)
            if (table[i].done && counts[i] == 0 && table[i].done(*gp)) seen(i, beforeFrame);
    }
    ASSERT_EQ(gp->m_gameState(), M_GameState::playing);
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        if (table[i].times > 0)
            EXPECT_EQ(counts[i], table[i].times);
        else
            EXPECT_GE(counts[i], 1);
    }
    EXPECT_FALSE(gp->FindMechanic<GumRolls>()->isTataClean);
    EXPECT_FALSE(gp->FindMechanic<GopherHoles>()->IsGopherChange);
    EXPECT_TRUE(gp->FindMechanic<BombBoxes>()->isChangeBombPower);
    EXPECT_TRUE(gp->FindMechanic<JellySpread>()->isAddJelly);
    EXPECT_FALSE(gp->FindMechanic<ScorchedSquares>()->isScoreched);
    EXPECT_TRUE(gp->FindMechanic<Blessings>()->isChangeBless);
    EXPECT_FALSE(gp->FindMechanic<Blessings>()->isGrassGrow);
    EXPECT_TRUE(gp->FindMechanic<ClownFlights>()->isCookieClownFlyChecked);

    // Another pass in the same turn (a swap without a match): the flagged steps stay quiet.
    log.Clear();
    reached = StandInCounts(table);
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    ASSERT_TRUE(RunToPlaying(1));
    for (const auto& l : log.lines()) {
        const int i = LineStep(table, l.text);
        EXPECT_TRUE(i < 0 || table[i].times == 0) << l.text;
    }
    const std::vector<int> again = StandInCounts(table);
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_TRUE(again[i] == reached[i] || table[i].times == 0) << table[i].name;
    EXPECT_TRUE(log.Contains("火箭：0", engine::Debug::Level::Log));
}

// A kept swap opens the turn of every mechanic that steps once a turn, through their turn-started
// hooks; a move also lets the pudding machines be picked again.
TEST_F(TurnMachine, KeptSwapOpensTheTurnOfEveryOncePerTurnMechanic) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    GopherHoles& gophers = *gp->FindMechanic<GopherHoles>();
    BombBoxes& bombs = *gp->FindMechanic<BombBoxes>();
    GemBoxes& gems = *gp->FindMechanic<GemBoxes>();
    Blessings& bless = *gp->FindMechanic<Blessings>();
    GrowGround& grow = *gp->FindMechanic<GrowGround>();
    ClownFlights& clowns = *gp->FindMechanic<ClownFlights>();
    Pearls& pearls = *gp->FindMechanic<Pearls>();
    ScorchedSquares& scorched = *gp->FindMechanic<ScorchedSquares>();
    PuddingMakers& puddings = *gp->FindMechanic<PuddingMakers>();
    // As the last turn's chain left them.
    gophers.IsGopherChange = false;
    bombs.isChangeBombPower = gems.isChangeGemBoxState = bless.isChangeBless = true;
    grow.isGrow = clowns.isCookieClownFlyChecked = pearls.isPearlCloseChecked = true;
    bless.isGrassGrow = scorched.isScoreched = false;
    puddings.bHasInitPudding = true;

    ASSERT_TRUE(gp->SwapItemByIndex({-3, 2}, {-4, 2})); // (1, 6) into the column of three

    EXPECT_TRUE(gophers.IsGopherChange);
    EXPECT_FALSE(bombs.isChangeBombPower);
    EXPECT_FALSE(gems.isChangeGemBoxState);
    EXPECT_FALSE(bless.isChangeBless);
    EXPECT_TRUE(bless.isGrassGrow);
    EXPECT_FALSE(grow.isGrow);
    EXPECT_FALSE(clowns.isCookieClownFlyChecked);
    EXPECT_FALSE(pearls.isPearlCloseChecked);
    EXPECT_TRUE(scorched.isScoreched);
    EXPECT_FALSE(puddings.bHasInitPudding);
}

TEST_F(TurnMachine, ReadyClownsFlyUpAndTheCandyAboveDropsIntoTheirCells) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    PaintOneMoveAtTheTopLeft();
    // Two clowns stacked at (4, 2) and (4, 3), both ready; the candy at (4, 4) drops past both.
    std::vector<ItemManager*> clowns;
    for (int y : {2, 3}) {
        engine::DestroyImmediate(*gp->ItemPool[4][y].get());
        gp->CreateAnItemInStart(M_ItemType::CookieClown, M_ItemColor::Color_specail_Pos1, 4, y, 0,
                                false, false);
        ItemManager* c = gp->ItemAt(4, y);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->ItemType, M_ItemType::CookieClown);
        c->CookieClownCurrentStep = 1; // flies at this check
        clowns.push_back(c);
    }
    engine::GameObject* candy = gp->ItemPool[4][4].get();
    ASSERT_NE(candy, nullptr);
    gp->FindMechanic<ClownFlights>()->isCookieClownFlyChecked = false;
    engine::Debug::Capture log;
    gp->waitTime = -1;
    gp->m_gameState(M_GameState::waitToPlay);
    ASSERT_TRUE(RunUntil([&] { return gp->m_gameState() == M_GameState::waitToCheck; }, 1));
    EXPECT_TRUE(log.Contains("气球=> 掉落元件数：1/1  气球数：2", engine::Debug::Level::Log));
    EXPECT_TRUE(log.ContainsError("waitTime = 2f"));
    EXPECT_FLOAT_EQ(gp->waitTime, 2.0f);
    // Each clown holds the cell above its own at once; the candy's drop comes later.
    EXPECT_EQ(gp->ItemPool[4][3].get(), &clowns[0]->gameObject());
    EXPECT_EQ(gp->ItemPool[4][4].get(), &clowns[1]->gameObject());
    EXPECT_FALSE(gp->ItemPool[4][2]);
    EXPECT_EQ(clowns[0]->Y, 3);
    EXPECT_EQ(clowns[1]->Y, 4);
    Frames(static_cast<int>(1.9f / kStep));
    EXPECT_EQ(gp->ItemPool[4][2].get(), candy);
    for (ItemManager* c : clowns)
        EXPECT_NEAR(c->transform().position().y,
                    (c->Y - 4) * gp->UnitScale + M_Functions::GamePosOffsetV3.y, 1.0f);
}

TEST_F(TurnMachine, FirstPassOfAnUnseenTutorialStartsItAfterItsDelay) {
    Open(27);
    engine::Prefs::DeleteKey("guide_27");
    ASSERT_TRUE(RunUntil([&] { return !gp->isFirstCheck; }, 3));
    ASSERT_TRUE(lm->isMod_Guide);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    EXPECT_FLOAT_EQ(gp->waitTime, gp->guideDelay + 0.2f);
    EXPECT_FALSE(lm->isGuidingOver);
    EXPECT_FALSE(gp->m_ButtonMoveIn); // the bottom bar waits for the tutorial
    Frames(static_cast<int>(gp->guideDelay / kStep) + 2);
    EXPECT_TRUE(lm->isGuiding);
    Frames(static_cast<int>(0.35f / kStep)); // the overlay opens 0.3 s later
    GuideCanvasManager* overlay = lm->m_guideCanvasManager.get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->RT_Active);
    EXPECT_FALSE(lm->isGuidingOver);
    overlay->OnButtonClick(&overlay->RT_Active->gameObject()); // its one step ends at a tap
    EXPECT_TRUE(lm->isGuidingOver);
    EXPECT_FALSE(lm->isGuiding);
    EXPECT_TRUE(engine::Prefs::GetInt("guide_27", 0) == 1);
    EXPECT_TRUE(RunUntil([&] { return gp->m_ButtonMoveIn; }, 1)); // the bottom bar comes in
    Frames(static_cast<int>(0.7f / kStep));
    EXPECT_FALSE(lm->m_guideCanvasManager); // gone 0.6 s after its end
}

TEST_F(TurnMachine, MagicCapStopsAndItsFiveMatchBlastStartsOnceTheFivesAreDone) {
    const struct {
        const char* name;
        bool capBlast, animation, starts;
    } cases[] = {
        {"cap blast with its animation", true, true, true},
        {"cap blast without an animation", true, false, true},
        {"no cap blast", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1);
        ASSERT_TRUE(RunToPlaying());
        PaintOneMoveAtTheTopLeft();
        ToolAnimation* cap = nullptr;
        if (c.animation) {
            gp->m_tool_Type = M_Tool_Type::MagicCap;
            cap = engine::Instantiate(*gp->m_Tool).GetComponent<ToolAnimation>();
            gp->m_Tool_Anim = cap;
        }
        gp->isToolFiveMarch = c.capBlast;
        gp->fiveMarchCount = 1;
        // The blast list's unit: the cap blast's sequence holds it; without one, nobody does.
        if (c.capBlast)
            gp->m_toolFiveHold = ExplosionHold(*gp);
        else
            ExplosionHold::SetCountForTests(*gp, 1);
        gp->m_gameState(M_GameState::waitToFiveMarchExplosion);
        auto capClip = [&] {
            auto* sk = cap ? cap->GetComponent<engine::SkeletonAnimation>() : nullptr;
            const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
            return e ? e->animationName() : std::string();
        };
        Frame();
        EXPECT_EQ(gp->m_gameState(), M_GameState::waitToFiveMarchExplosion); // fives still run
        gp->fiveMarchCount = 0;
        Frame();
        EXPECT_EQ(gp->m_gameState(), M_GameState::waitToCreateNew);
        EXPECT_FLOAT_EQ(gp->waitTime, 0.1f);
        EXPECT_EQ(capClip() == "maozi_shifa_TC", c.starts && c.animation) << capClip();
        Frame();
        EXPECT_EQ(gp->explosionCount(), c.starts ? 0 : 1);
    }
}

TEST_F(TurnMachine, FirstPassOfAPlainLevelCostsOneFrame) {
    Open(1);
    ASSERT_TRUE(RunUntil([&] { return gp->isReadyToStart; }, 2));
    Frame(); // the items, then their entrance wait
    ASSERT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    ASSERT_TRUE(RunUntil([&] { return gp->waitTime < 0; }, 2));
    ASSERT_TRUE(gp->isFirstCheck);
    Frame();
    EXPECT_FALSE(gp->isFirstCheck);
    EXPECT_EQ(gp->m_gameState(), M_GameState::waitToPlay);
    Frame();
    EXPECT_EQ(gp->m_gameState(), M_GameState::playing);
}

TEST_F(TurnMachine, SkippedBonusPhaseWithClearsDoneStillRefillsInThatFrame) {
    Open(1);
    ASSERT_TRUE(RunToPlaying());
    gp->isHarvest = true;
    gp->isSkipHarvest = true;
    ExplosionHold::SetCountForTests(*gp, 0);
    gp->waitTime = 0;
    gp->m_gameState(M_GameState::waitToCreateNew);
    Frame();
    EXPECT_TRUE(gp->isHarvestEnded); // the level was handed over
    // and the refill took the board over (a board without gaps is back at the check at once)
    EXPECT_NE(gp->m_gameState(), M_GameState::levelComplete);
    EXPECT_TRUE(gp->m_gameState() == M_GameState::justWait ||
                gp->m_gameState() == M_GameState::waitToCheck);
}
