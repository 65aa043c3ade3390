#pragma once
// A map panel: the three anchors its level buttons stand on; it re-skins its images to the
// chapter's map skin and can tint itself toward its style colour.

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {
class Graphic;
class Image;
class MeshRenderer;
class Transform;
} // namespace engine

struct MapStyle {
    engine::Color _cloudFadeColor{0.8f, 0.85f, 1, 1};
};

class Map_BgCloud : public engine::Component {
public:
    std::array<engine::Ref<engine::Transform>, 3> btnLevel{};
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::Transform> _trans;
    engine::Ref<engine::GameObject> _gameObject;
    std::vector<engine::Ref<engine::Graphic>> _guiComps;
    std::vector<engine::Color> _guiCompOriColors;
    MapStyle _mapStyle;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderList;
    engine::SpriteRef _newSprite;

    void Awake() override;
    void Start() override;
    void UpdatePanelSkin();
    engine::Color rCurColor() const;
    void fadeColorByDis(float disFactor);

    // Re-skins the images under `root` to the chapter's map skin (with native sizes when
    // asked).
    static void ReskinImages(engine::GameObject& root, bool nativeSize);

private:
    void collect();
    bool collected_ = false;
};

// Fades a style's background and curtain in and out over a scroll range.
class MapStyle_Fade {
public:
    MapStyle_Fade(engine::Graphic* bg, engine::Graphic* curtain, float from, float to);
    bool isActive(float scrollY) const { return _from <= scrollY && scrollY < _to; }
    void update(float scrollY);
    float rBorder() const { return _fadeOutStart; }
    engine::Graphic* rBg() const { return _bg.get(); }
    engine::Graphic* rCurtain() const { return _curtain.get(); }

private:
    engine::Ref<engine::Graphic> _bg, _curtain;
    float _from, _to, _fadeInEnd, _fadeOutStart;
    engine::Color _rColor = engine::Color::white(), _rColor1 = engine::Color::white();
};
