/*
 * Supplies the fixed strings that label resource events, one class for what gold was spent on and
 * one for the kind of resource involved. Both are used through their static members, which as
 * inline variables exist once in the program however many sources include them.
 */
#pragma once

#include <string>

// Sources of resource events: what gold was spent on.
class gameGoldCostSource {
public:
    // With the constructor deleted, the class serves purely as a named scope for its constants.
    gameGoldCostSource() = delete;
    static inline const std::string Heart = "BuyHeart";
    static inline const std::string Revive = "Revive";
    static inline const std::string BuyTool = "BuyTool";
    static inline const std::string Tool_ExchangeItems = "ExchangeItems";
    static inline const std::string Tool_FlyBroom = "FlyBroom";
    static inline const std::string Tool_Hammer = "Hammer";
    static inline const std::string Tool_MagicCap = "MagicCap";
    static inline const std::string Tool_ResetAllItems = "ResetAllItems";
    static inline const std::string Skin_Role_Buy = "BuyRoleSkin";
    static inline const std::string Skin_Map_Buy = "BuyMapSkin";
};

// Resource kinds of resource events.
class gameSourceType {
public:
    gameSourceType() = delete;
    static inline const std::string Gold = "Gold";
    // Differs from the cost source of the same member name, whose text is "BuyHeart"; the three
    // tools below share their text in both classes.
    static inline const std::string Heart = "Heart";
    static inline const std::string Steps = "Steps";
    static inline const std::string Hammer = "Hammer";
    static inline const std::string FlyBroom = "FlyBroom";
    static inline const std::string MagicCap = "MagicCap";
};
