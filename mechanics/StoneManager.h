#pragma once
// Stand-in of the blocker/element view on a board item (stones, shells, hens, ice creams,
// chemical bottles, gem boxes, doughnuts ...): keeps the element's state and logs the
// actions the board asks of it. The level mechanics replace it.

#include <string>

#include "engine/Debug.h"
#include "engine/Object.h"

class StoneManager : public engine::Component {
public:
    int state = 0; // the element's square state or kind code
    bool startAnim = true;
    bool isShellOpenStep = false;

    void SetStone(int newState, bool withStartAnim = true) {
        state = newState;
        startAnim = withStartAnim;
    }
    void IceCreamBlast() { engine::Debug::Log("[stand-in] IceCreamBlast"); }
    void ChemicalBottleBlast() { engine::Debug::Log("[stand-in] ChemicalBottleBlast"); }
    void BearEggs(float delay) {
        engine::Debug::Log("[stand-in] BearEggs " + std::to_string(delay));
    }
    void ChangeGemBoxState() { engine::Debug::Log("[stand-in] ChangeGemBoxState"); }
    void ClosePearlShell() { engine::Debug::Log("[stand-in] ClosePearlShell"); }
};
