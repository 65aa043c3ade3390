/*
 * Moves the map's joker from button to button, plays its animations and fades it. A hop makes the
 * target its parent, then runs the move and scale tweens while the alpha is stepped frame by
 * frame. Without a skeleton or canvas the setters do nothing and the getters return a default.
 */
#include "map/Map_GiftJoker.h"

#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "map/Map_BgCloud.h"

void Map_GiftJoker::Awake() {
    // References that were set beforehand are kept; only empty ones are looked up.
    if (!_ani) _ani = GetComponent<engine::SkeletonGraphic>();
    if (!_render) _render = GetComponent<engine::Canvas>();
    _trans = &transform();
}

engine::SkeletonState* Map_GiftJoker::rState() {
    engine::SkeletonGraphic* a = _ani.get();
    return a && a->valid() ? &a->state() : nullptr;
}

void Map_GiftJoker::wLastStand(Map_BgCloud* panel) {
    _lastStand = panel;
}

void Map_GiftJoker::wColor(float a) {
    if (engine::SkeletonGraphic* s = _ani.get()) s->skeleton().color.a = a;
}

float Map_GiftJoker::alpha() {
    engine::SkeletonGraphic* s = _ani.get();
    return s ? s->skeleton().color.a : 1.0f;
}

void Map_GiftJoker::SetSortingOrder(int order) {
    if (engine::Canvas* c = _render.get()) {
        c->overrideSorting = true;
        c->sortingOrder = order;
    }
}

int Map_GiftJoker::SortingOrder() const {
    const engine::Canvas* c = _render.get();
    return c ? c->sortingOrder : 0;
}

engine::TrackEntry* Map_GiftJoker::Play(std::string_view name, bool loop, std::string_view then) {
    engine::SkeletonState* st = rState();
    if (!st) return nullptr;
    try {
        engine::TrackEntry& e = st->SetAnimation(0, name, loop);
        // An unknown `then` also ends in the catch: null is returned although the first animation
        // has already been set.
        if (!then.empty()) st->AddAnimation(0, then, true, 0);
        return &e;
    } catch (const std::exception& ex) {
        engine::Debug::LogError(ex.what());
        return nullptr;
    }
}

float Map_GiftJoker::Length(std::string_view name) {
    engine::SkeletonGraphic* a = _ani.get();
    if (!a || !a->skeletonData) return 0;
    try {
        return a->skeletonData->Duration(name);
    } catch (const std::exception& ex) {
        engine::Debug::LogError(ex.what());
        return 0;
    }
}

engine::Routine Map_GiftJoker::coJumpToPos(engine::Ref<engine::Transform> target, float duration,
                                           float, engine::Color fadeColor) {
    engine::Ref<Map_GiftJoker> self(this);
    engine::Transform* t = target.get();
    if (!t) co_return;
    // Keeping the world position lets the hop start where the joker stands; the move below is then
    // relative to the new parent.
    transform().SetParent(t, true);
    // Keeps the end of the duration for the wait at the bottom: 0.8 leaves a flight of 0.567. At
    // 0.233 or less the fade loop is skipped.
    const float flight = duration - 0.233f;
    engine::Tweens::LocalMove(transform(), engine::Vector3{0, -10, 0}, flight).SetLink(*this);
    engine::Tweens::Scale(transform(), 1.0f, flight).SetEase(engine::Ease::Linear).SetLink(*this);
    // The fade runs with the flight, a step each frame.
    const float from = alpha();
    const float to = fadeColor.a;
    float cur = from;
    float passed = 0;
    while (flight > 0 && passed < flight) {
        co_await engine::NextFrame{};
        // The joker may be gone after a frame's wait, so this comes before any member is used.
        if (!self) co_return;
        const float dt = engine::Time::deltaTime();
        passed += dt;
        cur += (to - from) / flight * dt;
        wColor(cur);
    }
    // The last frame can step past the target alpha, so the exact value is set here.
    wColor(to);
    co_await engine::WaitForSeconds{0.2333f};
}
