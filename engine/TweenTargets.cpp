// Tween builders for engine components: transforms, interface rectangles, graphics, sprites,
// skeletons, canvas groups and materials. Each tween is linked to the component it changes.
#include <cmath>
#include <set>
#include <string>

#include "engine/Camera.h"
#include "engine/Skeleton.h"
#include "engine/TweenCore.h"
#include "engine/Ui.h"

namespace engine {
namespace {

using detail::Kind;
using detail::Pool;
using detail::Record;
using detail::ToV3;
using detail::ToV4;
using detail::V4;

// Takes a record from the pool and fills in what the kinds of tween built here share. The handle
// goes out through `out`, while the returned reference lets the builder set the rest. That
// reference stays good because records never move within their chunks. `owner` decides how long
// the tween lives and `target` is what a kill by target matches; they are often the same object,
// but a material tween has two different ones.
Record& NewRecord(Kind kind, float duration, const Component& owner, const void* target, int dims,
                  Tween& out) {
    Pool& pool = Pool::Get();
    const std::uint32_t i = pool.Create(kind, duration);
    // Set through the pool, not by writing r.target: the pool keeps a second list of targets
    // beside its active list, and kills by target search that one.
    pool.SetTarget(i, target);
    Record& r = pool.At(i);
    // How many leading floats of a V4 count: 1 for a single axis or an alpha, 3 for a vector, 4
    // for a colour. Record::Put writes exactly this many when it has a field.
    r.dims = static_cast<std::uint8_t>(dims);
    // The link needs a pointer to a non-const object, so the const is cast away; nothing is
    // written to the owner here.
    r.link = Ref<Object>(const_cast<Component*>(&owner));
    r.hasLink = true;
    // The handle carries the record's present generation, so it no longer matches once the record
    // is freed and handed out again on a later one.
    out = detail::TweenAccess::Make(i, r.gen);
    return r;
}

// The common path for tweens that run to an end value. `get` and `set` are only stored here, and
// the start value is read once the delay is past, so changes made to the target before then count.
// When `out` is given it must point at `dims` floats in a row, the very ones `set` would write,
// because Put then writes them and does not call `set`.
template <class Get, class Set>
Tween TargetValue(const Component& owner, const void* target, int dims, V4 to, float duration,
                  Get get, Set set, bool snapping = false, float* out = nullptr) {
    Tween t;
    Record& r = NewRecord(Kind::Value, duration, owner, target, dims, t);
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = to;
    r.snapping = snapping;
    r.out = out; // the same field set writes, written without the call
    return t;
}

// Transform channels.
auto GetLocalPos(Transform* t) {
    // The accessors capture the transform's pointer by value, so they outlive the call that makes
    // them. They do not keep the transform alive; the tween's link to its owner covers that.
    return [t] { return ToV4(t->localPosition); };
}
auto SetLocalPos(Transform* t) {
    return [t](const V4& v) { t->localPosition = ToV3(v); };
}
auto GetPos(Transform* t) {
    // World position is reached through calls, not a plain field, so tweens using this pair pass
    // no `out` and each step goes through the setter.
    return [t] { return ToV4(t->position()); };
}
auto SetPos(Transform* t) {
    return [t](const V4& v) { t->SetPosition(ToV3(v)); };
}
auto GetLocalEuler(Transform* t) {
    return [t] { return ToV4(t->localEulerAngles); };
}
auto SetLocalEuler(Transform* t) {
    return [t](const V4& v) { t->localEulerAngles = ToV3(v); };
}
auto GetEuler(Transform* t) {
    // World angles, likewise reached through calls; the local pair above reads and writes a field.
    return [t] { return ToV4(t->eulerAngles()); };
}
auto SetEuler(Transform* t) {
    return [t](const V4& v) { t->SetEulerAngles(ToV3(v)); };
}
auto GetScale(Transform* t) {
    return [t] { return ToV4(t->localScale); };
}
auto SetScale(Transform* t) {
    return [t](const V4& v) { t->localScale = ToV3(v); };
}

// Tweens one component of a position, with Axis 0, 1 or 2 for x, y or z. The value sits in v[0]
// whichever axis it is, hence one dimension and an end of V4(to).
template <int Axis>
Tween MoveAxis(Transform& t, float to, float duration, bool snapping, bool world) {
    Transform* p = &t;
    if (world)
        return TargetValue(
            t, &t, 1, V4(to), duration, [p] { return V4(p->position()[Axis]); },
            [p](const V4& v) {
                // The whole position is read afresh at each step and only one component replaced:
                // with Axis 1, (1, 2, 3) and a value of 5 give (1, 5, 3). Tweens on the other axes
                // can therefore run at the same time without undoing each other.
                Vector3 q = p->position();
                q[Axis] = v[0];
                p->SetPosition(q);
            },
            snapping);
    // A local component is a float of its own, so its address serves as the field, and the other
    // two axes are not touched.
    return TargetValue(
        t, &t, 1, V4(to), duration, [p] { return V4(p->localPosition[Axis]); },
        [p](const V4& v) { p->localPosition[Axis] = v[0]; }, snapping, &p->localPosition[Axis]);
}

// The scale counterpart of a local MoveAxis: one float written in place, leaving the other axes to
// other tweens.
template <int Axis> Tween ScaleAxis(Transform& t, float to, float duration) {
    Transform* p = &t;
    return TargetValue(
        t, &t, 1, V4(to), duration, [p] { return V4(p->localScale[Axis]); },
        [p](const V4& v) { p->localScale[Axis] = v[0]; }, false, &p->localScale[Axis]);
}

// Leaves `end` alone, as a punch is described by its strength, vibrato and elasticity and not by a
// destination. No field is given either, so Put uses the setter.
template <class Get, class Set>
Tween Punch(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity,
            bool snapping, Get get, Set set) {
    Tween out;
    Record& r = NewRecord(Kind::Punch, duration, t, &t, 3, out);
    r.get = std::move(get);
    r.set = std::move(set);
    r.strength = ToV4(punch);
    r.vibrato = vibrato;
    r.elasticity = elasticity;
    r.snapping = snapping;
    return out;
}

// Takes any component as owner and target, while the accessors decide what moves. That is how a
// camera's shake can belong to the camera and still move its transform.
template <class Get, class Set>
Tween Shake(const Component& t, float duration, Vector3 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut, Get get, Set set) {
    Tween out;
    Record& r = NewRecord(Kind::Shake, duration, t, &t, 3, out);
    r.get = std::move(get);
    r.set = std::move(set);
    r.strength = ToV4(strength);
    // At least one: a vibrato of 0 or -3 is stored as 1.
    r.vibrato = vibrato < 1 ? 1 : vibrato;
    r.randomness = randomness;
    r.fadeOut = fadeOut;
    r.snapping = snapping;
    // Set outright, since an ease left Unset would be replaced by the default one.
    r.ease = Ease::Linear;
    return out;
}

// Here `end` holds the amount to move by, where a value tween's holds the destination; the kind
// Blend is what tells the two apart.
template <class Get, class Set>
Tween Blend(Transform& t, Vector3 by, float duration, Get get, Set set) {
    Tween out;
    Record& r = NewRecord(Kind::Blend, duration, t, &t, 3, out);
    r.get = std::move(get);
    r.set = std::move(set);
    r.end = ToV4(by);
    return out;
}

// Builds both world and local paths. Only the waypoints and settings are stored here; the start
// point is not among them and goes into the record's separate list of points.
Tween MakePath(Transform& t, std::span<const Vector3> waypoints, float duration, PathType type,
               PathMode mode, int resolution, bool local) {
    Tween out;
    Record& r = NewRecord(Kind::Path, duration, t, &t, 3, out);
    Transform* p = &t;
    // The position and rotation setters must be of the same space, because SetLookAt turns the
    // transform through setRotation while it moves along the path.
    if (local) {
        r.get = GetLocalPos(p);
        r.set = SetLocalPos(p);
        r.setRotation = SetLocalEuler(p);
    } else {
        r.get = GetPos(p);
        r.set = SetPos(p);
        r.setRotation = SetEuler(p);
    }
    // Lists keep their storage when a record is renewed, so this one is emptied before filling and
    // can use that room again.
    r.waypoints.clear();
    // Copied one by one, as the span only views the caller's array, which may be gone by the time
    // the tween runs.
    for (const Vector3& w : waypoints)
        r.waypoints.push_back(ToV4(w));
    r.pathType = type;
    r.pathMode = mode;
    // At least one, so 0 or a negative resolution is stored as 1.
    r.resolution = resolution < 1 ? 1 : resolution;
    return out;
}

} // namespace

namespace Tweens {

// World position has no field to write, so each step calls SetPosition, unlike LocalMove.
Tween Move(Transform& t, Vector3 to, float duration, bool snapping) {
    return TargetValue(t, &t, 3, ToV4(to), duration, GetPos(&t), SetPos(&t), snapping);
}
// The last argument picks the space: true for world here and in MoveY and MoveZ, false in the
// LocalMove versions.
Tween MoveX(Transform& t, float to, float d, bool s) {
    return MoveAxis<0>(t, to, d, s, true);
}
Tween MoveY(Transform& t, float to, float d, bool s) {
    return MoveAxis<1>(t, to, d, s, true);
}
Tween MoveZ(Transform& t, float to, float d, bool s) {
    return MoveAxis<2>(t, to, d, s, true);
}
// Passing the address of x with three dimensions relies on x, y and z lying next to each other as
// floats: Put writes o[2], o[1] and o[0] from there.
Tween LocalMove(Transform& t, Vector3 to, float duration, bool snapping) {
    return TargetValue(t, &t, 3, ToV4(to), duration, GetLocalPos(&t), SetLocalPos(&t), snapping,
                       &t.localPosition.x);
}
Tween LocalMoveX(Transform& t, float to, float d, bool s) {
    return MoveAxis<0>(t, to, d, s, false);
}
Tween LocalMoveY(Transform& t, float to, float d, bool s) {
    return MoveAxis<1>(t, to, d, s, false);
}
Tween LocalMoveZ(Transform& t, float to, float d, bool s) {
    return MoveAxis<2>(t, to, d, s, false);
}
Tween Scale(Transform& t, Vector3 to, float duration) {
    return TargetValue(t, &t, 3, ToV4(to), duration, GetScale(&t), SetScale(&t), false,
                       &t.localScale.x);
}
// The same end value for all three axes, each starting from its own scale: from (1, 2, 4) to 2, x
// grows, y stays and z shrinks.
Tween Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}
Tween ScaleX(Transform& t, float to, float d) {
    return ScaleAxis<0>(t, to, d);
}
Tween ScaleY(Transform& t, float to, float d) {
    return ScaleAxis<1>(t, to, d);
}
Tween ScaleZ(Transform& t, float to, float d) {
    return ScaleAxis<2>(t, to, d);
}

// TargetValue returns only a handle, so the record is found again to set the rotation mode, with a
// check for null because Find gives only live records. With Fast the angles turn the shortest way:
// from 350 to 10 is a turn of 20 degrees.
Tween Rotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    Tween out = TargetValue(t, &t, 3, ToV4(to), duration, GetEuler(&t), SetEuler(&t));
    if (Record* r = Pool::Get().Find(out.index(), out.generation()))
        r->fastRotation = mode == RotateMode::Fast;
    return out;
}
// As Rotate, but on the local angles, which are a plain field and so can be written without the
// setter.
Tween LocalRotate(Transform& t, Vector3 to, float duration, RotateMode mode) {
    Tween out = TargetValue(t, &t, 3, ToV4(to), duration, GetLocalEuler(&t), SetLocalEuler(&t),
                            false, &t.localEulerAngles.x);
    if (Record* r = Pool::Get().Find(out.index(), out.generation()))
        r->fastRotation = mode == RotateMode::Fast;
    return out;
}

// The blendable builders differ only in the pair of accessors they pass. `by` is in the space of
// that pair: world here, local in the next one.
Tween BlendableMoveBy(Transform& t, Vector3 by, float duration) {
    return Blend(t, by, duration, GetPos(&t), SetPos(&t));
}
Tween BlendableLocalMoveBy(Transform& t, Vector3 by, float duration) {
    return Blend(t, by, duration, GetLocalPos(&t), SetLocalPos(&t));
}
Tween BlendableLocalRotateBy(Transform& t, Vector3 by, float duration) {
    return Blend(t, by, duration, GetLocalEuler(&t), SetLocalEuler(&t));
}
Tween BlendableScaleBy(Transform& t, Vector3 by, float duration) {
    return Blend(t, by, duration, GetScale(&t), SetScale(&t));
}

// Punches work on local values, so a parent that moves meanwhile still carries the transform
// along.
Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity,
                    bool snapping) {
    return Punch(t, punch, duration, vibrato, elasticity, snapping, GetLocalPos(&t),
                 SetLocalPos(&t));
}
// Snapping is fixed at false for angles, and for scale below; only the position version offers it.
Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, punch, duration, vibrato, elasticity, false, GetLocalEuler(&t),
                 SetLocalEuler(&t));
}
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, punch, duration, vibrato, elasticity, false, GetScale(&t), SetScale(&t));
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut, GetLocalPos(&t),
                 SetLocalPos(&t));
}
// One strength for all three axes: 0.5 becomes (0.5, 0.5, 0.5).
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         snapping, fadeOut);
}
// Owner and target are the camera, although its transform is what moves: a kill by target has to
// name the camera, and destroying the camera drops the shake.
Tween ShakePosition(Camera& c, float duration, Vector3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    Transform* t = &c.transform();
    return Shake(c, duration, strength, vibrato, randomness, snapping, fadeOut, GetLocalPos(t),
                 SetLocalPos(t));
}
Tween ShakePosition(Camera& c, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return ShakePosition(c, duration, Vector3(strength, strength, strength), vibrato, randomness,
                         snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, GetLocalEuler(&t),
                 SetLocalEuler(&t));
}
Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, GetScale(&t),
                 SetScale(&t));
}

Tween Path(Transform& t, std::span<const Vector3> waypoints, float duration, PathType type,
           PathMode mode, int resolution) {
    return MakePath(t, waypoints, duration, type, mode, resolution, false);
}
Tween LocalPath(Transform& t, std::span<const Vector3> waypoints, float duration, PathType type,
                PathMode mode, int resolution) {
    return MakePath(t, waypoints, duration, type, mode, resolution, true);
}

// The anchored position is read and set through methods, so there is no field to hand over and
// each step goes through the setter.
Tween AnchorPos(RectTransform& t, Vector2 to, float duration, bool snapping) {
    RectTransform* p = &t;
    return TargetValue(
        t, &t, 2, ToV4(to), duration, [p] { return ToV4(p->anchoredPosition()); },
        [p](const V4& v) { p->SetAnchoredPosition(detail::ToV2(v)); }, snapping);
}
Tween AnchorPosX(RectTransform& t, float to, float duration, bool snapping) {
    RectTransform* p = &t;
    return TargetValue(
        t, &t, 1, V4(to), duration, [p] { return V4(p->anchoredPosition().x); },
        [p](const V4& v) {
            // Read again at each step so that y keeps whatever value it has by then; AnchorPosX
            // and AnchorPosY can run together on one rectangle.
            Vector2 a = p->anchoredPosition();
            a.x = v[0];
            p->SetAnchoredPosition(a);
        },
        snapping);
}
Tween AnchorPosY(RectTransform& t, float to, float duration, bool snapping) {
    RectTransform* p = &t;
    return TargetValue(
        t, &t, 1, V4(to), duration, [p] { return V4(p->anchoredPosition().y); },
        [p](const V4& v) {
            Vector2 a = p->anchoredPosition();
            a.y = v[0];
            p->SetAnchoredPosition(a);
        },
        snapping);
}
Tween SizeDelta(RectTransform& t, Vector2 to, float duration, bool snapping) {
    RectTransform* p = &t;
    return TargetValue(
        t, &t, 2, ToV4(to), duration, [p] { return ToV4(p->sizeDelta); },
        [p](const V4& v) { p->sizeDelta = detail::ToV2(v); }, snapping);
}

Tween Fade(CanvasGroup& g, float to, float duration) {
    CanvasGroup* p = &g;
    return TargetValue(
        g, &g, 1, V4(to), duration, [p] { return V4(p->alpha); },
        [p](const V4& v) { p->alpha = v[0]; }, false, &p->alpha);
}
// Only the alpha float is written, so red, green and blue stay free for other code to change. A
// Color tween on the same graphic writes alpha too, and then the one stepped last in a frame
// decides it.
Tween Fade(Graphic& g, float to, float duration) {
    Graphic* p = &g;
    return TargetValue(
        g, &g, 1, V4(to), duration, [p] { return V4(p->color.a); },
        [p](const V4& v) { p->color.a = v[0]; }, false, &p->color.a);
}
Tween Fade(SpriteRenderer& r, float to, float duration) {
    SpriteRenderer* p = &r;
    return TargetValue(
        r, &r, 1, V4(to), duration, [p] { return V4(p->color.a); },
        [p](const V4& v) { p->color.a = v[0]; }, false, &p->color.a);
}
Tween Fade(TextMesh& t, float to, float duration) {
    TextMesh* p = &t;
    return TargetValue(
        t, &t, 1, V4(to), duration, [p] { return V4(p->color.a); },
        [p](const V4& v) { p->color.a = v[0]; }, false, &p->color.a);
}
// The skeleton is asked for at each step and no address inside it is kept, so no field is passed
// and the setter does the writing.
Tween Fade(SkeletonAnimation& s, float to, float duration) {
    SkeletonAnimation* p = &s;
    return TargetValue(
        s, &s, 1, V4(to), duration, [p] { return V4(p->skeleton().color.a); },
        [p](const V4& v) { p->skeleton().color.a = v[0]; });
}
// A colour is written as four floats from its r on, as its setter would write them.
static_assert(sizeof(engine::Color) == 4 * sizeof(float) && offsetof(engine::Color, r) == 0 &&
              offsetof(engine::Color, a) == 3 * sizeof(float));
// All four floats are written from r on, alpha included, so the end colour's alpha replaces the
// graphic's own; pass its present alpha in `to` to keep it.
Tween Color(Graphic& g, engine::Color to, float duration) {
    Graphic* p = &g;
    return TargetValue(
        g, &g, 4, ToV4(to), duration, [p] { return ToV4(p->color); },
        [p](const V4& v) { p->color = detail::ToColor(v); }, false, &p->color.r);
}
Tween Color(SpriteRenderer& r, engine::Color to, float duration) {
    SpriteRenderer* p = &r;
    return TargetValue(
        r, &r, 4, ToV4(to), duration, [p] { return ToV4(p->color); },
        [p](const V4& v) { p->color = detail::ToColor(v); }, false, &p->color.r);
}
Tween Color(TextMesh& t, engine::Color to, float duration) {
    TextMesh* p = &t;
    return TargetValue(
        t, &t, 4, ToV4(to), duration, [p] { return ToV4(p->color); },
        [p](const V4& v) { p->color = detail::ToColor(v); }, false, &p->color.r);
}
Tween Color(SkeletonAnimation& s, engine::Color to, float duration) {
    SkeletonAnimation* p = &s;
    return TargetValue(
        s, &s, 4, ToV4(to), duration, [p] { return ToV4(p->skeleton().color); },
        [p](const V4& v) { p->skeleton().color = detail::ToColor(v); });
}
// Reads the field but writes through SetFillAmount, so no field is passed: a direct write would go
// round that method.
Tween FillAmount(Image& i, float to, float duration) {
    Image* p = &i;
    return TargetValue(
        i, &i, 1, V4(to), duration, [p] { return V4(p->fillAmount); },
        [p](const V4& v) { p->SetFillAmount(v[0]); });
}

// Material property names are few and live on: each is kept once, so the tweens' callbacks hold
// a pointer to it and fit in their own storage instead of taking a heap copy of the name.
namespace {
// Returns a pointer that stays good for the rest of the run: a set's elements do not move when
// others are added, and nothing is erased from this one. Equal names give the same pointer.
const std::string* PropertyName(std::string_view property) {
    // The transparent comparison lets find take the string_view as it is, so a string is built
    // only the first time a name is seen.
    static std::set<std::string, std::less<>> names;
    auto it = names.find(property);
    if (it == names.end()) it = names.emplace(property).first;
    return &*it;
}
} // namespace

// The material is the target and the component is the link, so a kill by target names the
// material, while the tween's life follows the component. The material is held by plain pointer
// and must stay alive as long as the tween can still step.
Tween MaterialFloat(Material& m, const Component& owner, std::string_view property, float to,
                    float duration) {
    Material* p = &m;
    const std::string* name = PropertyName(property);
    return TargetValue(
        owner, &m, 1, V4(to), duration, [p, name] { return V4(p->GetFloat(*name)); },
        [p, name](const V4& v) { p->SetFloat(*name, v[0]); });
}
// The colour passes through the material's own calls at each step, all four channels at once.
Tween MaterialColor(Material& m, const Component& owner, std::string_view property,
                    engine::Color to, float duration) {
    Material* p = &m;
    const std::string* name = PropertyName(property);
    return TargetValue(
        owner, &m, 4, ToV4(to), duration, [p, name] { return ToV4(p->GetColor(*name)); },
        [p, name](const V4& v) { p->SetColor(*name, detail::ToColor(v)); });
}
// The material is looked up once, when the tween is made, and the renderer becomes the owner; the
// tween keeps to that material's address from then on.
Tween MaterialFloat(Renderer& r, std::string_view property, float to, float duration) {
    return MaterialFloat(r.material(), r, property, to, duration);
}
Tween MaterialFloat(Graphic& g, std::string_view property, float to, float duration) {
    return MaterialFloat(g.material, g, property, to, duration);
}

} // namespace Tweens
} // namespace engine
