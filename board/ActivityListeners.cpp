// The board's answers to the activities (activities/ActivitySignals.h): its bonus phase, and
// the candies, landings and end of the win-streak gifts.
#include "activities/ActivitySignals.h"
#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Transform.h"
#include "foundation/tuning/M_Functions.h"
#include "match/MarchManager.h"

namespace {

// Each listener looks up its Instance when the signal fires, not here, since registration runs
// during static initialisation and the board may be absent at either time. The return value exists
// only to initialise kListening.
bool Listen() {
    // Without a board, harvest keeps the value the asker put in.
    ActivitySignals::bonusPhaseAsked().AddListener([](bool& harvest) {
        if (const M_GamePlay* gp = M_GamePlay::Instance.get()) harvest = gp->isHarvest;
    });
    ActivitySignals::giftsOpening().AddListener([] {
        if (MarchManager* mm = MarchManager::Instance.get())
            mm->refreshNormalItemList(M_ItemColor::Color_Null);
    });
    // The answer is written into the asker's candy; when no item is found, it is left untouched,
    // found included.
    ActivitySignals::giftCandyAsked().AddListener([](GiftCandy& candy) {
        MarchManager* mm = MarchManager::Instance.get();
        M_GamePlay* gp = M_GamePlay::Instance.get();
        // Pos_Unavailable stands for a missing manager too, and is tested before the cell is cast
        // to board indices.
        const engine::Vector2 cell = mm ? mm->FindANormalItem(true) : M_Functions::Pos_Unavailable;
        ItemManager* im = cell == M_Functions::Pos_Unavailable || !gp
                              ? nullptr
                              : gp->ItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (!im) return;
        candy.found = true;
        candy.cell = cell;
        candy.colour = static_cast<int>(im->m_Color);
        candy.position = im->transform().position();
    });
    ActivitySignals::giftLanded().AddListener(
        [](ActivityRewardType type, engine::Vector2 cell, int colour, int isRow) {
            if (M_GamePlay* gp = M_GamePlay::Instance.get())
                gp->SetActivityPreItem(type, cell, colour, isRow);
        });
    ActivitySignals::giftOfferEnded().AddListener([] {
        if (M_GamePlay* gp = M_GamePlay::Instance.get()) gp->OfferGiftEnd();
    });
    return true;
}

// Initialising this constant is what runs Listen, once per process; nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool kListening = Listen();

} // namespace
