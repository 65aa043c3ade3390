#pragma once
// 2D colliders for pointer hits on scene objects (see Input.h). Shapes are in the object's
// local space (so they scale and move with it); z is ignored.
#include <cstddef>
#include <vector>

#include "engine/Object.h"
#include "engine/Uncopied.h"

namespace engine {

class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Whether a world point lies inside the shape.
    bool OverlapPoint(Vector2 world) const;
    // Every enabled collider, in enabling order.
    static const std::vector<Collider2D*>& All();

protected:
    virtual bool ContainsLocal(Vector2 local) const = 0;

private:
    // Closes up the places that disabled colliders left in the list of enabled ones.
    static void CloseUp();
    detail::Uncopied<bool> registered_;   // a copy registers itself when enabled
    detail::Uncopied<std::size_t> index_; // its place in that list while registered
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    bool ContainsLocal(Vector2 local) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    bool ContainsLocal(Vector2 local) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

protected:
    bool ContainsLocal(Vector2 local) const override;
};

struct Physics2D {
    // The topmost enabled collider holding the world point (smallest z, then the one enabled
    // last), skipping layer 2 ("Ignore Raycast"); null when none.
    static Collider2D* OverlapPoint(Vector2 world);
};

} // namespace engine
