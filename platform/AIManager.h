#pragma once

// The automatic play mode and the board's way to the play-data recorder.
//
// AIManager sits on a persistent object made from the template "LevelRes/AIManager" (reached
// as Glb<AIManager>::Inst()), with the recorder (AIDataCollect) and the server driver
// (AIOperateWithServer) beside it. In ordinary play it forwards the board's recording calls to
// the recorder. With the tuning switch Vals._isAiMod on, the driver plays the level itself:
// whenever the board waits for a move it posts the board to the play-data server's
// "/game/play" and plays the first candidate move the board accepts; at the level's end it
// posts the result to "/game/result" and loads the next level or the same one again.
//
// The server's base address is the setting "play_data_server_url" (default
// "http://127.0.0.1:8090"); a request unanswered within "play_data_timeout" seconds (default
// 10) fails like a request error.
//
// Sections: 1. JSON records   2. the server driver   3. AIManager   4. AIRunConfig

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class AIDataCollect;
enum class M_Tool_Type : int;

// ---- 1. JSON records --------------------------------------------------------------------------

// The server's models; requests always name resnet_train_1000.
enum class SendStateModel { random = 0, bcnn = 1, ccnn = 2, fcnn = 3, resnet_train_1000 = 4 };
const char* SendStateModelName(SendStateModel model);

// The request of "/game/play".
struct SendServerState {
    int session = 1;
    std::string target; // the goal text
    std::string model = SendStateModelName(SendStateModel::resnet_train_1000);
    std::string state; // the board text
    // Compact JSON, fields in this order.
    std::string ToJson() const;
};

// The reply of "/game/play": candidate move values, best first.
struct ServerOperateData {
    std::string status;
    std::vector<int> operation;
    int location = 0;
    int errcode = 0;
    // The record read by field name; nullopt (with the reason) when the text is not a JSON
    // object with an `operation` array of whole numbers.
    static std::optional<ServerOperateData> Parse(std::string_view text, std::string* why);
};

// The request of "/game/result".
struct SendServerResult {
    int session = 1;
    int result = 0; // 1 won, 0 failed
    int level = 0;
    std::string ToJson() const;
};

enum class OperateType { Null = 0, SwapItem = 1, UseTool = 2 };

// ---- 2. the server driver ---------------------------------------------------------------------

class AIOperateWithServer : public engine::Component {
public:
    using SwapAction = std::function<bool(engine::Vector2, engine::Vector2)>;
    using UseToolAction = std::function<bool(engine::GameObject*)>;

    static constexpr const char* kPlayPath = "/game/play";
    static constexpr const char* kResultPath = "/game/result";
    static constexpr const char* kLoopName = "RequestLoop";
    // Levels failed in a row after which the next level is taken.
    static constexpr int kFailLevelsToSkip = 20;

    engine::Ref<AIDataCollect> aiDataCollect;
    int session = 1;
    bool needSend = false;
    OperateType currentOperateType = OperateType::Null;
    engine::Vector2 operatePos1{}, operatePos2{};
    UseToolAction useToolAction; // kept for the board's booster; the server's boosters are refused
    SwapAction swapItemAction;   // swaps two cells given as centred offsets (index - 4)
    int failCount = 0;
    static inline int aiFailLvlCount = 0; // for the process

    bool CurrentIsSend() const { return currentIsSend_; }
    void CurrentIsSend(bool value);

    // Keeps the recorder and the level's board (through AIBoardAccess) and starts the request
    // loop.
    void Init(engine::Ref<AIDataCollect> dataCollect);
    // The board waits for a move.
    void GetAIOperate() { needSend = true; }
    // Stops the loop, posts the result and, on its reply, loads the next level.
    void EndLevel(bool isWin);
    // The board text of a fresh snapshot (no crosswise reading).
    std::string GetCurrentState();
    // Decodes one move value of the reply and plays it; false when refused.
    bool GetOperatePos(int operateIndex, int toolTargetPosIndex);
    // Saves the level as the one to play and loads the level scene directly.
    void LoadLevel(int level);
    void SetUseToolAction(UseToolAction action) { useToolAction = std::move(action); }
    void SetSwapItemAction(SwapAction action) { swapItemAction = std::move(action); }

    // The level after a result: the next one after a win or the twentieth failure in a row,
    // else the same. Counts the failures in a row.
    static int NextLevel(int level, bool isWin);
    static std::string ServerUrl();
    static float Timeout();

private:
    engine::Routine RequestLoop();
    engine::Routine PostResult(int level, bool isWin);
    bool currentIsSend_ = false;
};

// ---- 3. AIManager -----------------------------------------------------------------------------

class AIManager : public engine::Component {
public:
    using SwapAction = AIOperateWithServer::SwapAction;
    using UseToolAction = AIOperateWithServer::UseToolAction;

    static constexpr const char* kTemplatePath = "LevelRes/AIManager";

    bool openCollect = true;
    engine::Ref<AIDataCollect> aiDataCollect;
    engine::Ref<AIOperateWithServer> aiOperateWithServer;

    // The level's start: the driver in automatic mode, the recorder always. `moves` is the
    // level's move limit, the recorder's room for a record per move (0 when not known).
    void Init(int moves = 0);
    void SetUseToolAction(UseToolAction action);
    void SetSwapItemAction(SwapAction action);
    // The board waits for a move (automatic mode, every waiting frame).
    void GetAIOperate();
    // Recording of ordinary play: only with openCollect on and the automatic mode off.
    void SaveOperacteData(engine::Vector2 pos1, engine::Vector2 pos2);
    void SaveOperacteData(M_Tool_Type m_Tool_Type, engine::Vector2 pos);
    void SendPlayerData(bool isWin);
    // The level's end in automatic mode.
    void EndLevel(bool isWin);

private:
    bool Recording() const;
};

// ---- 4. AIRunConfig ---------------------------------------------------------------------------

// Process-wide switches of automatic runs. Only IsAIRunUseStep is read: the board's local
// automatic step (headless runs) counts its swaps as moves while it is set.
class AIRunConfig : public engine::Component {
public:
    static inline int startRunLv = 0;
    static inline int endRunLv = 0;
    static inline int alwaysRunLv = 0;
    static inline bool IsAIRunMod = false;
    static inline bool IsAIRunLv = false;
    static inline bool IsAIRunUseStep = false;
    static inline bool IsAIRunAlwaysLv = false;
};
