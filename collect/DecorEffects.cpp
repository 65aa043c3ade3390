/*
 * Drives small decorations that need no outside caller once their object is awake. The shine loops
 * in a coroutine, the flower only answers clip events, and the picture scale and the skeleton
 * warming do their work once in Awake. Each checks its reference before use, so an unset one is
 * skipped.
 */
#include "collect/DecorEffects.h"

#include "engine/Animation.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Tween.h"

void ShinyEffect::Start() {
    StartCoroutine(Shine());
}

engine::Routine ShinyEffect::Shine() {
    while (true) {
        if (engine::Renderer* r = _material.get()) {
            r->material().SetFloat("_ProcessValue", -0.5f);
            // The tween holds its own Ref, since the renderer may go while the tween still runs.
            engine::Ref<engine::Renderer> target = _material;
            engine::Tweens::Float(-0.5f, 2.0f, 5.0f, [target](float v) {
                if (engine::Renderer* t = target.get()) t->material().SetFloat("_ProcessValue", v);
            }).SetLink(*this);
        }
        // The sweep plays during this wait, and the wait also keeps the loop from spinning when
        // there is no renderer.
        co_await engine::WaitForSeconds{5.0f};
    }
}

void YellowFlowerAnim::Awake() {
    RegisterMessage("AnimEvent", [this](const engine::MessageArg&) { AnimEvent(); });
    RegisterMessage("CFAnimEvent", [this](const engine::MessageArg&) { CFAnimEvent(); });
    RegisterMessage("XSAnim", [this](const engine::MessageArg&) { XSAnim(); });
}

void YellowFlowerAnim::AnimEvent() {
    engine::Animation* a = m_animation.get();
    if (!a) return;
    // Other values, such as the initial -1, play nothing.
    if (animFlag == 1)
        a->Play("xs1");
    else if (animFlag == 0)
        a->Play("cf1-2");
}

void YellowFlowerAnim::CFAnimEvent() {
    if (engine::Animation* a = m_animation.get()) a->Play("xh");
}

void YellowFlowerAnim::XSAnim() {
    if (engine::Animation* a = m_animation.get()) a->Play("xs2");
}

void Aux_ImgRand::Awake() {
    const float r = _randScale.RandVal();
    float x = r;
    // Only x changes sign: a draw of 1.2 gives (-1.2, 1.2, 1) when mirrored.
    if (_randFlip && engine::Random::Range(0, 2) == 1) x = -r;
    transform().localScale = engine::Vector3{x, r, 1};
}

void Aux_SkeletalPreload::Awake() {
    for (const auto& ref : _preloadList) {
        engine::SkeletonAnimation* sk = ref.get();
        if (!sk || !sk->valid()) continue;
        sk->Initialize();
        // The animations are set on a copy, so the listed skeleton's own track is left alone.
        engine::GameObject& copy = engine::Instantiate(sk->gameObject());
        if (auto* c = copy.GetComponent<engine::SkeletonAnimation>(); c && c->valid()) {
            c->Initialize();
            for (const auto& anim : c->skeletonData->animations)
                c->state().SetAnimation(0, anim.name, false);
        }
        copy.SetActive(false);
        _cache.push_back(engine::Ref<engine::GameObject>(&copy));
    }
}
