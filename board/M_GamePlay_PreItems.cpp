// Pre-level items and gifts.
//
// Stand-in bodies (marked below) until the pre-level gifts land.
#include "board/M_GamePlay.h"
#include "foundation/helpers/Common_Expand.h"

// Stand-in: the gifts are not flown; the board waits in waitToOfferGift and the gift end
// callback hands it to play.
engine::Routine M_GamePlay::_PreItemsIn() {
    m_gameState(M_GameState::waitToOfferGift);
    co_await engine::WaitForSeconds{1.0f};
    OfferGiftEnd();
}

// Stand-in: the gift end callback 0.2 s after the last gift.
void M_GamePlay::OfferGiftEnd() {
    Common_Expand::delayCall(
        this, [this] { GiftEndCallback(); }, 0.2f);
}
