#include "engine/Render.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/detail/MadeOnce.h"

namespace engine {

namespace {

bool SameBits(Vector2 a, Vector2 b) {
    return detail::SameBits(a.x, b.x) && detail::SameBits(a.y, b.y);
}

detail::MadeOnce<Sprite>& Made() {
    static detail::MadeOnce<Sprite> made;
    return made;
}

} // namespace

// A sprite never changes once made, so every request for the same name, size, pivot and pixels
// per unit gets the one made first, for as long as the program runs: every level asks for the
// same pictures again.
SpriteRef Sprite::Create(std::string name, Vector2 size, Vector2 pivot, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1.0f;
    return Made().Get(
        name,
        [&](const Sprite& s) {
            return SameBits(s.size, size) && SameBits(s.pivot, pivot) &&
                   detail::SameBits(s.pixelsPerUnit, pixelsPerUnit);
        },
        [&](Sprite& s, const detail::PoolString& kept) {
            s.name.assign(kept.data(), kept.size());
            s.size = size;
            s.pivot = pivot;
            s.pixelsPerUnit = pixelsPerUnit;
        });
}

bool Material::HasProperty(std::string_view p) const {
    return floats.find(p) != floats.end() || colors.find(p) != colors.end() ||
           offsets.find(p) != offsets.end();
}
namespace {

// A material property's value, or def when the material has none of that name.
template <class Map, class V> V ValueOr(const Map& m, std::string_view p, V def) {
    auto it = m.find(p);
    return it == m.end() ? def : it->second;
}

template <class Map, class V> void Put(Map& m, std::string_view p, V v) {
    auto it = m.find(p);
    if (it != m.end())
        it->second = v;
    else
        m.emplace(std::string(p), v);
}

} // namespace

float Material::GetFloat(std::string_view p) const {
    return ValueOr(floats, p, 0.0f);
}
void Material::SetFloat(std::string_view p, float v) {
    Put(floats, p, v);
}
Color Material::GetColor(std::string_view p) const {
    return ValueOr(colors, p, Color::white());
}
void Material::SetColor(std::string_view p, Color v) {
    Put(colors, p, v);
}
Vector2 Material::GetTextureOffset(std::string_view p) const {
    return ValueOr(offsets, p, Vector2{});
}
void Material::SetTextureOffset(std::string_view p, Vector2 v) {
    Put(offsets, p, v);
}

const Material& Renderer::material() const {
    static const Material kUnchanged; // what a renderer's own material is until it is changed
    return materials_.empty() ? kUnchanged : materials_[0];
}

bool Renderer::isVisible() const {
    return enabled() && gameObject().activeInHierarchy();
}

Bounds SpriteRenderer::bounds() const {
    Bounds b;
    const Transform& t = transform();
    b.center = t.position();
    if (!sprite) return b;
    const Vector3 scale = t.lossyScale();
    const Vector2 size = sprite->worldSize();
    const float w = size.x * std::fabs(scale.x);
    const float h = size.y * std::fabs(scale.y);
    // The pivot sits at the transform's position.
    b.center = b.center + Vector3((0.5f - sprite->pivot.x) * w * (scale.x < 0 ? -1.0f : 1.0f),
                                  (0.5f - sprite->pivot.y) * h * (scale.y < 0 ? -1.0f : 1.0f), 0);
    b.extents = Vector3(w / 2, h / 2, 0);
    return b;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) +
                        " out of range");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

} // namespace engine
