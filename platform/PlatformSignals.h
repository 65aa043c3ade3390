#pragma once

// What the store and the login tell the interface and the coin shop above them. The platform
// calls no shop, toast or title screen: it raises one of these signals and they listen
// (shop/PlatformListeners.cpp and ui/PlatformListeners.cpp, from static initialisers, so every
// program that links the game listens before its first frame). Without listeners the saved
// values are still written; nothing shows.

#include <string>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "foundation/enums/GoldFlyType.h"

class TilteManager;

struct PlatformSignals {
    // A purchase was asked for while another one runs: the interface shows `text` as a toast
    // for `seconds`.
    static engine::Signal<const std::string&, float>& busyToastDue() {
        static engine::Signal<const std::string&, float> s;
        return s;
    }
    // A redeemed gift's gold was saved at once, without coins: the open coin shop redraws its
    // counter.
    static engine::Signal<>& redeemedGoldSaved() {
        static engine::Signal<> s;
        return s;
    }
    // A redeemed gift's `gold` was saved: the open coin shop flies it in as `fly`, then, with
    // `lockClose`, keeps its close button locked for a second.
    static engine::Signal<int, GoldFlyType, bool>& redeemedGoldFlies() {
        static engine::Signal<int, GoldFlyType, bool> s;
        return s;
    }
    // The social login keeps the title screen that asked for it: the title's own module makes
    // `kept` refer to `title` (the platform knows the screen by name only).
    static engine::Signal<TilteManager*, engine::Ref<TilteManager>&>& titleKept() {
        static engine::Signal<TilteManager*, engine::Ref<TilteManager>&> s;
        return s;
    }
    // The social login ended (`ok` when logged in): the kept title screen is told.
    static engine::Signal<engine::Ref<TilteManager>, bool>& socialLoginEnded() {
        static engine::Signal<engine::Ref<TilteManager>, bool> s;
        return s;
    }
};
