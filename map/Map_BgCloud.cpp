/*
 * Swaps a map panel's sprites for those of the chapter's skin and tints its graphics toward a
 * style colour. Awake records the graphics with their colours and Start applies the skin. Each
 * tint is mixed from the recorded colours, so repeated calls do not pile up. MapStyle_Fade works
 * apart from this and sets the alpha of a background and a curtain from the scroll position.
 */
#include "map/Map_BgCloud.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "map/MapsManager.h"
#include "map/Skin_Config.h"

void Map_BgCloud::Awake() {
    _trans = &transform();
    _gameObject = &gameObject();
    collect();
    if (engine::Image* bg = _bg.get()) bg->alphaHitTestMinimumThreshold = 0.1f;
}

void Map_BgCloud::Start() {
    UpdatePanelSkin();
}

// Fills two parallel lists, inactive children included: entry i of one belongs to entry i of the
// other. Running it on a tinted panel would record the tint as the original colour.
void Map_BgCloud::collect() {
    collected_ = true;
    _guiComps.clear();
    _guiCompOriColors.clear();
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true)) {
        _guiComps.emplace_back(g);
        _guiCompOriColors.push_back(g->color);
    }
}

void Map_BgCloud::ReskinImages(engine::GameObject& root, bool nativeSize) {
    Skin_Config* config = Skin_Config::Inst();
    if (!config) return;
    // The map kinds repeat every three chapters: map 7 gives kind 1.
    const auto kind = static_cast<MapType>(M_GameData::GameMapID() % 3);
    const std::string key =
        M_GameData::GetMapSkinInfoKey(kind, M_GameData::GetMapWearSkinType(kind));
    const std::string fallback = M_GameData::GetMapSkinInfoKey(kind, MapSkinType::Default);
    auto it = config->MapSkinsInfoDic.find(key);
    auto def = config->MapSkinsInfoDic.find(fallback);
    if (it == config->MapSkinsInfoDic.end() || def == config->MapSkinsInfoDic.end()) {
        engine::Debug::LogError("map skin: no skin '" + key + "' in the catalogue");
        return;
    }
    for (engine::Image* img : root.GetComponentsInChildren<engine::Image>(false)) {
        // The worn skin is asked first, then the default one. An image known to neither keeps its
        // sprite and size.
        engine::SpriteRef s = it->second.GetGroupSprite(img->sprite);
        if (!s) s = def->second.GetGroupSprite(img->sprite);
        if (!s) continue;
        img->sprite = s;
        if (nativeSize) img->SetNativeSize();
    }
}

void Map_BgCloud::UpdatePanelSkin() {
    ReskinImages(gameObject(), true);
}

engine::Color Map_BgCloud::rCurColor() const {
    const engine::Graphic* g = _guiComps.empty() ? nullptr : _guiComps.front().get();
    return g ? g->color : engine::Color::white();
}

void Map_BgCloud::fadeColorByDis(float f) {
    if (!collected_) collect();
    f = std::clamp(f, 0.0f, 1.0f);
    const engine::Graphic* first = _guiComps.empty() ? nullptr : _guiComps.front().get();
    if (first && first->color.a == f) return;
    const engine::Color c = _mapStyle._cloudFadeColor;
    // Linear mix: with f = 0.25, an original red of 1 and a style red of 0.8 give 0.75 + 0.2 =
    // 0.95.
    auto mix = [f, c](engine::Color o) {
        return engine::Color{o.r * (1 - f) + c.r * f, o.g * (1 - f) + c.g * f,
                             o.b * (1 - f) + c.b * f, o.a * (1 - f) + c.a * f};
    };
    for (std::size_t i = 0; i < _guiComps.size(); ++i)
        if (engine::Graphic* g = _guiComps[i].get(); g && g->gameObject().tag != "NoFade")
            g->color = mix(_guiCompOriColors[i]);
    for (auto& r : _renderList)
        if (engine::MeshRenderer* mr = r.get())
            mr->material().SetColor("_cColor", mix(engine::Color::white()));
}

MapStyle_Fade::MapStyle_Fade(engine::Graphic* bg, engine::Graphic* curtain, float from, float to)
    : _bg(bg), _curtain(curtain), _from(from), _to(to) {
    // Each fade takes half the change distance: for a range of 0 to 100 and a distance of 20, the
    // fade-in ends at 10 and the fade-out starts at 90.
    const float d = MapsManager::rChangeDis();
    _fadeInEnd = _from + d / 2;
    _fadeOutStart = _to - d / 2;
}

void MapStyle_Fade::update(float y) {
    // The upper end is excluded, so of two adjoining ranges only one acts at the border. Outside
    // the range the last colours stay.
    if (y < _from || y >= _to) return;
    const float d = MapsManager::rChangeDis();
    float bgA = 1, curA = 1;
    if (y < _fadeInEnd) {
        // The curtain is moved after the background, so it ends up as the last sibling, in front.
        if (engine::Graphic* b = _bg.get()) b->transform().SetAsLastSibling();
        if (engine::Graphic* c = _curtain.get()) c->transform().SetAsLastSibling();
        bgA = curA = (y - _from) / (d * 0.5f);
    } else if (y > _fadeOutStart) {
        // Only the curtain fades out; the background stays at full alpha.
        curA = 1 - (y - _fadeOutStart) / (d * 0.5f);
    }
    if (engine::Graphic* b = _bg.get())
        b->color = engine::Color{_rColor.r, _rColor.g, _rColor.b, bgA};
    if (engine::Graphic* c = _curtain.get())
        c->color = engine::Color{_rColor1.r, _rColor1.g, _rColor1.b, curA};
}
