#pragma once

// What the shop tells the map. The shop's pop-ups open on the map and in the level, and the map
// opens them: they call nothing of the map or its top bar, they raise one of these signals at
// the moment the map has to act, and the map listens (map/ShopListeners.cpp, from a static
// initialiser, so every program that links the game listens before its first frame). Without
// a map (in the level, or a pop-up on its own in a test) nobody answers and the pop-up goes on
// as it would without a top bar. Gold that flies into the top bar and the bar's lives redraw go
// through the map's hooks (foundation/helpers/GameHooks.h), as the activities' do.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "foundation/enums/RoleSkinInfo.h"
#include "shop/GoldFlyType.h"

enum class ZQ_FlyItemType : std::int32_t;
class HeadInMap;

struct ShopSignals {
    // ---- the map's top bar ----------------------------------------------------------------------
    // A pop-up keeps the top bar it opened over: `bar` becomes the map's top bar, if any.
    static engine::Signal<engine::Ref<HeadInMap>&>& topBarWanted() {
        static engine::Signal<engine::Ref<HeadInMap>&> s;
        return s;
    }
    // The saved gold changed: the top bar shows it after `delay` seconds.
    static engine::Signal<float>& goldChanged() {
        static engine::Signal<float> s;
        return s;
    }
    // The coin shop's gold changed: the bar it opened over, while it is there, shows it.
    static engine::Signal<const engine::Ref<HeadInMap>&>& shopGoldChanged() {
        static engine::Signal<const engine::Ref<HeadInMap>&> s;
        return s;
    }
    // The coin shop is gone: the bar it opened over shows its gold group again.
    static engine::Signal<const engine::Ref<HeadInMap>&>& shopGone() {
        static engine::Signal<const engine::Ref<HeadInMap>&> s;
        return s;
    }
    // A purchase's claim came after the coin shop closed (its gold is saved already): on the map
    // the `gold` flies into the top bar's counter, `onLanded` running as it lands; elsewhere the
    // bar redraws.
    static engine::Signal<int, GoldFlyType, bool, const std::function<void()>&>&
    closedShopGoldClaimed() {
        static engine::Signal<int, GoldFlyType, bool, const std::function<void()>&> s;
        return s;
    }
    // The free coins' count or wait changed: the bar's free-coins button redraws.
    static engine::Signal<>& goldAdsChanged() {
        static engine::Signal<> s;
        return s;
    }
    // Where a won level's token of a kind lands and shows its label: the bar sets the points
    // it has.
    static engine::Signal<ZQ_FlyItemType, engine::Vector3&, engine::Vector3&>& flyTargetsWanted() {
        static engine::Signal<ZQ_FlyItemType, engine::Vector3&, engine::Vector3&> s;
        return s;
    }
    // The piggy bank's token landed: its button swells along the curve.
    static engine::Signal<const engine::AnimationCurve&>& goldenPigReached() {
        static engine::Signal<const engine::AnimationCurve&> s;
        return s;
    }
    // The piggy bank's coins changed: its button is drawn again (jumping or not).
    static engine::Signal<bool>& goldenPigChanged() {
        static engine::Signal<bool> s;
        return s;
    }
    // An offer bought on the map: its button in the bar goes after `delay` seconds.
    enum class OfferButton { Novice, Weekly, GoldenPig };
    static engine::Signal<OfferButton, float>& offerBought() {
        static engine::Signal<OfferButton, float> s;
        return s;
    }
    // Where the bar's heart is, for a heart flying to it: the bar sets `at` and `found`.
    static engine::Signal<engine::Vector3&, bool&>& heartWanted() {
        static engine::Signal<engine::Vector3&, bool&> s;
        return s;
    }

    // ---- the map --------------------------------------------------------------------------------
    // The once-more gift pack shows (true) or is gone (false): the map's chain waits for it.
    static engine::Signal<bool>& onceMoreShown() {
        static engine::Signal<bool> s;
        return s;
    }
    // The once-more gift pack moves out: the map runs `done` after 0.6 s and sets `held`; with
    // no map the pack runs it at once.
    static engine::Signal<const std::function<void()>&, bool&>& onceMoreClosing() {
        static engine::Signal<const std::function<void()>&, bool&> s;
        return s;
    }
    // The map's gift pack made its once-more pack: the map keeps it.
    static engine::Signal<engine::GameObject&>& onceMoreMade() {
        static engine::Signal<engine::GameObject&> s;
        return s;
    }
    // The novice or weekly pack closed: the map's chain of pop-ups goes on.
    static engine::Signal<>& offerPackClosed() {
        static engine::Signal<> s;
        return s;
    }
    // The player became VIP on the map: the bar's head frame is drawn again.
    static engine::Signal<>& vipStarted() {
        static engine::Signal<> s;
        return s;
    }

    // ---- the skin catalogue ---------------------------------------------------------------------
    // The skins of a name, one per character colour in the catalogue's order: the catalogue
    // fills `skins`.
    static engine::Signal<const std::string&, std::vector<RoleSkinInfo>&>& skinsWanted() {
        static engine::Signal<const std::string&, std::vector<RoleSkinInfo>&> s;
        return s;
    }
};
