#pragma once
// Tweens: timed changes of a value (a transform's position, an image's alpha, a material
// value, a plain float through a getter and a setter), delayed calls and sequences of them.
//
//   Tweens::LocalMove(t, {0, 80, 0}, 0.15f).SetEase(Ease::OutSine).OnComplete([] { ... });
//   Tweens::DelayedCall(0.4f, [] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Fade(img, 0.5f, 0.2f)).AppendInterval(0.1f).AppendCallback([] { ... });
//
// Sections: handles (Tween, Sequence) · builders (namespace Tweens) · control (kill, complete)
//
// Timing. Tweens advance in the frame loop's tween stage by the scaled frame time (or the
// unscaled one after SetUpdate(true)). A tween made during frame N first advances in frame
// N + 1, so a tween of d seconds completes on the first frame at or past d seconds after it
// was made (plus its delay). The start value is read when the delay has run out, not when the
// tween is made; From() puts the target on the "from" value at once.
//
// Lifetime. Every property tween is linked to the object that owns its target: once that
// object is destroyed the tween is dropped without any further callback. Tweens are recycled
// from a pool; a Tween handle is weak and goes inactive when its tween is killed or completes
// (autoKill). Calls on an inactive handle do nothing.
//
// Choices where behaviour is open: the default ease is OutQuad; relative rotations turn by
// the full amount given (no shortest-way wrap); shakes draw from their own generator so that
// the game's shared random sequence is not disturbed; a nested tween's delay counts as part
// of its place in a sequence.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Callback.h"
#include "engine/Curve.h"
#include "engine/Ease.h"
#include "engine/Math.h"

namespace engine {

class Object;
class Component;
class GameObject;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Text;
class TextMesh;
class SpriteRenderer;
class Renderer;
class Camera;
class SkeletonAnimation;
struct Material;
namespace detail {
struct TweenAccess;
}

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: each Euler axis turns the shortest way; FastBeyond360: straight from start to end
// values (an end of 720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };
enum class PathType { Linear, CatmullRom };
// Only changes how SetLookAt orients the target: Full3D looks along the path in space,
// Sidescroller2D and TopDown2D turn about z only.
enum class PathMode { Full3D, TopDown2D, Sidescroller2D };

// A weak handle to a pooled tween (or sequence).
class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // not yet killed
    bool IsPlaying() const;  // active, started (past its delay) and not paused or complete
    bool IsComplete() const; // reached its end (only seen when autoKill is off)
    explicit operator bool() const { return IsActive(); }
    float Duration(bool includeLoops = true) const; // without the delay; -1 for infinite loops
    float Elapsed(bool includeLoops = true) const;  // without the delay
    float ElapsedPercentage() const;                // of the current loop, 0..1
    int CompletedLoops() const;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);  // Back overshoot / Elastic amplitude
    Tween& SetEase(const AnimationCurve& curve); // the curve maps progress 0..1 to 0..1
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 = endless
    Tween& From();                            // run from the given value to the current one
    Tween& From(float fromAlpha);             // shorthand for fades: From with this start value
    Tween& SetRelative(bool relative = true); // the end value is an amount added to the start
    Tween& SetId(std::string_view id);
    Tween& SetId(int id);
    Tween& SetTarget(const void* target);    // the key Kill(target) matches
    Tween& SetLink(const GameObject& owner); // dropped silently once the owner is destroyed
    Tween& SetLink(const Component& owner);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetSnapping(bool snapping = true); // round values to whole units
    // Paths: face along the path, looking lookAhead (fraction of the path) ahead; the local
    // axis forward points there (z by default, x for sprites that face right).
    Tween& SetLookAt(float lookAhead, Vector3 forward = Vector3(0, 0, 1));

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn); // end of every loop
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);
    Tween& OnWaypointChange(ValueCallback<int> fn); // paths: 0 at the start, then 1, 2..

    void Kill(bool complete = false);
    void Complete(); // jump to the end, running the callbacks due (no effect on endless loops)
    void Pause();
    void Play();
    void Restart(); // back to the start (values and delay) and playing
    void TogglePause();

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return gen_; }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    Tween(std::uint32_t index, std::uint32_t gen) : index_(index), gen_(gen) {}
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0; // 0 never names a live tween
    friend struct detail::TweenAccess;
};

// A timeline of tweens and callbacks. Tweens put into a sequence are driven by it (they no
// longer run on their own); killing the sequence kills them.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(Tween t);               // after everything so far
    Sequence& Prepend(Tween t);              // before everything, pushing the rest later
    Sequence& Join(Tween t);                 // at the start of the last appended item
    Sequence& Insert(float atTime, Tween t); // at a time from the sequence start
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& JoinCallback(Callback fn);
    Sequence& InsertCallback(float atTime, Callback fn);

private:
    using Tween::Tween;
    friend struct detail::TweenAccess;
};

namespace Tweens {

// --- value tweens through a getter and a setter --------------------------------------------
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
// Whole numbers (timers): the value handed to the setter is rounded, halves to even. A
// separate name so that To(getter, setter, 1, d) with float lambdas stays a float tween.
Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration);
template <class G, class S, class V> Tween Value(G&& getter, S&& setter, V to, float duration) {
    if constexpr (std::is_integral_v<V>)
        return ToInt(std::forward<G>(getter), std::forward<S>(setter), static_cast<int>(to),
                     duration);
    else
        return To(std::forward<G>(getter), std::forward<S>(setter), to, duration);
}
// A float from a to b, handed to onValue every frame (no target).
Tween Float(float from, float to, float duration, ValueCallback<float> onValue);
// Calls fn once after delay seconds. A global kill drops it without calling it.
Tween DelayedCall(float delay, Callback fn, bool ignoreTimeScale = false);
// The same, calling fn only if `guard` is still there when the call is due, else whenGone (when
// given). Not linked to the guard: its destruction drops nothing before then.
Tween DelayedCall(float delay, Callback fn, Object* guard, void (*whenGone)(),
                  bool ignoreTimeScale = false);
Sequence NewSequence();

// --- transforms ------------------------------------------------------------------------------
Tween Move(Transform& t, Vector3 to, float duration, bool snapping = false);
Tween MoveX(Transform& t, float to, float duration, bool snapping = false);
Tween MoveY(Transform& t, float to, float duration, bool snapping = false);
Tween MoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween LocalMove(Transform& t, Vector3 to, float duration, bool snapping = false);
Tween LocalMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween LocalMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween LocalMoveZ(Transform& t, float to, float duration, bool snapping = false);
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);
Tween Rotate(Transform& t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Vector3 toEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
// Additive: several of these on one transform add up (each applies only its own change).
Tween BlendableMoveBy(Transform& t, Vector3 by, float duration);
Tween BlendableLocalMoveBy(Transform& t, Vector3 by, float duration);
Tween BlendableLocalRotateBy(Transform& t, Vector3 byEuler, float duration);
Tween BlendableScaleBy(Transform& t, Vector3 by, float duration);
// Punches swing out by punch and back, vibrato times, each swing back elasticity (0..1) as
// far as the swing out, and end where they started.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f, bool snapping = false);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
// Shakes jump vibrato times a second to random offsets up to strength (turning at most
// randomness degrees from the opposite of the last jump), fading out when fadeOut, and end
// where they started.
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// The camera's own shake: it moves the camera's transform, and its kill target is the camera.
Tween ShakePosition(Camera& c, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Camera& c, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                 float randomness = 90.0f, bool fadeOut = true);
// From the current (world / local) position through the waypoints, at even speed along the
// path; resolution is the number of samples per segment used to measure it.
// The waypoints are copied into the tween; the caller's list may go once the call returns.
Tween Path(Transform& t, std::span<const Vector3> waypoints, float duration,
           PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
Tween LocalPath(Transform& t, std::span<const Vector3> waypoints, float duration,
                PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                int resolution = 10);
// A braced list of waypoints ({a, b, c}) lives on the caller's stack.
inline Tween Path(Transform& t, std::initializer_list<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                  int resolution = 10) {
    return Path(t, std::span<const Vector3>(waypoints.begin(), waypoints.size()), duration, type,
                mode, resolution);
}
inline Tween LocalPath(Transform& t, std::initializer_list<Vector3> waypoints, float duration,
                       PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                       int resolution = 10) {
    return LocalPath(t, std::span<const Vector3>(waypoints.begin(), waypoints.size()), duration,
                     type, mode, resolution);
}

// --- interface rectangles ----------------------------------------------------------------------
Tween AnchorPos(RectTransform& t, Vector2 to, float duration, bool snapping = false);
Tween AnchorPosX(RectTransform& t, float to, float duration, bool snapping = false);
Tween AnchorPosY(RectTransform& t, float to, float duration, bool snapping = false);
Tween SizeDelta(RectTransform& t, Vector2 to, float duration, bool snapping = false);

// --- alpha, colour, fill, material values ----------------------------------------------------
Tween Fade(CanvasGroup& g, float to, float duration);
Tween Fade(Graphic& g, float to, float duration); // Image, Text and other graphics
Tween Fade(SpriteRenderer& r, float to, float duration);
Tween Fade(TextMesh& t, float to, float duration);
Tween Fade(SkeletonAnimation& s, float to, float duration);
// (Declared after the Color type's last use in this namespace: from here on, "Color" inside
// Tweens names these functions; write engine::Color for the type.)
Tween Color(Graphic& g, engine::Color to, float duration);
Tween Color(SpriteRenderer& r, engine::Color to, float duration);
Tween Color(TextMesh& t, engine::Color to, float duration);
Tween Color(SkeletonAnimation& s, engine::Color to, float duration);
Tween FillAmount(Image& i, float to, float duration);
// A named float or colour of a material ("_Bright"). The tween's target (for Kill) is the
// material; it is linked to `owner`, the component that holds the material.
Tween MaterialFloat(Material& m, const Component& owner, std::string_view property, float to,
                    float duration);
Tween MaterialColor(Material& m, const Component& owner, std::string_view property,
                    engine::Color to, float duration);
// The renderer's / graphic's own material.
Tween MaterialFloat(Renderer& r, std::string_view property, float to, float duration);
Tween MaterialFloat(Graphic& g, std::string_view property, float to, float duration);

// --- control ------------------------------------------------------------------------------------
// Kills every tween (not nested in a sequence) whose target is `target`; with complete, each
// first jumps to its end running its callbacks. Returns how many were killed.
int Kill(const void* target, bool complete = false);
template <class T>
requires(!std::is_pointer_v<T>) int Kill(const T& target, bool complete = false) {
    return Kill(static_cast<const void*>(&target), complete);
}
int Complete(const void* target);
template <class T>
requires(!std::is_pointer_v<T>) int Complete(const T& target) {
    return Complete(static_cast<const void*>(&target));
}
int KillById(std::string_view id, bool complete = false);
int KillById(int id, bool complete = false);
// Kills every tween, sequence and pending delayed call; without complete, none of their
// callbacks run.
int KillAll(bool complete = false);
bool IsTweening(const void* target);
template <class T>
requires(!std::is_pointer_v<T>) bool IsTweening(const T& target) {
    return IsTweening(static_cast<const void*>(&target));
}
// Counts a tween that its caller left unmade because it would have changed nothing: the shakes
// made after it take the seeds they would have had (each tween made takes the next seed).
void CountAsMade();
int PlayingCount(); // active top-level tweens and sequences
int PooledCount();  // records ever made (active + free), for tests of the pool

// Advances every tween; the frame loop calls it in its tween stage.
void Update(float deltaTime, float unscaledDeltaTime);
// Drops every tween without callbacks and empties the pool (engine reset).
void Reset();

} // namespace Tweens
} // namespace engine
