// The board's mechanics, registered in the order of the end-of-turn chain: a new mechanic is
// its folder under mechanics/ and one line here, at the place its step runs.
#include "board/BoardMechanic.h"

#include "mechanics/belts/ConveyorBelts.h"
#include "mechanics/bless/Blessings.h"
#include "mechanics/bombbox/BombBoxes.h"
#include "mechanics/chemical/ChemicalBottles.h"
#include "mechanics/cocofield/CocoFields.h"
#include "mechanics/cookieclown/ClownFlights.h"
#include "mechanics/gembox/GemBoxes.h"
#include "mechanics/gophers/GopherHoles.h"
#include "mechanics/grow/GrowGround.h"
#include "mechanics/gum/GumRolls.h"
#include "mechanics/hens/Hens.h"
#include "mechanics/icecream/IceCreams.h"
#include "mechanics/jam/JamSpread.h"
#include "mechanics/jelly/JellySpread.h"
#include "mechanics/lamp/Lamps.h"
#include "mechanics/pearlshell/Pearls.h"
#include "mechanics/pudding/PuddingMakers.h"
#include "mechanics/pudding/PuddingMatches.h"
#include "mechanics/rockets/ChargedRockets.h"
#include "mechanics/santagift/SantaGifts.h"
#include "mechanics/scorched/ScorchedSquares.h"
#include "mechanics/stonemaker/StoneMakers.h"

// Each call makes a new set of objects and the returned vector is their sole owner, so the
// mechanics die with it. PuddingMakers stands before PuddingMatches, and both after JellySpread; a
// line moved within the list moves that mechanic's turn too, even though the code still compiles.
std::vector<std::unique_ptr<BoardMechanic>> MakeBoardMechanics() {
    std::vector<std::unique_ptr<BoardMechanic>> list;
    list.push_back(std::make_unique<JamSpread>()); // no end-of-turn step: its hooks come first
    list.push_back(std::make_unique<GumRolls>());
    list.push_back(std::make_unique<ChargedRockets>());
    list.push_back(std::make_unique<GopherHoles>());
    list.push_back(std::make_unique<ConveyorBelts>());
    list.push_back(std::make_unique<IceCreams>());
    list.push_back(std::make_unique<ChemicalBottles>());
    list.push_back(std::make_unique<Hens>());
    list.push_back(std::make_unique<SantaGifts>());
    list.push_back(std::make_unique<BombBoxes>());
    list.push_back(std::make_unique<CocoFields>());
    list.push_back(std::make_unique<StoneMakers>());
    list.push_back(std::make_unique<JellySpread>());
    list.push_back(std::make_unique<GemBoxes>());
    list.push_back(std::make_unique<ScorchedSquares>());
    list.push_back(std::make_unique<PuddingMakers>());
    list.push_back(std::make_unique<PuddingMatches>());
    list.push_back(std::make_unique<Lamps>());
    list.push_back(std::make_unique<Blessings>());
    list.push_back(std::make_unique<GrowGround>());
    list.push_back(std::make_unique<ClownFlights>());
    list.push_back(std::make_unique<Pearls>());
    return list;
}

// Hands out 0, 1, 2 and so on, one number per call. Numbers are not given back, so the caller has
// to keep the one it got: asking again yields a different slot. The value depends on who asks
// first, which makes it unfit for saved data.
std::size_t mechanic_types::NextSlot() {
    // As a function-local static the counter is ready even if the first call comes from the
    // initializer of a global in another translation unit.
    static std::size_t next = 0;
    return next++;
}
