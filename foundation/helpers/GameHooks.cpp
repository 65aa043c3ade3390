// The registered answers of the game's modules, and what foundation does without them.
#include "foundation/helpers/GameHooks.h"

#include "engine/Debug.h"
#include "engine/Object.h"

void PlatformHooks::ConsoleLog(const std::string& value, engine::Color color, bool clear) {
    engine::Debug::Log(value);
}

const std::vector<ActivityInfoContainer>& ActivityHooks::GetActivityGroup(ActivityGroupType type) {
    // The caller gets a reference, so the empty list must outlive the call; one static list serves
    // them all.
    static const std::vector<ActivityInfoContainer> none;
    return none;
}

void UiHooks::UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time) {
    // A null or already destroyed panel is left alone. `bUseAnim` changes nothing here; only the
    // delay before destruction is kept.
    if (panel != nullptr && panel->alive()) engine::Destroy(panel, time);
}

void UiHooks::ShowRewardClaimLines(const std::vector<RewardClaimLine>&, float,
                                   std::function<void()> onClaim) {
    // An empty function is skipped, because calling one would throw.
    if (onClaim) onClaim();
}

namespace {

template <class Hooks> Hooks*& Registered() {
    // A null constant initialiser is in place before dynamic initialisers run, so modules may
    // register in whatever order their source files start.
    static Hooks* registered = nullptr;
    return registered;
}

template <class Hooks> Hooks& Current() {
    static Hooks fallback;
    // Looked up anew on each call, so a registration counts from the next call on, while a
    // reference taken earlier still points at the former instance.
    Hooks* registered = Registered<Hooks>();
    return registered != nullptr ? *registered : fallback;
}

template <class Hooks> bool Set(Hooks* hooks) {
    // The last registration wins. The pointer is only stored, never deleted.
    Registered<Hooks>() = hooks;
    return true;
}

} // namespace

namespace GameHooks {

PlatformHooks& Platform() {
    return Current<PlatformHooks>();
}
ActivityHooks& Activities() {
    return Current<ActivityHooks>();
}
MapHooks& Map() {
    return Current<MapHooks>();
}
UiHooks& Ui() {
    return Current<UiHooks>();
}
BoardHooks& Board() {
    return Current<BoardHooks>();
}

bool Register(PlatformHooks* hooks) {
    return Set(hooks);
}
bool Register(ActivityHooks* hooks) {
    return Set(hooks);
}
bool Register(MapHooks* hooks) {
    return Set(hooks);
}
bool Register(UiHooks* hooks) {
    return Set(hooks);
}
bool Register(BoardHooks* hooks) {
    return Set(hooks);
}

} // namespace GameHooks
