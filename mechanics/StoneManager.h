#pragma once
// Stand-in of the blocker/element view on a board item (stones, shells, hens, ice creams,
// chemical bottles, gem boxes, doughnuts ...): keeps the element's state and logs the
// actions the board asks of it. The level mechanics replace it.

#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/M_ItemColor.h"
#include "foundation/M_SquareState.h"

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

    // What the layer damage of a clear asks of the view (stand-ins; the state fields are the
    // element's own).
    int BookPower = 0;
    bool isPearlCollected = false;
    bool isLampOn = false;
    M_ItemColor doughnutColor = M_ItemColor::Color_Doughnut;
    bool gemBoxIsClose = true;
    void ClearBlock(int n) {
        --BookPower; // a book loses a level per hit
        engine::Debug::Log("[stand-in] ClearBlock " + std::to_string(n));
    }
    void SetDerivePostion(int, int) { engine::Debug::Log("[stand-in] SetDerivePostion"); }
    void SetDoughnutColor(M_ItemColor c) {
        doughnutColor = c;
        engine::Debug::Log("[stand-in] SetDoughnutColor");
    }
    void SetDoughnutAnim(const std::vector<engine::Vector2>&) {
        engine::Debug::Log("[stand-in] SetDoughnutAnim");
    }
    bool GetGemBoxState() const { return !gemBoxIsClose; }
    void ChangeLampState() {
        isLampOn = true;
        engine::Debug::Log("[stand-in] ChangeLampState");
    }
    void SetFlowerStateAnim(M_SquareState, bool) {
        engine::Debug::Log("[stand-in] SetFlowerStateAnim");
    }
    void SetFlowerPengAnim() { engine::Debug::Log("[stand-in] SetFlowerPengAnim"); }
    void SetFlowerXSAnim() { engine::Debug::Log("[stand-in] SetFlowerXSAnim"); }
    void YellowFlowerBlast() { engine::Debug::Log("[stand-in] YellowFlowerBlast"); }
};
