#pragma once

// One piece of a gum roll (stand-in for the gum element: the chain links and the cell the
// level start sets, and what the square calls; the element adds its look and behaviour).

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/StandIn.h"

#include <functional>

enum class TataGumDir : int { Empty = 0, Up = 1, Down = 2, Left = 3, Right = 4, Null = 5 };

class TataGum : public engine::Component {
public:
    using EndCall = std::function<void(engine::Vector2Int)>;

    engine::Vector2Int m_pos{0, 0};
    TataGumDir dir = TataGumDir::Empty;
    engine::Ref<TataGum> NextGum;
    engine::Ref<TataGum> LastGum;
    engine::Ref<TataGum> HeadGum; // the first piece of the chain
    EndCall endCall;
    int order = 0;
    bool waitingClean = false;

    void Awake() override {
        if (!HeadGum) HeadGum = this;
    }
    bool isHead() const { return !LastGum; }

    // Places the piece on its cell in board units.
    void InitTataGum(engine::Vector2Int cell, float unitScale = 160.0f) {
        STAND_IN("TataGum.InitTataGum");
        m_pos = cell;
        transform().localPosition =
            engine::Vector3((cell.x - 4) * unitScale, (cell.y - 4) * unitScale, 0.0f);
    }
    // Null on the head piece is ignored.
    void Dir(TataGumDir d) {
        STAND_IN("TataGum.Dir");
        if (d == TataGumDir::Null && isHead()) return;
        dir = d;
    }
    void SetEndCall(EndCall call, int count) {
        STAND_IN("TataGum.SetEndCall");
        endCall = std::move(call);
        order = count;
    }
    void WaitClean(bool isClean) {
        STAND_IN("TataGum.WaitClean");
        waitingClean = isClean;
    }
};
