#pragma once
// Drawing components of the scene (not the interface): sprites, meshes, lines, 3D text. They
// hold state only; tests read them and the window draws them.
//
//   Sprite          a named picture with its size in pixels, pivot and pixels per unit
//   Material        named float, colour and texture-offset values ("_Bright")
//   Renderer        enabled, sorting layer and order, its own material
//   SpriteRenderer  sprite, colour, flips, bounds
//   MeshRenderer    a renderer of a mesh (skeletons, text meshes)
//   LineRenderer    a polyline of points
//   TextMesh        3D text: text, colour, character size, font size, anchor
//   MarkSource      a component that has no picture yet but wants to be seen: a named tile
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct Sprite {
    std::string name;
    Vector2 size{100, 100};    // pixels
    Vector2 pivot{0.5f, 0.5f}; // 0..1 of the size
    float pixelsPerUnit = 1.0f;
    // Optional border for sliced images (left, bottom, right, top) in pixels.
    Rect border;

    static std::shared_ptr<const Sprite> Create(std::string name, Vector2 size = {100, 100},
                                                Vector2 pivot = {0.5f, 0.5f},
                                                float pixelsPerUnit = 1.0f);
    Vector2 worldSize() const { return size / (pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f); }
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct Material {
    std::string name;

    bool HasProperty(std::string_view property) const;
    float GetFloat(std::string_view property) const; // 0 when not set
    void SetFloat(std::string_view property, float value);
    Color GetColor(std::string_view property) const; // white when not set
    void SetColor(std::string_view property, Color value);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    // "_Color" (the main colour), for convenience.
    Color color() const { return GetColor("_Color"); }
    void SetColorMain(Color c) { SetColor("_Color", c); }

    // Values by property name. Their nodes come from the engine's per-size pools: a flash or
    // fade sets a property on the fresh material of every new item, and the heap stays out
    // of it.
    template <class V>
    using Properties = std::map<std::string, V, std::less<>,
                                detail::PoolAllocator<std::pair<const std::string, V>>>;
    Properties<float> floats;
    Properties<Color> colors;
    Properties<Vector2> offsets;
};

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

class Renderer : public Component {
public:
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    // Each renderer owns its material (the first of `materials`), made when it is first
    // asked for: most renderers never change theirs.
    Material& material() { return materials()[0]; }
    const Material& material() const;
    void SetMaterial(const Material& m) { materials()[0] = m; }
    detail::PoolVector<Material>& materials() {
        if (materials_.empty()) materials_.emplace_back();
        return materials_;
    }
    bool isVisible() const;

private:
    detail::PoolVector<Material> materials_;
};

class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // World-space box of the sprite (its size / pixels per unit, scaled by the transform).
    Bounds bounds() const;
};

class MeshRenderer : public Renderer {};

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& positions() const { return positions_; }
    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();

private:
    std::vector<Vector3> positions_;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;
    int fontSize = 0;
    std::string font;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

// A named tile the window draws for a thing that has no picture of its own (a board piece
// whose view is still empty, a square whose blocker draws nothing), so the player still sees
// what is there. `label` must outlive the frame (a literal or a long-lived table entry).
struct Mark {
    enum class Style : std::uint8_t {
        None,  // nothing to draw
        Tile,  // a labelled tile over the cell, `inset` of its side in from each edge
        Frame, // an outline and a name band: something shown under a piece that is drawn
    };
    Style style = Style::None;
    const char* label = nullptr;
    float size = 0; // side of the square it covers, world units, centred on the object
    float inset = 0;
    int order = 0; // sorting order among the world's renderers
};

// Implemented by components the window marks when they draw nothing else; the window asks
// each enabled one every frame.
class MarkSource {
public:
    virtual Mark CurrentMark() const = 0;

protected:
    ~MarkSource() = default;
};

} // namespace engine
