/*
 * Starts engine tweens that fade or recolour a whole object and then leaves them to run. Object
 * fades act on a single CanvasGroup of the target, while sprite and colour fades start a separate
 * tween for each matching active component in the hierarchy. No tween handle is returned to the
 * caller; FadeTo alone stops earlier tweens on its group and can report completion.
 */
#include "foundation/tweens/MyDotweenAdd.h"

#include "engine/Curve.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace {

// Returns a group in either case, so the fades need no missing-component branch.
engine::CanvasGroup& CanvasGroupOf(engine::GameObject& target) {
    if (auto* group = target.GetComponent<engine::CanvasGroup>()) {
        return *group;
    }
    // The added group stays on the object after the fade, and the next fade finds and reuses it.
    return target.AddComponent<engine::CanvasGroup>();
}

// Fades every active sprite renderer on the target and below it, to EndValue or (from) from it.
template <class EaseArg>
void FadeSprites(engine::GameObject* target, float EndValue, float duration, const EaseArg& ease,
                 bool from) {
    if (target == nullptr) {
        return;
    }
    // Components on inactive children are passed over at the call, so a child activated later does
    // not join the fade.
    target->ForEachComponentInChildren<engine::SpriteRenderer>(
        false, [&](engine::SpriteRenderer& r) {
            engine::Tween t = engine::Tweens::Fade(r, EndValue, duration).SetEase(ease);
            if (from) {
                t.From();
            }
        });
}

} // namespace

void MyDotweenAdd::FadeTo(engine::GameObject* target, float EndValue, float duration,
                          engine::Ease easeType, std::function<void()> onCompleteCallBack) {
    if (target == nullptr) {
        return;
    }
    engine::CanvasGroup& group = CanvasGroupOf(*target);
    // Has to come before the new fade: an older tween still running on this group would write the
    // same alpha and compete with it.
    engine::Tweens::Kill(group, false);
    engine::Tween t = engine::Tweens::Fade(group, EndValue, duration).SetEase(easeType);
    // The callback defaults to an empty function, which is not hooked up.
    if (onCompleteCallBack) {
        t.OnComplete(std::move(onCompleteCallBack));
    }
}

void MyDotweenAdd::FadeFrom(engine::GameObject* target, float StartValue, float duration,
                            engine::Ease easeType) {
    if (target == nullptr) {
        return;
    }
    engine::CanvasGroup& group = CanvasGroupOf(*target);
    // StartValue goes in as the tween's goal and From() turns it into the start: a group at alpha
    // 1 with StartValue 0 runs from 0 to 1.
    engine::Tweens::Fade(group, StartValue, duration).SetEase(easeType).From();
}

void MyDotweenAdd::FadeSpriteTo(engine::GameObject* target, float EndValue, float duration,
                                engine::Ease easeType) {
    FadeSprites(target, EndValue, duration, easeType, false);
}

void MyDotweenAdd::FadeSpriteTo(engine::GameObject* target, float EndValue, float duration,
                                const engine::AnimationCurve& _curve) {
    FadeSprites(target, EndValue, duration, _curve, false);
}

// EndValue is the alpha the fade starts from here; each sprite returns to the alpha it already
// had.
void MyDotweenAdd::FadeSpriteFrom(engine::GameObject* target, float EndValue, float duration,
                                  engine::Ease easeType) {
    FadeSprites(target, EndValue, duration, easeType, true);
}

void MyDotweenAdd::DoColor(engine::GameObject* target, engine::Color EndValue, float duration,
                           bool isFrom, engine::Ease easeType) {
    if (target == nullptr) {
        return;
    }
    // Visits Image components only, so other kinds of graphics below the target keep their colour.
    target->ForEachComponentInChildren<engine::Image>(false, [&](engine::Image& img) {
        engine::Tween t = engine::Tweens::Color(img, EndValue, duration).SetEase(easeType);
        if (isFrom) {
            t.From();
        }
    });
}
