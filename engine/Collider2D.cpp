#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineHooks.h"

namespace engine {
namespace {
// The enabled colliders in enabling order. A disabled one leaves a null in its place (which it
// knows), so that a board's colliders go without a search each; the list closes up before it
// is read and once it holds more holes than colliders. Room from the start for what a level
// enables (95 over all shipped levels), kept over resets.
std::vector<Collider2D*> g_colliders = [] {
    std::vector<Collider2D*> list;
    list.reserve(256);
    return list;
}();
std::size_t g_holes = 0;
} // namespace

void Collider2D::CloseUp() {
    if (g_holes == 0) return;
    std::size_t j = 0;
    for (Collider2D* c : g_colliders) {
        if (!c) continue;
        c->index_ = j;
        g_colliders[j++] = c;
    }
    g_colliders.resize(j);
    g_holes = 0;
}

void Collider2D::OnEnable() {
    detail::InstallEngineHooks();
    if (!registered_) {
        if (g_holes > 16 && g_holes * 2 > g_colliders.size()) CloseUp();
        index_ = g_colliders.size();
        g_colliders.push_back(this);
    }
    registered_ = true;
}
void Collider2D::OnDisable() {
    // (the list may have been emptied by an engine reset since this one registered)
    if (registered_ && index_ < g_colliders.size() && g_colliders[index_] == this) {
        g_colliders[index_] = nullptr;
        ++g_holes;
    }
    registered_ = false;
}
void Collider2D::OnDestroy() {
    OnDisable();
}

const std::vector<Collider2D*>& Collider2D::All() {
    CloseUp();
    return g_colliders;
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    const Vector3 local = transform().InverseTransformPoint(Vector3(world.x, world.y, 0));
    return ContainsLocal(Vector2(local.x, local.y) - offset);
}

bool BoxCollider2D::ContainsLocal(Vector2 p) const {
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}
bool CircleCollider2D::ContainsLocal(Vector2 p) const {
    return p.sqrMagnitude() <= radius * radius;
}
bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : g_colliders) {
        if (!c || !c->alive() || !c->isActiveAndEnabled() || c->gameObject().layer == 2) continue;
        if (!c->OverlapPoint(world)) continue;
        const float z = c->transform().position().z;
        if (!best || z <= bestZ) { // later colliders win ties
            best = c;
            bestZ = z;
        }
    }
    return best;
}

namespace detail {
void ResetColliders() {
    g_colliders.clear();
    g_holes = 0;
}
} // namespace detail

} // namespace engine
