/*
 * Shows one of three rocket objects for a direction and drives its count text and skeleton clips.
 * SetRocket has to run first, because it picks curRocket, numText and rocketAnim, and the other
 * methods work through these references and skip their work while they are empty. SetAnim plays
 * clips by name: "cf" sets mIsLunach, which then blocks "sj" until the next SetRocket.
 */
#include "mechanics/rockets/PushRocketManager.h"

#include "collect/GoalFlights.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"

using engine::Vector3;

namespace {
engine::TextMesh* TextOf(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::TextMesh>(true) : nullptr;
}
engine::SkeletonAnimation* SkeletonOf(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr;
}
} // namespace

// Hides all three objects before showing one, so a repeated call leaves a single rocket visible.
// Directions 3 and 4 share object 2, told apart by a mirrored x scale and by the angle of the
// trail.
void PushRocketManager::SetRocket(int dir) {
    forward = dir;
    for (auto& r : rocketObjs)
        if (r) r->SetActive(false);
    curRocket = nullptr;
    engine::Transform* trail = pushRocketEffect ? &pushRocketEffect->transform() : nullptr;
    auto show = [&](int k) -> engine::GameObject* {
        engine::GameObject* go = rocketObjs[static_cast<std::size_t>(k)].get();
        if (!go) return nullptr;
        go->SetActive(true);
        curRocket = go;
        numText = TextOf(go);
        rocketAnim = SkeletonOf(go);
        if (engine::SkeletonAnimation* sk = rocketAnim.get()) sk->Initialize();
        return go;
    };
    switch (dir) {
    case 1:
        show(0);
        break;
    case 2:
        show(1);
        if (trail) trail->localEulerAngles = {0, 0, 180};
        break;
    case 3:
        if (engine::GameObject* go = show(2)) {
            go->transform().localScale = {-1, 1, 1};
            // The text is mirrored along with its rocket, so a second flip on the text cancels the
            // first and keeps the digits readable.
            if (engine::TextMesh* t = numText.get()) t->transform().localScale = {-1, 1, 1};
        }
        if (trail) trail->localEulerAngles = {0, 0, 90};
        break;
    case 4:
        show(2);
        if (trail) trail->localEulerAngles = {0, 0, 270};
        break;
    default:
        if (pushRocketEffect) pushRocketEffect->SetActive(false);
        break;
    }
    mIsLunach = false;
    // A random speed from 0.7 to 1.2 keeps several rockets from animating in step.
    if (engine::SkeletonAnimation* sk = rocketAnim.get())
        sk->timeScale = engine::Random::Range(0.7f, 1.2f);
}

void PushRocketManager::SetNumText(int num) {
    if (engine::TextMesh* t = numText.get()) t->text = std::to_string(num);
}

void PushRocketManager::SetAnim(const std::string& animName, bool isLoop) {
    // Once "cf" has begun, a late "sj" would replace it on track 0.
    if (animName == "sj" && mIsLunach) return;
    engine::SkeletonAnimation* sk = rocketAnim.get();
    // A clip the skeleton lacks changes nothing, mIsLunach included.
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation(animName)) return;
    engine::TrackEntry& e = sk->state().SetAnimation(0, animName, isLoop);
    if (animName == "cf") {
        mIsLunach = true;
        if (engine::TextMesh* t = numText.get()) t->gameObject().SetActive(false);
        // The callback holds a Ref and tests it, since the object may be gone when the delay of
        // 0.1 ends.
        engine::Ref<engine::GameObject> start = effectStart;
        Common_Expand::delayCall(
            this,
            [start] {
                if (start && !start->activeSelf()) start->SetActive(true);
            },
            0.1f);
        engine::Ref<engine::SkeletonAnimation> anim = sk;
        e.Complete.AddListener([anim](engine::TrackEntry&) {
            if (anim && anim->valid()) anim->state().SetAnimation(0, "cf2", true);
        });
    } else if (animName == "cf1") {
        // The colour index is added to a base pool value, so index 2 spawns type 227.
        const PoolType kind = static_cast<PoolType>(225 + mRocketColorIndex);
        // Spawns the effect 80 units from the rocket along its direction, turned by the same angle
        // as the trail, and hands it over for a delayed despawn.
        auto at = [&](int k, Vector3 offset, float turn) {
            engine::GameObject* go = rocketObjs[static_cast<std::size_t>(k)].get();
            if (!go) return;
            goalflight::DespawnLater(
                PoolMaster::GetInstance().SpawnItem(kind, go->transform().position() + offset,
                                                    Vector3(0, 0, turn)),
                1.5f);
        };
        switch (forward) {
        case 1:
            at(0, {0, 80, 0}, 0);
            break;
        case 2:
            at(1, {0, -80, 0}, 180);
            break;
        case 3:
            at(2, {-80, 0, 0}, 90);
            break;
        case 4:
            at(2, {80, 0, 0}, 270);
            break;
        default:
            break;
        }
    } else if (animName == "sj") {
        // Queued behind "sj" on the same track, so the loop follows without another call.
        sk->state().AddAnimation(0, "xh", true, 0);
    }
}

void PushRocketManager::AnimActive() {
    if (engine::SkeletonAnimation* sk = rocketAnim.get())
        if (auto* r = sk->GetComponent<engine::MeshRenderer>()) r->sortingOrder = 351;
}

void PushRocketManager::AlphaGone(float time) {
    if (engine::SkeletonAnimation* sk = rocketAnim.get()) engine::Tweens::Fade(*sk, 0.0f, time);
}

void PushRocketManager::Disappear() {
    if (curRocket) curRocket->SetActive(false);
}
