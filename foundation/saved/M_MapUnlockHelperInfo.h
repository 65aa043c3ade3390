#pragma once

#include <string>

// Who helped to unlock a chapter, and whether the unlock was bought.
struct M_MapUnlockHelperInfo {
    bool isGetHelp = false;
    bool isBought = false;
    std::string HelperFBID;
    std::string HelperName;
};
