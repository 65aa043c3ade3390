// Transform hierarchy and placement; RectTransform layout.
#include "engine/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Debug.h"
#include "engine/detail/Core.h"

namespace engine {

using detail::CoreAccess;

namespace {

// Rotations are composed as quaternions internally; the public face is Euler angles.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    // The axis must have unit length, or the result is no pure rotation. A quaternion holds half
    // the angle: 90 degrees about z gives w = z = 0.707.
    static Quat AxisAngle(float ax, float ay, float az, float degrees) {
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {std::cos(h), ax * s, ay * s, az * s};
    }
    // Most objects are not turned: +0 angles give exactly the identity, without the sines.
    static bool Unturned(const Vector3& e) {
        // Comparing bits rather than values sends -0 through the full product, so only +0 takes
        // the shortcut.
        return std::bit_cast<std::uint32_t>(e.x) == 0 && std::bit_cast<std::uint32_t>(e.y) == 0 &&
               std::bit_cast<std::uint32_t>(e.z) == 0;
    }
    // Applied z first, then x, then y.
    static Quat Euler(const Vector3& e) {
        if (Unturned(e)) return Quat{};
        // The rightmost factor acts on a vector first, so swapping these factors would change the
        // order of the turns.
        return AxisAngle(0, 1, 0, e.y) * AxisAngle(1, 0, 0, e.x) * AxisAngle(0, 0, 1, e.z);
    }
    Quat operator*(const Quat& q) const {
        return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
    }
    // The conjugate is the inverse only at unit length, which holds because the values come from
    // Euler and products of its results.
    Quat Inverse() const { return {w, -x, -y, -z}; }
    Vector3 Rotate(const Vector3& v) const {
        // v + 2 * cross(q.xyz, cross(q.xyz, v) + w * v)
        Vector3 u{x, y, z};
        // Doubling here folds the formula into two cross products. For (1, 0, 0) turned 90 degrees
        // about z, t is (0, 1.414, 0), t * w gives (0, 1, 0) and the last cross (-1, 0, 0), which
        // sum to (0, 1, 0).
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Finds angles that Euler turns back into the same rotation, not necessarily the ones it was
    // built from: asin keeps x within 90 degrees of zero, so (100, 0, 0) comes back as (80, 180,
    // 180).
    Vector3 ToEuler() const {
        // Rotation matrix entries of R = Ry * Rx * Rz.
        float m02 = 2 * (x * z + w * y);
        float m10 = 2 * (x * y + w * z);
        float m11 = 1 - 2 * (x * x + z * z);
        float m12 = 2 * (y * z - w * x);
        float m22 = 1 - 2 * (x * x + y * y);
        float m00 = 1 - 2 * (y * y + z * z);
        float m20 = 2 * (x * z - w * y);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
        float ex = std::asin(sx);
        float ey, ez;
        if (std::fabs(sx) < 0.9999f) {
            // Both arguments carry the same factor cos x, which is positive here and cancels out
            // in atan2.
            ey = std::atan2(m02, m22);
            ez = std::atan2(m10, m11);
        } else { // gimbal lock: put the whole turn on y
            // Near x = 90 or -90 the entries used above shrink towards zero, while these two still
            // hold the combined turn of y and z. For example (90, 30, 10) becomes (90, 20, 0).
            ey = std::atan2(-m20, m00);
            ez = 0;
        }
        auto norm = [](float rad) {
            float d = rad * Mathf::Rad2Deg;
            d = std::fmod(d, 360.0f);
            // fmod keeps the sign, so -30 arrives here as -30 and becomes 330.
            if (d < 0) d += 360.0f;
            // A tiny negative angle plus 360 can round to 360 itself; this keeps the result below
            // 360.
            if (d >= 359.9999f) d = 0;
            return d;
        };
        return {norm(ex), norm(ey), norm(ez)};
    }
};

// Whether Rotate by the identity (or its inverse) gives v back bit for bit, so that an unturned
// transform can skip it: the formula adds products of zero (+0 or -0) to each component,
// which leaves every finite value as it is except -0 (-0 + +0 is +0), and turns an infinity
// into NaN.
// Read from the bits: the check runs for every parent of every point.
inline bool KeptByIdentityTurn(const Vector3& v) {
    auto kept = [](float f) {
        const auto bits = std::bit_cast<std::uint32_t>(f);
        const bool finite = (bits & 0x7f800000u) != 0x7f800000u;
        return finite && bits != 0x80000000u; // 0x80000000 is -0
    };
    return kept(v.x) && kept(v.y) && kept(v.z);
}

// Climbs to the root, multiplying each parent on the left so that its turn applies after those
// below it. Scales play no part.
Quat WorldRotation(const Transform& t) {
    Quat q = Quat::Euler(t.localEulerAngles);
    for (const Transform* p = t.parent(); p; p = p->parent())
        q = Quat::Euler(p->localEulerAngles) * q;
    return q;
}

// Divides per component, giving 0 where the divisor is 0 instead of an infinity or NaN. A
// coordinate lost to a zero scale therefore comes back as 0.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float n, float m) { return m != 0.0f ? n / m : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

} // namespace

Transform::~Transform() = default;

// All refusals come before the first change, so a refused call leaves the hierarchy and the local
// values as they were.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& go = gameObject();
    if (!alive() || CoreAccess::IsDestroying(go)) return;
    if (parent == parent_) return;
    // IsChildOf climbs from the new parent. Accepting a descendant would close a loop in the
    // parent chain, and walks such as root() would never end.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Debug::LogError("Transform::SetParent: '" + parent->gameObject().name +
                        "' is inside the hierarchy of '" + go.name + "'");
        return;
    }
    if (parent && CoreAccess::IsDestroying(parent->gameObject())) {
        Debug::LogError("Transform::SetParent: '" + parent->gameObject().name +
                        "' is being destroyed");
        return;
    }
    // The world values depend on the parent chain, so they must be read before the object is
    // detached.
    Vector3 worldPos = position();
    Quat worldRot = WorldRotation(*this);
    Vector3 worldScale = lossyScale();

    // Without a parent the object becomes a root of the scene it is already in.
    detail::SceneData* scene =
        parent ? CoreAccess::SceneOf(parent->gameObject()) : CoreAccess::SceneOf(go);
    CoreAccess::DetachFromParent(*this);
    CoreAccess::MoveToScene(go, *scene);
    CoreAccess::AttachTo(*this, parent, *scene, -1);

    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        Quat parentRot = parent ? WorldRotation(*parent) : Quat{};
        // World rotation is parent times local, so the local one is the parent's inverse times
        // world. The angles come out of ToEuler, so a stored 720 does not survive this path.
        localEulerAngles = (parentRot.Inverse() * worldRot).ToEuler();
        localScale = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    CoreAccess::Refresh(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// The walk starts at this object, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform::GetChild: index " + std::to_string(index) +
                        " is out of range on '" + gameObject().name + "' (" +
                        std::to_string(childCount()) + " children)");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// An empty path returns this transform, and empty segments, as in "A//B", are skipped. Each step
// takes the first child of that name without backtracking: if only the second of two children
// named A has a B, "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : t->children_) {
            if (c->gameObject().name == seg) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

namespace {
// Returns the list itself, not a copy, so edits reorder the siblings. The caller passes the
// parent's list because children_ is private to Transform.
detail::PoolVector<Transform*>& Siblings(Transform& t,
                                         detail::PoolVector<Transform*>* parentChildren) {
    if (parentChildren) return *parentChildren;
    return CoreAccess::SceneOf(t.gameObject())->roots;
}
} // namespace

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->parent_ ? parent_->children_
                                                       : CoreAccess::SceneOf(gameObject())->roots;
    auto it = std::find(list.begin(), list.end(), this);
    // An object missing from the list also reports 0, the same as the first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings(*this, parent_ ? &parent_->children_ : nullptr);
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after the removal: in A, B, C, moving A to 2 leaves B, C and
    // inserts at the end, giving B, C, A.
    index = Mathf::Clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Any index beyond the list is clamped to its end.
    SetSiblingIndex(1 << 30);
}

// Both are asked for every frame (the top bar's goal positions, say), mostly through unturned
// parents: those skip the rotation where it would change nothing (KeptByIdentityTurn).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        // Scale, then turn, then shift, once per level from this transform up to the root. With
        // scale 2, 90 degrees about z and position (5, 0, 0), the point (1, 0, 0) ends at (5, 2,
        // 0).
        p = Vector3::Scale(t->localScale, p);
        if (!Quat::Unturned(t->localEulerAngles) || !KeptByIdentityTurn(p))
            p = Quat::Euler(t->localEulerAngles).Rotate(p);
        p = p + t->localPosition;
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion undoes the outermost transform first. Each level then reverses
    // TransformPoint's steps: shift, turn, scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = p - localPosition;
    if (!Quat::Unturned(localEulerAngles) || !KeptByIdentityTurn(unrotated))
        unrotated = Quat::Euler(localEulerAngles).Inverse().Rotate(unrotated);
    return SafeDivide(unrotated, localScale);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    // Only rotation applies, so the direction keeps its length whatever the scales.
    return WorldRotation(*this).Rotate(local);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return WorldRotation(*this).Inverse().Rotate(world);
}

Vector3 Transform::position() const {
    // localPosition is measured in the parent's space, so this object's own rotation and scale
    // must not enter.
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::eulerAngles() const {
    return WorldRotation(*this).ToEuler();
}

void Transform::SetEulerAngles(const Vector3& world) {
    Quat parentRot = parent_ ? WorldRotation(*parent_) : Quat{};
    // Without a parent the angles are stored as given; under one they pass through ToEuler and
    // land in [0, 360).
    localEulerAngles = parent_ ? (parentRot.Inverse() * Quat::Euler(world)).ToEuler() : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale);
    return s;
}

void Transform::Translate(const Vector3& delta, bool relativeToWorld) {
    if (relativeToWorld) {
        SetPosition(position() + delta);
    } else {
        // The delta is turned but not scaled, so its length counts in world units.
        SetPosition(position() + TransformDirection(delta));
    }
}

// ---- RectTransform -------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    const Transform* p = parent();
    // rect() asks for its own parent's rectangle in turn, so a layout is worked out afresh up the
    // chain until a parent is not a RectTransform.
    if (p && p->isRect()) return static_cast<const RectTransform*>(p)->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // With anchors 0 to 1 and pivot 0.25, the blend is 0.25; in a parent from x = -200 with width
    // 400 the reference lies at -100.
    Vector2 a{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
              Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector2 ref = AnchorReference();
    return {localPosition.x - ref.x, localPosition.y - ref.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    Vector2 ref = AnchorReference();
    localPosition.x = ref.x + p.x;
    localPosition.y = ref.y + p.y;
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // sizeDelta is added to the span between the anchors: anchors 0 to 1 in a parent 400 wide with
    // sizeDelta -20 give 380. With both anchors equal it is the size itself.
    float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    // Read before the anchors change, so the other axis gets its old value back below.
    Vector2 anchored = anchoredPosition();
    anchorMin[axis] = anchor;
    anchorMax[axis] = anchor;
    sizeDelta[axis] = size;
    // The offset runs from the edge to the pivot. With inset 10, size 100 and pivot 0.5 it is 60
    // from the left edge and -60 from the right.
    anchored[axis] = fromEnd ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
    // Must follow the anchor writes, because the reference point is computed from them.
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect pr = ParentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    Vector2 anchored = anchoredPosition();
    // Solves rect()'s size formula for sizeDelta: a size of 300 with anchors 0 to 1 in a parent of
    // 400 needs -100. The pivot stays in place, so the edges move around it.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
    SetAnchoredPosition(anchored);
}

} // namespace engine
