#pragma once
// Stand-in for the out-of-moves offer: there is no gold to pay with, so it takes its exit
// at once: no more offers this level, the board back to playing, where the fail pop-up
// follows.
#include "engine/Object.h"

class BuyMovesManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/BuyMoves";
    static void RegisterTemplate();

    bool isEnd = false;
    void Start() override;
};
