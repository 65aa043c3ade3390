/*
 * Start caches the clip player and parks the drop state, disabled, on layer 10; Update later
 * re-enables that state through the cached reference, so on an object without a player it only
 * tracks height.
 */
#include "board/Items.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Time.h"

void Items::Start() {
    auto* anim = gameObject().GetComponent<engine::Animation>();
    if (!anim) return;
    animation = engine::Ref<engine::Animation>(anim);
    if (auto* drop = anim->GetState("ItemDrop 1")) {
        drop->layer = 10;
        drop->wrapMode = engine::WrapMode::ClampForever;
        drop->enabled = false;
        drop->weight = 1;
    }
    anim->Play("ItemIdle");
    if (auto* drop = anim->GetState("ItemDrop 1")) drop->SetNormalizedTime(-1);
}

void Items::Update() {
    const float y = transform().localPosition.y;
    // maxY starts at 0, so heights of 0 or below are not logged.
    if (y > maxY) {
        maxY = y;
        engine::Debug::Log(std::to_string(maxY));
    }
    time -= engine::Time::deltaTime();
    if (time < 0) {
        if (auto* anim = animation.get()) {
            if (auto* drop = anim->GetState("ItemDrop 1")) drop->enabled = true;
        }
        time = 2;
    }
}
