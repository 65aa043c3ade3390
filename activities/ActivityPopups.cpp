/*
 * Calls the register function of each activity pop-up in turn, so that the map scene needs a
 * single call to have their templates ready.
 */
#include "activities/ActivityPopups.h"

void ActivityPopups::RegisterAll() {
    RegisterIce();
    RegisterPearl();
    RegisterRichMan();
    RegisterEnergyOneWin();
    RegisterEnergyTotalWin();
    RegisterDeliciousCandy();
    RegisterLuckyEggs();
    RegisterCandyBoom();
    RegisterJoker();
    RegisterLilySale();
    RegisterChallengeUnFull();
    RegisterValentineDay();
    RegisterWateringTree();
    RegisterFertilizer();
    RegisterDoubleSweet();
    RegisterMonthlyActivityCalendar();
}
