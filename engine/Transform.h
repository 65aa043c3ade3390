#pragma once
// Placement and hierarchy of a GameObject.
//
// Local values are plain fields (localPosition, localEulerAngles in degrees, localScale); world
// values are computed through the parents on request. z of a position is the draw depth.
// Euler angles compose in the order z, then x, then y. localEulerAngles keeps what was set
// (720 stays 720), so rotations beyond 360 degrees tween naturally; eulerAngles (world) is
// always in [0, 360).
//
// RectTransform adds the layout rectangle of interface objects. anchoredPosition is derived
// from localPosition and the parent's rectangle when it is read or written: the pivot's offset
// from the anchor reference point (anchors blended by the pivot).

#include <span>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();

    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr: to the scene's roots) as the last child. With worldPositionStays the
    /// world position, rotation and scale are kept. Refused with an error for a parent inside
    /// this object's own hierarchy.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, or nullptr (with an error) when out of range.
    Transform* GetChild(int index) const;
    std::span<Transform* const> children() const { return children_; }
    /// A descendant by name path ("Scaler/Head"), direct children per step, inactive ones too.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& world);
    /// World scale (exact without rotation; approximate under rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 right() const { return TransformDirection(Vector3::right()); }
    Vector3 up() const { return TransformDirection(Vector3::up()); }
    Vector3 forward() const { return TransformDirection(Vector3::forward()); }

    /// Moves by `delta` in local axes (or world axes with relativeToWorld).
    void Translate(const Vector3& delta, bool relativeToWorld = false);
    /// Adds to the local Euler angles.
    void Rotate(const Vector3& eulerDelta) { localEulerAngles += eulerDelta; }

    virtual bool isRect() const { return false; }

private:
    friend class GameObject;
    friend struct detail::CoreAccess;
    Transform* parent_ = nullptr;
    detail::PoolVector<Transform*> children_;
};

class RectTransform final : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};

    bool isRect() const override { return true; }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    /// The rectangle in local space, relative to the pivot.
    Rect rect() const;
    /// Anchors this side to one parent edge, `inset` away from it, `size` wide along the axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
};

} // namespace engine
