/*
 * Fills in missing child objects and skeletons in Awake, after which SetPassDoor picks the visible
 * side and starts its loop, and DoActiveIn or DoActiveOut plays the short pass animation. The
 * later methods dereference the children without a check, so Awake has to run first. Loop and pass
 * animation share track 0 of a side's skeleton, so setting one replaces the other.
 */
#include "mechanics/belts/PassDoor.h"

#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace {
// Looks the child up by name before creating it, so an existing part is reused instead of doubled.
engine::Ref<engine::GameObject> Child(engine::Component& owner, const char* name) {
    engine::Transform* t = owner.transform().Find(name);
    if (t) return &t->gameObject();
    return &engine::GameObject::Create(name, &owner.transform());
}

// A skeleton already on the door is returned untouched; a new one gets its data before Initialize,
// which builds from it.
engine::Ref<engine::SkeletonAnimation> DoorSkeleton(engine::GameObject& door) {
    if (auto* sk = door.GetComponent<engine::SkeletonAnimation>()) return sk;
    auto& sk = door.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/PassDoor");
    sk.Initialize();
    return &sk;
}

void Loop(engine::SkeletonAnimation* sk, const char* animation) {
    if (sk && sk->valid()) sk->state().SetAnimation(0, animation, true);
}

// Played once, then the loop again after 0.25 s.
void Once(engine::SkeletonAnimation* sk, const char* animation, const char* loop) {
    if (!sk || !sk->valid()) return;
    sk->state().SetAnimation(0, animation, false);
    sk->state().AddAnimation(0, loop, true, 0.25f);
}
} // namespace

void PassDoor::Awake() {
    // The template provides these children; a bare door makes its own.
    if (!_goIn) _goIn = Child(*this, "In");
    if (!_goOut) _goOut = Child(*this, "Out");
    if (!_particalIn_loop) _particalIn_loop = Child(*this, "In_loop");
    if (!_particalOut_loop) _particalOut_loop = Child(*this, "Out_loop");
    if (!_particalIn_start) _particalIn_start = Child(*this, "In_start");
    if (!_particalOut_start) _particalOut_start = Child(*this, "Out_start");
    // The skeletons live on _goIn and _goOut, so both objects must exist by now.
    if (!_aniIn) _aniIn = DoorSkeleton(*_goIn);
    if (!_aniOut) _aniOut = DoorSkeleton(*_goOut);
}

void PassDoor::SetPassDoor(PassDoorID id, engine::Vector2 localPos) {
    _wayID = id;
    if (id == PassDoorID::In) {
        _goIn->SetActive(true);
        _goOut->SetActive(false);
        _particalIn_loop->SetActive(true);
        _particalIn_start->SetActive(false);
        Loop(_aniIn.get(), "lan-XH");
    } else if (id == PassDoorID::Out || id == PassDoorID::OutDrop) {
        // OutDrop looks exactly like Out here; only _wayID keeps them apart.
        _goOut->SetActive(true);
        _goIn->SetActive(false);
        _particalOut_loop->SetActive(true);
        _particalOut_start->SetActive(false);
        Loop(_aniOut.get(), "hong-XH");
    }
    transform().localPosition = engine::Vector3(localPos.x, localPos.y, 0.0f);
}

namespace {
// A short punch of the door, its start particles shown for 1 s.
void Activate(engine::GameObject& door, engine::GameObject& startParticles) {
    engine::Transform& t = door.transform();
    // A punch still running is stopped and the scale put back to one, otherwise a quick second
    // pass would punch from a half-way scale and the door could stay the wrong size.
    engine::Tweens::Kill(t);
    t.localScale = engine::Vector3::one();
    engine::Tweens::PunchScale(t, engine::Vector3(0.1f, 0.1f, 0.1f), 0.25f, 10, 1.0f);
    startParticles.SetActive(true);
    engine::Ref<engine::GameObject> particles = &startParticles;
    engine::Tweens::DelayedCall(1.0f, [particles] {
        if (particles) particles->SetActive(false);
    }).SetTarget(&startParticles.transform());
}
} // namespace

// Does not look at _wayID: the caller chooses between this and DoActiveOut to match the side that
// is shown.
void PassDoor::DoActiveIn() {
    Activate(*_goIn, *_particalIn_start);
    Once(_aniIn.get(), "lan", "lan-XH");
}

void PassDoor::DoActiveOut() {
    Activate(*_goOut, *_particalOut_start);
    Once(_aniOut.get(), "hong", "hong-XH");
}
