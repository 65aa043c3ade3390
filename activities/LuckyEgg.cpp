/*
 * Runs the egg's wobble loop while the component is enabled; start and stop use the same coroutine
 * name, which is how OnDisable finds the loop to end.
 */
#include "activities/LuckyEgg.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Random.h"

void LuckyEgg::OnEnable() {
    if (!found_) {
        found_ = true;
        if (!anim) anim = gameObject().GetComponent<engine::Animation>();
    }
    StartCoroutine("eggLoops", eggLoops());
}

void LuckyEgg::OnDisable() {
    StopCoroutine("eggLoops");
}

engine::Routine LuckyEgg::eggLoops() {
    for (;;) {
        co_await engine::WaitForSeconds{engine::Random::Range(1.0f, 6.0f)};
        // An even draw gives EggLoop0, an odd one EggLoop1.
        const std::string clip = "EggLoop" + std::to_string(engine::Random::Range(0, 10000) % 2);
        if (engine::Animation* a = anim.get(); a && a->GetState(clip)) a->CrossFade(clip);
    }
}
