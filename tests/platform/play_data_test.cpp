// The play-data recorder (snapshots, goal texts, move ids, the level's records) and the
// automatic play mode against the local play-data server (requests, move decoding, time-outs,
// the next level).
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "foundation/enums/M_ItemColor.h"
#include "foundation/enums/M_ItemType.h"
#include "foundation/enums/M_SquareState.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/helpers/Glb.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/AIBoardAccess.h"
#include "platform/AIDataCollect.h"
#include "platform/AIManager.h"
#include "rules/Collections.h"
#include "support/PlayDataServer.h"

namespace {

using engine::Vector2;
using engine::Vector2Int;

// The board as plain numbers, set by the test; records what the driver asks of it.
class FakeBoard final : public AIBoardAccess {
public:
    // Cells are stored column by column: (x, y) sits at index 9x + y, the order in which the
    // recorder's snapshot lists its states too, so (2, 5) is number 23 in both.
    AIBoardInput input;
    std::map<int, int> slots; // colour code -> goal slot
    bool playing = true;
    // One pair per PrepareSwap call, in board cells from 0 to 8; its size shows whether a refused
    // move got as far as the board.
    std::vector<std::pair<Vector2Int, Vector2Int>> prepared;
    // Empty until the driver first calls SetUseStep, so a call with false can be told from no
    // call.
    std::optional<bool> useStep;

    void Bind() override {}
    bool Read(AIBoardInput& out) override {
        out = input;
        return true;
    }
    // Slots count from 1: slot 1 stands for goals[0], and 0 means that no goal wants the colour.
    int CollectionSlot(int colour) override {
        auto it = slots.find(colour);
        return it == slots.end() ? 0 : it->second;
    }
    bool IsPlaying() override { return playing; }
    // Accepts every swap, so a move can fail only before this call, in decoding, or after it, in
    // the swap action.
    bool PrepareSwap(Vector2Int touched, Vector2Int other) override {
        prepared.push_back({touched, other});
        return true;
    }
    void SetUseStep(bool value) override { useStep = value; }

    AIBoardCell& cell(int x, int y) { return input.cells[static_cast<std::size_t>(9 * x + y)]; }
    // Flags such as isIcing, isShellOpen and squareStateDown are left as they were, so set them
    // after this call, and assign a fresh cell first where old flags must go.
    void Candy(int x, int y, int colour, M_ItemType type = M_ItemType::Normal) {
        AIBoardCell& c = cell(x, y);
        c.square = true;
        c.canMove = true;
        c.item.present = true;
        c.item.hasItemManager = true;
        c.item.itemType = static_cast<int>(type);
        c.item.colour = colour;
    }
    // Lays colours 1 to 4 with no three in line: along a row they run 1, 2, 3, 4, and up a column
    // they alternate, 1, 3, 1, 3. No single swap makes a line of three either, so a test that
    // needs a legal move has to plant one.
    void Fill() {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                Candy(x, y, 1 + (x + 2 * y) % 4);
    }
};

std::string Zeros() {
    return "0,0,0,0,0,0,0,0,0,0,0,0,0";
}

// Runs the real manager, recorder and driver between the fake board and a local server. Game time
// moves by Tick calls of 1/60 s while the server's delays pass in real time, so a test that waits
// for a reply needs Until, not Frames.
class PlayData : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset and the in-memory preferences come before the manager is fetched, so that
        // saved numbers start afresh; the request tests expect session 1.
        engine::Engine::Reset();
        engine::Prefs::OpenInMemory();
        // Kept for TearDown to put back: the fake board is a member of this fixture, so its
        // registration must not outlive the test.
        previous_ = AIBoardAccess::Get();
        AIBoardAccess::Register(&board);
        engine::Settings::Set("play_data_server_url", server.url());
        // This counter is static and would carry failures from one test into the next.
        AIOperateWithServer::aiFailLvlCount = 0;
        ai = &Glb<AIManager>::Inst();
        collect = ai->aiDataCollect.get();
        driver = ai->aiOperateWithServer.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers unchecked.
        ASSERT_TRUE(collect && driver);
    }
    void TearDown() override {
        // Several tests leave the automatic mode on, and while it is on the recorder stores no
        // moves.
        Vals::Inst()._isAiMod = false;
        engine::Engine::Reset();
        AIBoardAccess::Register(previous_);
        engine::Settings::ClearOverrides();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.0f / 60);
    }
    // Frames, a millisecond of real time each, until the condition holds (at most ~3 s).
    template <class F> static bool Until(F done) {
        // The condition is tried before each tick and once more after the last. The sleep gives
        // the server real time to answer. Callers may put work in the condition, such as asking
        // for a move in each round.
        for (int i = 0; i < 3000; ++i) {
            if (done()) return true;
            engine::Engine::Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::string Cell(const PlayerOperatingData& d, int x, int y) {
        // at() throws when the snapshot has no such cell, so the test fails there and does not
        // read past the end.
        return d.states.at(static_cast<std::size_t>(9 * x + y)).ToString();
    }
    // Leaves the result in snap_ for Cell to read. It starts from an empty record each time, so
    // call it again after every change to the board.
    std::string Snapshot() {
        PlayerOperatingData d;
        EXPECT_TRUE(collect->SaveCurrentGameState(d, false));
        snap_ = d;
        return d.states.empty() ? "" : d.states[0].ToString();
    }

    playdata::Server server;
    FakeBoard board;
    // Borrowed pointers: the manager's smart pointers own the recorder and the driver, so the
    // fixture must not delete them.
    AIManager* ai = nullptr;
    AIDataCollect* collect = nullptr;
    AIOperateWithServer* driver = nullptr;
    PlayerOperatingData snap_;

private:
    AIBoardAccess* previous_ = nullptr;
};

// ---- recorder -------------------------------------------------------------------------------

TEST(PlayDataIds, SwapAndBoosterIds) {
    struct Case {
        Vector2Int a, b;
        int id;
    };
    // A swap along x has the id 8y + x + 1, so (2, 5) to (3, 5) is 40 + 2 + 1 = 43. One along y
    // has 72 + 9y + x + 1, so (4, 0) to (4, 1) is 77. The opposite direction has the same number
    // with a minus sign.
    for (const Case& c :
         {Case{{2, 5}, {3, 5}, 43}, Case{{3, 5}, {2, 5}, -43}, Case{{4, 0}, {4, 1}, 77},
          Case{{4, 1}, {4, 0}, -77}, Case{{8, 7}, {8, 8}, 144}, Case{{0, 0}, {1, 0}, 1}})
        EXPECT_EQ(ai_moves::SwapId(c.a, c.b), c.id) << c.a.x << "," << c.a.y;
    // Boosters start at 144 with 81 ids each, and the cell adds x + 9y. The highest checked here
    // is 144 + 4 * 81 + 80 = 548.
    EXPECT_EQ(ai_moves::ToolId(static_cast<int>(M_Tool_Type::Hammer), {0, 0}), 144);
    EXPECT_EQ(ai_moves::ToolId(static_cast<int>(M_Tool_Type::ResetAllItems), {8, 8}), 548);
}

TEST_F(PlayData, SnapshotCellsAndMachines) {
    // No square anywhere: thirteen zeros in every cell.
    Snapshot();
    ASSERT_EQ(snap_.states.size(), 81u);
    for (const CheckerboardState& s : snap_.states)
        EXPECT_EQ(s.ToString(), Zeros());

    board.cell(0, 0) = {.square = true, .canMove = true, .squareState = 130};
    board.cell(0, 1) = {.square = true, .squareState = static_cast<int>(M_SquareState::TataGum)};
    board.Candy(1, 0, 3);
    // The first number is a single code for what the cell holds: icing gives 66 instead of the
    // colour 3, FourMarch_Row gives 8 instead of the colour 2, and a Normal item of colour 7 gives
    // 0.
    board.cell(1, 0).item.isIcing = true;
    board.Candy(1, 1, 2, M_ItemType::FourMarch_Row);
    board.Candy(1, 2, 7); // a plain candy of no candy colour
    board.Candy(1, 3, 0, M_ItemType::PearlShell);
    board.cell(1, 3).item.isShellOpen = true;
    board.Candy(1, 4, 0, M_ItemType::Macaroon);
    // The machine at (2, 5) marks index 9 * 2 + 5 - 1 = 22. The same sum for (3, 0) gives 26,
    // which is (2, 8) in the column before, so a machine at y = 0 has to be left out.
    board.input.itemMachines = {{2, 5}, {3, 0}};
    board.input.stoneMakers = {{4, 4}};
    board.input.passLines = {{{5, 5}, 34}};
    Snapshot();
    EXPECT_EQ(Cell(snap_, 0, 0).substr(0, 5), "72,1,");
    EXPECT_EQ(Cell(snap_, 0, 1).substr(0, 3), "73,");
    EXPECT_EQ(Cell(snap_, 1, 0).substr(0, 5), "66,1,");
    EXPECT_EQ(Cell(snap_, 1, 1).substr(0, 2), "8,");
    EXPECT_EQ(Cell(snap_, 1, 2).substr(0, 2), "0,");
    EXPECT_EQ(Cell(snap_, 1, 3).substr(0, 3), "61,");
    EXPECT_EQ(Cell(snap_, 1, 4), "42,1,1,0,0,0,0,0,0,0,0,0,0");          // spans several cells
    EXPECT_EQ(snap_.states[22].ToString(), "0,0,0,0,0,0,0,0,0,0,0,0,1"); // below (2, 5)
    EXPECT_EQ(Cell(snap_, 4, 4), "0,0,0,0,0,0,0,0,0,1,0,0,0");
    EXPECT_EQ(Cell(snap_, 5, 5), "0,0,0,0,0,0,0,0,0,0,1,34,0");
    // A machine on the bottom row feeds no cell: not (2, 8), the cell 9x + y - 1 names.
    EXPECT_EQ(Cell(snap_, 2, 8), Zeros());
    // Counting over the whole board also catches a mark that landed in some unexpected cell.
    int marked = 0;
    for (const CheckerboardState& s : snap_.states)
        marked += s.haveItemMachine == 1;
    EXPECT_EQ(marked, 1);
}

TEST_F(PlayData, TargetsCookiesAndGoalTexts) {
    board.Candy(0, 0, 4);
    board.Candy(0, 1, 5);
    board.cell(0, 1).squareStateDown = static_cast<int>(M_SquareState::Cookie1);
    board.slots[4] = 1;
    board.input.hasGoalPanel = true;
    board.input.goals[0] = {static_cast<int>(Collections::Item_R), 20, 5, false};
    // Index 1 stays empty for now and is skipped in the text. A finished goal is still written:
    // the amounts left are 20 - 5 = 15 and 3 - 3 = 0.
    board.input.goals[2] = {static_cast<int>(Collections::Donut), 3, 3, true};
    EXPECT_EQ(collect->GetCollectionString(), "{\"4\":15,\"31\":0}");
    Snapshot();
    EXPECT_EQ(Cell(snap_, 0, 0), "4,1,0,1,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(Cell(snap_, 0, 1), "5,1,0,0,0,0,1,0,0,0,0,0,0"); // no cookie goal
    // The seventh number says that a cookie lies under the cell, the eighth that a goal asks for
    // it. No slot is registered for this goal, so it has to be found in the goals themselves.
    board.input.goals[1] = {static_cast<int>(Collections::Cookie), 10, 0, false};
    Snapshot();
    EXPECT_EQ(Cell(snap_, 0, 1), "5,1,0,0,0,0,1,1,0,0,0,0,0");
    // ownCount stays at 5 of 20, so it is the full flag, not the amount, that turns the fourth
    // number to 0.
    board.input.goals[0].full = true;
    Snapshot();
    EXPECT_EQ(Cell(snap_, 0, 0).substr(0, 8), "4,1,0,0,"); // its goal is complete

    board.input.goals = {};
    board.input.goals[0] = {static_cast<int>(Collections::Item_G), 12, 2, false};
    EXPECT_EQ(collect->GetCollectionString(), "{\"1\":10}");
    board.input.goals = {};
    EXPECT_EQ(collect->GetCollectionString(), "{}");
}

TEST_F(PlayData, RecordsHoldTheBoardBeforeEachMoveUntilTheLevelEnds) {
    board.Fill();
    ai->Init();
    // The board after the swap of (2, 5) with (3, 5): the recorder reads the two crosswise.
    board.Candy(2, 5, 6);
    board.Candy(3, 5, 5);
    board.input.goals[0] = {static_cast<int>(Collections::Item_G), 9, 0, false};
    board.input.hasGoalPanel = true;
    ai->SaveOperacteData(Vector2{2, 5}, Vector2{3, 5});
    ASSERT_EQ(collect->playerOperatingDataList.size(), 1u);
    const PlayerOperatingData& first = collect->playerOperatingDataList[0];
    EXPECT_EQ(first.operationId, 43);
    EXPECT_EQ(first.states[9 * 2 + 5].ToString().substr(0, 2), "5,");
    EXPECT_EQ(first.states[9 * 3 + 5].ToString().substr(0, 2), "6,");
    // A record's target is what is left after its move, known only when the next move is recorded.
    // By then ownCount is 3, so the first record receives 9 - 3 = 6.
    EXPECT_EQ(first.target, "");

    board.input.goals[0].ownCount = 3;
    ai->SaveOperacteData(M_Tool_Type::MagicCap, Vector2{1, 2});
    ASSERT_EQ(collect->playerOperatingDataList.size(), 2u);
    EXPECT_EQ(collect->playerOperatingDataList[0].target, "{\"1\":6}");
    EXPECT_EQ(collect->playerOperatingDataList[1].operationId, 144 + 162 + 1 + 18);

    // Not in the automatic mode, nor with recording off.
    Vals::Inst()._isAiMod = true;
    ai->SaveOperacteData(Vector2{0, 0}, Vector2{1, 0});
    Vals::Inst()._isAiMod = false;
    ai->openCollect = false;
    ai->SaveOperacteData(Vector2{0, 0}, Vector2{1, 0});
    ai->openCollect = true;
    EXPECT_EQ(collect->playerOperatingDataList.size(), 2u);

    // The level's end: 0.1 s per record, then the level is counted.
    ai->SendPlayerData(true);
    // The list is empty as soon as the call returns, but the count follows later: two records take
    // 0.2 s, or 12 frames, so 6 frames are too few and 14 are enough.
    EXPECT_TRUE(collect->playerOperatingDataList.empty());
    Frames(6);
    EXPECT_EQ(M_GameData::AiDataCollectHistoryID(), 0);
    Frames(8);
    EXPECT_EQ(M_GameData::AiDataCollectHistoryID(), 1);
}

TEST_F(PlayData, AFailedSnapshotStopsRecordingForTheLevel) {
    board.Fill();
    ai->Init();
    board.cell(3, 5).item = {}; // the swap's other cell holds nothing
    engine::Debug::Capture log;
    // This swap joins two filled cells; the next one fails on the empty (3, 5), and after it the
    // list must hold nothing at all.
    ai->SaveOperacteData(Vector2{2, 5}, Vector2{2, 4});
    ai->SaveOperacteData(Vector2{2, 5}, Vector2{3, 5});
    EXPECT_TRUE(log.Contains("交换的另一个位置没有元件?", engine::Debug::Level::Log));
    EXPECT_TRUE(collect->isError);
    EXPECT_TRUE(collect->playerOperatingDataList.empty());
    // The board is whole again, yet the error flag keeps this valid move out until SendPlayerData
    // clears it.
    board.Fill();
    ai->SaveOperacteData(Vector2{2, 5}, Vector2{2, 4});
    EXPECT_TRUE(collect->playerOperatingDataList.empty());
    ai->SendPlayerData(false); // clears the error, counts nothing
    Frames(2);
    EXPECT_FALSE(collect->isError);
    EXPECT_EQ(M_GameData::AiDataCollectHistoryID(), 0);

    // A snapshot reads the whole board, so one bad cell at (4, 4) fails a booster used at (0, 0).
    board.cell(4, 4).item.hasItemManager = false;
    ai->SaveOperacteData(M_Tool_Type::Hammer, Vector2{0, 0});
    EXPECT_TRUE(log.Contains("没有itemManager这个脚本?", engine::Debug::Level::Log));
    EXPECT_TRUE(collect->isError);
}

// ---- decoding -------------------------------------------------------------------------------

TEST_F(PlayData, MoveValuesDecodeToSwaps) {
    std::vector<std::pair<Vector2, Vector2>> swaps;
    driver->SetSwapItemAction([&](Vector2 a, Vector2 b) {
        swaps.push_back({a, b});
        return true;
    });
    struct Case {
        int value;
        Vector2Int touched, other;
    };
    // The server's value is one less than the recorder's id: 42 means id 43, and -44 means id -43.
    // The board receives plain cells, but the swap action receives positions counted from the
    // centre cell (4, 4), so (2, 5) arrives as (-2, 1).
    for (const Case& c :
         {Case{42, {2, 5}, {3, 5}}, Case{-44, {3, 5}, {2, 5}}, Case{76, {4, 0}, {4, 1}},
          Case{-78, {4, 1}, {4, 0}}, Case{0, {0, 0}, {1, 0}}, Case{143, {8, 7}, {8, 8}}}) {
        board.prepared.clear();
        swaps.clear();
        ASSERT_TRUE(driver->GetOperatePos(c.value, 0)) << c.value;
        ASSERT_EQ(board.prepared.size(), 1u);
        EXPECT_EQ(board.prepared[0].first, c.touched) << c.value;
        EXPECT_EQ(board.prepared[0].second, c.other) << c.value;
        ASSERT_EQ(swaps.size(), 1u);
        EXPECT_EQ(swaps[0].first, Vector2(c.touched.x - 4.0f, c.touched.y - 4.0f)) << c.value;
        EXPECT_EQ(driver->currentOperateType, OperateType::SwapItem);
        EXPECT_EQ(board.useStep, true);
    }

    engine::Debug::Capture log;
    // These become ids 145 to 147, within the accepted range but past the last swap id, 144.
    for (int value : {144, 145, 146}) // boosters: refused without a word
        EXPECT_FALSE(driver->GetOperatePos(value, 0));
    EXPECT_EQ(log.Count(engine::Debug::Level::Error), 0);
    // The message names the id, not the value sent: -1 becomes 0, which is no move, and 147
    // becomes 148, just out of range.
    EXPECT_FALSE(driver->GetOperatePos(-1, 0));
    EXPECT_TRUE(log.ContainsError("操作编号不在-147-147范围内,编号为：0"));
    EXPECT_FALSE(driver->GetOperatePos(147, 0));
    EXPECT_TRUE(log.ContainsError("编号为：148"));
    EXPECT_TRUE(board.prepared.size() == 1u && swaps.size() == 1u); // nothing more played

    // The action has the last word: when it refuses, the move fails and the use of a step is
    // switched off again.
    driver->SetSwapItemAction([](Vector2, Vector2) { return false; });
    EXPECT_FALSE(driver->GetOperatePos(42, 0));
    EXPECT_TRUE(log.Contains("操作失败", engine::Debug::Level::Log));
    EXPECT_EQ(board.useStep, false);
}

TEST(PlayDataLevels, NextLevelAfterAWinOrTwentyFailures) {
    // This test runs without the fixture, so it has to clear the static counter itself.
    AIOperateWithServer::aiFailLvlCount = 0;
    EXPECT_EQ(AIOperateWithServer::NextLevel(12, true), 13);
    // Nineteen failures stay on level 12; the twentieth moves on to 13 and sets the count back to
    // 0, so the failure after it stays on 12 again.
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(AIOperateWithServer::NextLevel(12, false), 12) << i;
    EXPECT_EQ(AIOperateWithServer::NextLevel(12, false), 13);
    EXPECT_EQ(AIOperateWithServer::aiFailLvlCount, 0);
    EXPECT_EQ(AIOperateWithServer::NextLevel(12, false), 12);
    EXPECT_EQ(AIOperateWithServer::NextLevel(12, true), 13); // a win starts the count again
    EXPECT_EQ(AIOperateWithServer::aiFailLvlCount, 0);
}

// ---- the request loop against the local server -------------------------------------------------

TEST_F(PlayData, AskedMovesArePostedOneAtATimeAndTheFirstAcceptedIsPlayed) {
    Vals::Inst()._isAiMod = true;
    board.Fill();
    board.input.goals[0] = {static_cast<int>(Collections::Item_B), 5, 1, false};
    board.input.hasGoalPanel = true;
    std::vector<Vector2> touched;
    ai->Init();
    ai->SetSwapItemAction([&](Vector2 a, Vector2) {
        touched.push_back(a);
        return true;
    });
    // The 300 ms delay keeps the request open over many frames, so asking in each of them would
    // show up as extra requests.
    server.Script({R"({"status":"ok","operation":[144,42],"location":0,"errcode":0})", 300});
    engine::Debug::Capture log;
    Frames(3);
    EXPECT_EQ(server.count("/game/play"), 0); // nothing asked yet
    // The board asks in every waiting frame; one request is in flight at a time.
    ASSERT_TRUE(Until([&] {
        ai->GetAIOperate();
        return !touched.empty();
    }));
    EXPECT_EQ(server.count("/game/play"), 1);
    EXPECT_EQ(touched[0], Vector2(-2, 1)); // 42: (2, 5) towards (3, 5)
    // 144 is tried first and refused as a booster, which logs failure 1; 42 is then accepted, and
    // the count returns to 0.
    EXPECT_TRUE(log.Contains("失败次数：1", engine::Debug::Level::Log));
    EXPECT_EQ(driver->failCount, 0);

    const playdata::Request r = server.requests().at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.contentType, "application/json;charset=utf-8");
    const std::string prefix =
        R"({"session":1,"target":"{\"3\":4}","model":"resnet_train_1000","state":"[\"1,1,0,)";
    EXPECT_EQ(r.body.substr(0, prefix.size()), prefix) << r.body;
    const nlohmann::json body = nlohmann::json::parse(r.body);
    // The state travels as JSON text inside a JSON string, so it takes a second parse to reach the
    // 81 cells.
    EXPECT_EQ(nlohmann::json::parse(body["state"].get<std::string>()).size(), 81u);

    // The legal-move finder answers the next request with a swap of this board: (2, 7) up
    // lines up the top row's three 5s.
    board.Candy(0, 8, 5);
    board.Candy(1, 8, 5);
    board.Candy(2, 7, 5);
    touched.clear();
    ASSERT_TRUE(Until([&] {
        ai->GetAIOperate();
        return !touched.empty();
    }));
    EXPECT_EQ(server.count("/game/play"), 2);
    EXPECT_EQ(touched[0], Vector2(-2, 3));
}

TEST_F(PlayData, AnUnansweredRequestTimesOutAndItsLateReplyIsNeverPlayed) {
    Vals::Inst()._isAiMod = true;
    // Far below the first reply's 1200 ms, so the request is given up long before its answer
    // arrives.
    engine::Settings::Set("play_data_timeout", "0.2");
    board.Fill();
    int played = 0;
    ai->Init();
    ai->SetSwapItemAction([&](Vector2, Vector2) { return ++played > 0; });
    server.Script({R"({"operation":[42]})", 1200});
    // The second reply holds no move, so a swap counted in this test could come only from the late
    // first reply.
    server.Script({R"({"operation":[]})", 0});
    engine::Debug::Capture log;
    ASSERT_TRUE(Until([&] {
        ai->GetAIOperate();
        return server.count("/game/play") >= 2;
    }));
    EXPECT_TRUE(log.ContainsError("读取失败："));
    // Wait past the first reply's delay: it is never played.
    for (int i = 0; i < 1300; ++i) {
        // This loop ticks without asking, so no new request can bring in a move of its own.
        engine::Engine::Tick(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(played, 0);
}

TEST_F(PlayData, AReplyWithoutOperationsStopsAskingUntilTheNextLevel) {
    Vals::Inst()._isAiMod = true;
    board.Fill();
    ai->Init();
    ai->SetSwapItemAction([](Vector2, Vector2) { return true; });
    server.Script({R"({"status":"ok","location":0})", 0});
    engine::Debug::Capture log;
    ASSERT_TRUE(Until([&] {
        ai->GetAIOperate();
        return log.ContainsError("play-data reply");
    }));
    // The faulty reply ends the request but not the board's asking: a hundred more frames of it
    // must leave the count at 1.
    for (int i = 0; i < 100; ++i) {
        ai->GetAIOperate();
        Frames(1);
    }
    EXPECT_EQ(server.count("/game/play"), 1);
    EXPECT_FALSE(driver->CurrentIsSend());

    // A reply that comes while the board is busy is ignored; the next level asks again.
    ai->Init();
    board.playing = false;
    ASSERT_TRUE(Until([&] {
        ai->GetAIOperate();
        return server.count("/game/play") == 2 && !driver->CurrentIsSend();
    }));
    EXPECT_TRUE(board.prepared.empty());
}

TEST_F(PlayData, TheResultIsPostedAndTheNextLevelLoaded) {
    Vals::Inst()._isAiMod = true;
    int loads = 0;
    engine::SceneManager::Register(2, "LevelScene", [&] { ++loads; });
    const int total = Vals::Inst()._totalLevelCount;
    // Makes 13 the last level, so that winning level 12 still has one level to go to.
    Vals::Inst().SetTotalLevelCount(13);
    M_GameData::setMapLevel(12);
    ai->Init();
    ai->EndLevel(true);
    ASSERT_TRUE(Until([&] { return loads == 1; }));
    const playdata::Request r = server.requests().back();
    EXPECT_EQ(r.path, "/game/result");
    EXPECT_EQ(r.body, R"({"session":1,"result":1,"level":12})");
    EXPECT_EQ(M_GameData::getMapLevel(false), 13);

    // Past the last level nothing is loaded.
    ai->EndLevel(true);
    ASSERT_TRUE(Until([&] { return server.count("/game/result") == 2; }));
    // The post alone does not show that loading was skipped, so half a second of frames gives a
    // load the chance to happen.
    Frames(30);
    EXPECT_EQ(loads, 1);
    // The level count is shared with other tests, so the earlier value is put back.
    Vals::Inst().SetTotalLevelCount(total);
}

} // namespace
