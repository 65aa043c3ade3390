#pragma once

// Stand-in for the automatic-play service (a persistent Glb singleton): keeps the board's
// entry points and records what the board reports.

#include <functional>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"
#include "platform/PlatformCall.h"

enum class M_Tool_Type : int;

class AIManager : public engine::Component {
public:
    using SwapAction = std::function<bool(engine::Vector2, engine::Vector2)>;
    using UseToolAction = std::function<bool(engine::GameObject*)>;

    void SaveOperacteData(engine::Vector2 a, engine::Vector2 b) {
        Record("SaveOperacteData", {Cell(a), Cell(b)});
    }
    void SaveOperacteData(M_Tool_Type tool, engine::Vector2 cell) {
        Record("SaveOperacteData", {std::to_string(static_cast<int>(tool)), Cell(cell)});
    }
    void GetAIOperate() {
        STAND_IN("AIManager.GetAIOperate");
        engine::Debug::Log("获取操作");
        wantsOperation = true;
    }
    void Init() { Record("Init", {}); }
    void EndLevel(bool isWin) { Record("EndLevel", {isWin ? "1" : "0"}); }
    void SendPlayerData(bool isWin) { Record("SendPlayerData", {isWin ? "1" : "0"}); }
    void SetSwapItemAction(SwapAction action) { swapItemAction = std::move(action); }
    void SetUseToolAction(UseToolAction action) { useToolAction = std::move(action); }

    SwapAction swapItemAction;
    UseToolAction useToolAction;
    bool wantsOperation = false;
    std::vector<PlatformCall> calls;

private:
    static std::string Cell(engine::Vector2 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    void Record(std::string name, std::vector<std::string> args) {
        engine::StandIns::Reach("AIManager." + name);
        calls.push_back({std::move(name), std::move(args)});
    }
};

// Switches of the automatic-play configuration.
class AIRunConfig {
public:
    AIRunConfig() = delete;
    // The local automatic step counts its swap as a move.
    static inline bool IsAIRunUseStep = false;
};
