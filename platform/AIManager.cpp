/*
 * Lets a server play the game in AI mode and passes moves to the recorder otherwise. In AI mode
 * RequestLoop posts the board and goal texts, parses the reply and tries its moves in order until
 * the board accepts one; needSend asks for an exchange and currentIsSend_ marks one under way.
 * EndLevel stops that loop and posts the result, and a successful post leads to the next level.
 * Init has to run at each level start, and a swap action must be set before any move can be
 * played.
 */
#include "platform/AIManager.h"

#include <cmath>
#include <limits>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/Vals.h"
#include "platform/AIBoardAccess.h"
#include "platform/AIDataCollect.h"

using engine::Vector2;

namespace {

constexpr const char* kContentType = "application/json;charset=utf-8";
constexpr int kLevelSceneIndex = 2;

// Returns the text with its quotes and escapes. The replace handler turns invalid UTF-8 into the
// replacement character, where the default handler would throw.
std::string JsonString(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CellText(Vector2 c) {
    return "(" + std::to_string(static_cast<int>(c.x)) + ", " +
           std::to_string(static_cast<int>(c.y)) + ")";
}

// The persistent object: the manager with its recorder and driver beside it.
[[maybe_unused]] const bool kTemplate = [] {
    // Runs during static initialisation, purely for its side effect. The manager is added first so
    // that its two references can be filled with the components created after it.
    engine::Resources::RegisterTemplate(AIManager::kTemplatePath, [](engine::GameObject& root) {
        auto& manager = root.AddComponent<AIManager>();
        manager.aiDataCollect = &root.AddComponent<AIDataCollect>();
        manager.aiOperateWithServer = &root.AddComponent<AIOperateWithServer>();
        root.AddComponent<AIRunConfig>();
    });
    return true;
}();

} // namespace

// ---- 1. JSON records --------------------------------------------------------------------------

const char* SendStateModelName(SendStateModel model) {
    switch (model) {
    case SendStateModel::random:
        return "random";
    case SendStateModel::bcnn:
        return "bcnn";
    case SendStateModel::ccnn:
        return "ccnn";
    case SendStateModel::fcnn:
        return "fcnn";
    case SendStateModel::resnet_train_1000:
        return "resnet_train_1000";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new enumerator has no name above.
    return "resnet_train_1000";
}

// target and state are themselves JSON text but travel as strings, so their quotes are escaped and
// the receiver has to parse them a second time.
std::string SendServerState::ToJson() const {
    return "{\"session\":" + std::to_string(session) + ",\"target\":" + JsonString(target) +
           ",\"model\":" + JsonString(model) + ",\"state\":" + JsonString(state) + "}";
}

std::string SendServerResult::ToJson() const {
    return "{\"session\":" + std::to_string(session) + ",\"result\":" + std::to_string(result) +
           ",\"level\":" + std::to_string(level) + "}";
}

// Only the operation array is required. A status, location or errcode that is absent or of the
// wrong type keeps its default, while one bad operation value rejects the whole reply. `why` may
// be null.
std::optional<ServerOperateData> ServerOperateData::Parse(std::string_view text, std::string* why) {
    std::string err;
    const nlohmann::json j = engine::ParseJson(text, &err);
    auto fail = [why](std::string reason) -> std::optional<ServerOperateData> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (j.is_discarded()) return fail("the reply is not JSON (" + err + ")");
    if (!j.is_object()) return fail("the reply is not a JSON object");
    const auto op = j.find("operation");
    if (op == j.end() || !op->is_array()) return fail("the reply has no operation array");
    ServerOperateData d;
    for (const nlohmann::json& v : *op) {
        // A number written as 3.0 is a float to the parser and is refused as well.
        if (!v.is_number_integer()) return fail("an operation value is not a whole number");
        // Read wide before comparing: taken straight as an int, 4294967296 would typically become
        // 0 and pass as a valid move.
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return fail("an operation value is out of range");
        d.operation.push_back(static_cast<int>(n));
    }
    if (auto s = j.find("status"); s != j.end() && s->is_string()) d.status = s->get<std::string>();
    if (auto l = j.find("location"); l != j.end() && l->is_number_integer())
        d.location = l->get<int>();
    if (auto e = j.find("errcode"); e != j.end() && e->is_number_integer())
        d.errcode = e->get<int>();
    return d;
}

// ---- 2. the server driver ---------------------------------------------------------------------

std::string AIOperateWithServer::ServerUrl() {
    std::string url = engine::Settings::GetString("play_data_server_url", "http://127.0.0.1:8090");
    // A setting with trailing slashes gives the same URL as one without.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

float AIOperateWithServer::Timeout() {
    const std::string text = engine::Settings::GetString("play_data_timeout", "10");
    char* end = nullptr;
    const float s = std::strtof(text.c_str(), &end);
    // The whole text has to be a number: "2.5" is taken, while "10s", an empty text, "inf", "nan",
    // 0 and negative values are reported and replaced by 10.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(s) || s <= 0) {
        engine::Debug::LogError("settings: \"play_data_timeout\" is not a positive number of "
                                "seconds; 10 is used");
        return 10;
    }
    return s;
}

void AIOperateWithServer::CurrentIsSend(bool value) {
    currentIsSend_ = value;
    engine::Debug::Log(std::string("设置值为") + (value ? "True" : "False"));
}

void AIOperateWithServer::Init(engine::Ref<AIDataCollect> dataCollect) {
    aiDataCollect = dataCollect;
    if (AIBoardAccess* board = AIBoardAccess::Get()) board->Bind();
    StopCoroutine(kLoopName); // a request still in flight goes with its routine
    // Both flags need the reset: a loop stopped during a request leaves currentIsSend_ true, and
    // the new loop would then wait for ever on its first line.
    needSend = false;
    currentIsSend_ = false;
    StartCoroutine(kLoopName, RequestLoop());
}

// Gives an empty text without a recorder or after a failed snapshot; RequestLoop sends it all the
// same.
std::string AIOperateWithServer::GetCurrentState() {
    AIDataCollect* collect = aiDataCollect.get();
    return collect ? collect->GetBoardText() : std::string();
}

engine::Routine AIOperateWithServer::RequestLoop() {
    for (;;) {
        // Checks once a frame until an exchange is wanted and none is under way.
        while (currentIsSend_ || !needSend)
            co_await engine::NextFrame{};
        CurrentIsSend(true);
        SendServerState state;
        state.session = session;
        // No wait lies between this read and the goal text below, so both are taken in the same
        // step of the routine.
        state.state = GetCurrentState();
        if (AIDataCollect* collect = aiDataCollect.get())
            state.target = collect->GetCollectionString();
        const std::string json = state.ToJson();
        engine::Debug::Log("CurrentIsSend: " + std::string(currentIsSend_ ? "True" : "False") +
                           " 发送消息：" + json);
        // The request lives in this routine: stopping the loop aborts it. An unanswered one is
        // given up after the time-out (aborted, so a late reply is never played) and the loop
        // asks again.
        const std::unique_ptr<engine::WebRequest> owned =
            engine::WebRequest::PostRaw(ServerUrl() + kPlayPath, json, kContentType);
        owned->SetTimeout(Timeout());
        owned->Send();
        engine::WebRequest* request = owned.get();
        // The raw pointer stays valid for the whole wait because `owned` lives in the coroutine's
        // frame.
        co_await engine::WaitUntil{[request] { return request->isDone(); }};
        // Cleared only when the request is over, so a wish raised in the meantime is absorbed by
        // this exchange. The next one needs the flag set again.
        needSend = false;
        if (!request->succeeded()) {
            engine::Debug::LogError("读取失败：" + request->error());
        } else {
            const std::string reply(request->text());
            engine::Debug::Log("操作内容：" + reply);
            AIBoardAccess* board = AIBoardAccess::Get();
            // Play may have stopped during the wait; the reply is then logged and dropped.
            if (board && board->IsPlaying()) {
                std::string why;
                const std::optional<ServerOperateData> data = ServerOperateData::Parse(reply, &why);
                if (!data) {
                    // Nothing more is asked in this level: the board waits for a player.
                    engine::Debug::LogError("play-data reply: " + why);
                    // The flag is lowered by hand because co_return skips the line at the end of
                    // the loop.
                    CurrentIsSend(false);
                    co_return;
                }
                // Values are tried in the order sent and the first one played ends the search.
                // failCount adds up the refusals, across replies too, until a move succeeds.
                for (int value : data->operation) {
                    if (GetOperatePos(value, 0)) {
                        engine::Debug::Log("失败次数：" + std::to_string(failCount));
                        failCount = 0;
                        break;
                    }
                    ++failCount;
                }
            }
        }
        CurrentIsSend(false);
    }
}

// Undoes ai_moves::SwapId for values one lower than its ids. 10 becomes id 11, cells (2, 1) and
// (3, 1) with the first touched; -12 becomes -11, the same pair with (3, 1) touched. -1 becomes 0,
// which names no move and is refused.
bool AIOperateWithServer::GetOperatePos(int operateIndex, int /*toolTargetPosIndex*/) {
    currentOperateType = OperateType::Null;
    // Widened before the addition, as adding 1 to the largest int would overflow.
    const long long id = static_cast<long long>(operateIndex) + 1;
    const long long a = id < 0 ? -id : id;
    Vector2 first, second;
    if (a >= 1 && a <= 72) {
        first = {static_cast<float>((a - 1) % 8), static_cast<float>((a - 1) / 8)};
        second = first + Vector2{1, 0};
    } else if (a >= 73 && a <= 144) {
        // Value 76 becomes id 77, and 77 - 73 = 4 gives cells (4, 0) and (4, 1).
        first = {static_cast<float>((a - 73) % 9), static_cast<float>((a - 73) / 9)};
        second = first + Vector2{0, 1};
    } else if (a >= 145 && a <= 147) {
        return false; // a booster: not played by this mode
    } else {
        engine::Debug::LogError("操作编号不在-147-147范围内,编号为：" + std::to_string(id));
        return false;
    }
    // v >= 0: the first cell is the touched one; v <= -2: the second.
    const Vector2 touched = operateIndex >= 0 ? first : second;
    const Vector2 other = operateIndex >= 0 ? second : first;
    currentOperateType = OperateType::SwapItem;
    operatePos1 = touched;
    operatePos2 = other;
    engine::Debug::Log("元件1位置：" + CellText(touched) + "  元件2位置：" + CellText(other));
    AIBoardAccess* board = AIBoardAccess::Get();
    const engine::Vector2Int t{static_cast<int>(touched.x), static_cast<int>(touched.y)};
    const engine::Vector2Int o{static_cast<int>(other.x), static_cast<int>(other.y)};
    // The order of the tests matters: PrepareSwap is called only when there is a board and an
    // action to carry the swap out.
    if (!board || !swapItemAction || !board->PrepareSwap(t, o)) {
        engine::Debug::LogError("元件操作位置存在空值");
        return false;
    }
    // The action counts from the middle of the board, so cell (4, 4) becomes (0, 0) and (2, 1)
    // becomes (-2, -3).
    if (swapItemAction(touched - Vector2{4, 4}, other - Vector2{4, 4})) {
        board->SetUseStep(true); // the swap spends a move
        return true;
    }
    board->SetUseStep(false);
    engine::Debug::Log("操作失败");
    return false;
}

int AIOperateWithServer::NextLevel(int level, bool isWin) {
    if (isWin) {
        aiFailLvlCount = 0;
        return level + 1;
    }
    // Counts losses in a row. A loss replays the level until the count reaches kFailLevelsToSkip,
    // which moves on as a win would; both ways start the count afresh.
    if (++aiFailLvlCount >= kFailLevelsToSkip) {
        aiFailLvlCount = 0;
        return level + 1;
    }
    return level;
}

void AIOperateWithServer::EndLevel(bool isWin) {
    currentIsSend_ = false;
    needSend = false;
    StopCoroutine(kLoopName); // a move asked for this level is never played
    // The level number is read now and handed over by value, so a later change of the map level
    // does not alter the result. The routine has its own name, so stopping the loop leaves it
    // running.
    StartCoroutine("PostResult", PostResult(M_GameData::getMapLevel(false), isWin));
}

engine::Routine AIOperateWithServer::PostResult(int level, bool isWin) {
    SendServerResult result;
    result.session = session;
    result.result = isWin ? 1 : 0;
    result.level = level;
    const std::string json = result.ToJson();
    engine::Debug::Log("发送结果消息：" + json);
    const std::unique_ptr<engine::WebRequest> owned =
        engine::WebRequest::PostRaw(ServerUrl() + kResultPath, json, kContentType);
    owned->SetTimeout(Timeout());
    owned->Send();
    engine::WebRequest* request = owned.get();
    co_await engine::WaitUntil{[request] { return request->isDone(); }};
    // If the post fails no level is loaded and the loss count stays as it was, because NextLevel
    // has not been asked.
    if (!request->succeeded()) {
        engine::Debug::LogError(request->error());
        co_return;
    }
    engine::Debug::Log(std::string(request->text()));
    const int next = NextLevel(level, isWin);
    // Past the last level nothing is loaded and the game stays where it is.
    if (Vals::Inst()._totalLevelCount >= next) LoadLevel(next);
}

void AIOperateWithServer::LoadLevel(int level) {
    // Stored before the scene loads, because InitLevelInfo and EndLevel take the level number from
    // there.
    M_GameData::setMapLevel(level);
    engine::SceneManager::LoadScene(kLevelSceneIndex);
}

// ---- 3. AIManager -----------------------------------------------------------------------------

bool AIManager::Recording() const {
    // The recording calls below use aiDataCollect without a check of their own and rely on its
    // being tested here.
    return openCollect && !Vals::Inst()._isAiMod && aiDataCollect;
}

void AIManager::Init(int moves) {
    if (Vals::Inst()._isAiMod) {
        if (AIOperateWithServer* driver = aiOperateWithServer.get()) driver->Init(aiDataCollect);
    }
    // Needed in both modes: in AI mode the driver gets its board text from the recorder, and this
    // call also lowers an isError left from the level before.
    if (AIDataCollect* collect = aiDataCollect.get()) collect->InitLevelInfo(moves);
}

void AIManager::SetUseToolAction(UseToolAction action) {
    // Without a driver the action is dropped, so it has to be set again once one exists.
    if (AIOperateWithServer* driver = aiOperateWithServer.get())
        driver->SetUseToolAction(std::move(action));
}

void AIManager::SetSwapItemAction(SwapAction action) {
    if (AIOperateWithServer* driver = aiOperateWithServer.get())
        driver->SetSwapItemAction(std::move(action));
}

void AIManager::GetAIOperate() {
    engine::Debug::Log("获取操作");
    if (AIOperateWithServer* driver = aiOperateWithServer.get()) driver->GetAIOperate();
}

void AIManager::SaveOperacteData(Vector2 pos1, Vector2 pos2) {
    // Recording is false in AI mode, so swaps played for the server leave no records.
    if (Recording()) aiDataCollect->SaveOperacteData(pos1, pos2);
}

void AIManager::SaveOperacteData(M_Tool_Type m_Tool_Type, Vector2 pos) {
    if (Recording()) aiDataCollect->SaveOperacteData(m_Tool_Type, pos);
}

void AIManager::SendPlayerData(bool isWin) {
    if (Recording()) aiDataCollect->SendPlayerData(isWin);
}

void AIManager::EndLevel(bool isWin) {
    // The counterpart of SendPlayerData: this acts only in AI mode, that one only outside it, so
    // at most one of them handles a level's end.
    if (!Vals::Inst()._isAiMod) return;
    if (AIOperateWithServer* driver = aiOperateWithServer.get()) driver->EndLevel(isWin);
}
