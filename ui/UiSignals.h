#pragma once

// What the interface tells the shop and the map, which stand above it: the level scene's and
// the level pop-ups' templates that the shop makes, the loading curtain's zoom of the map and
// its hand-over to the map's loader, the level-start pop-up's close. Each is raised at the
// moment the upper module has to act and answered in shop/UiListeners.cpp and
// map/UiListeners.cpp, from static initialisers, so every program that links the game listens
// before its first frame. Without the shop or the map nobody answers: no template is found, and
// the curtain goes on as it does in the level scene.

#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {
class Template;
}
class MapsManager;

struct UiSignals {
    // ---- the shop's templates (answered in shop/UiListeners.cpp) --------------------------------
    // The level scene registers the templates its board and pop-ups make: the shop registers
    // the coin shop's and the lives pop-up's.
    static engine::Signal<>& levelTemplatesDue() {
        static engine::Signal<> s;
        return s;
    }
    // The victory pop-up's cards open the coin shop: the shop sets `shop` to its template
    // (registering it when it is not yet).
    static engine::Signal<const engine::Template*&>& shopTemplateWanted() {
        static engine::Signal<const engine::Template*&> s;
        return s;
    }
    // The fail pop-up opens the lives pop-up: the shop sets `lives` to its template, when it is
    // registered.
    static engine::Signal<const engine::Template*&>& livesTemplateWanted() {
        static engine::Signal<const engine::Template*&> s;
        return s;
    }

    // ---- the map (answered in map/UiListeners.cpp) ----------------------------------------------
    // The test tools added gold: the map's top bar shows it.
    static engine::Signal<>& goldChanged() {
        static engine::Signal<> s;
        return s;
    }
    // The curtain closes over the scene in `time` seconds: the map zooms out under it and sets
    // `onMap`.
    static engine::Signal<float, bool&>& curtainClosing() {
        static engine::Signal<float, bool&> s;
        return s;
    }
    // The curtain opens over the scene in `time` seconds: the map zooms back in and sets
    // `onMap`.
    static engine::Signal<float, bool&>& curtainOpening() {
        static engine::Signal<float, bool&> s;
        return s;
    }
    // The curtain is closed over a chapter change: the map that opened it, while it is there,
    // loads the next chapter.
    static engine::Signal<const engine::Ref<MapsManager>&>& nextMapDue() {
        static engine::Signal<const engine::Ref<MapsManager>&> s;
        return s;
    }
    // The level-start pop-up was closed without playing: the map's joker activity is no longer
    // shown.
    static engine::Signal<>& levelStartClosed() {
        static engine::Signal<> s;
        return s;
    }
};
