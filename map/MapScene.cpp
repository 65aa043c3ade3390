#include "map/MapScene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "map/HeadInMap.h"
#include "map/Map_BgCloud.h"
#include "map/Map_BtnLevel.h"
#include "map/MapsManager.h"
#include "map/Map_Sources.h"
#include "map/NewItemInMap.h"
#include "map/SkinCatalogue.h"
#include "engine/Animation.h"
#include "foundation/tweens/TweenScale.h"
#include "ui/LoadingManager.h"
#include "ui/PopupManager.h"
#include "ui/StandInUi.h"
#include "ui/TitleScene.h"

namespace MapScene {

using engine::Color;
using engine::GameObject;

namespace {

engine::RectTransform& Rect(GameObject& go, engine::Vector2 pos, engine::Vector2 size) {
    auto* rt = go.transform().isRect() ? &static_cast<engine::RectTransform&>(go.transform())
                                       : &go.AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return *rt;
}

// Panel looks: sea, island and sky tints, four of each.
Color PanelColor(int k) {
    const Color base[3] = {{0.55f, 0.80f, 0.95f, 1}, {0.62f, 0.85f, 0.55f, 1}, {0.80f, 0.75f, 0.95f, 1}};
    Color c = base[k / 4];
    const float shade = 1.0f - 0.05f * static_cast<float>(k % 4);
    return Color{c.r * shade, c.g * shade, c.b * shade, 1};
}

} // namespace

void RegisterTemplates() {
    TitleScene::RegisterTemplates();
    PopupManager::RegisterTemplate();
    NewItemInMap::RegisterTemplate();
    if (!engine::Resources::FindTemplate(Map_Sources::TemplatePath)) Map_Sources::RegisterTemplate();
    SkinCatalogue::Register();
    if (!engine::Resources::FindTemplate(kTopBarTemplate))
        engine::Resources::RegisterTemplate(kTopBarTemplate, [](GameObject& root) {
            Rect(root, {0, 860}, {1080, 200});
            HeadInMap::Build(root);
        });
    engine::Resources::RegisterTemplate(kButtonTemplate, [](GameObject& root) {
        Rect(root, {0, 0}, {200, 200});
        auto& frame = root.AddComponent<engine::Image>();
        auto& b = root.AddComponent<Map_BtnLevel>();
        b._frame = &frame;
        b._mapId = &StandInUi::MakeText(root.transform(), "Text_Level", "", {0, 0}, {200, 120}, 80,
                                        Color{0.25f, 0.12f, 0.05f, 1});
        GameObject& lock = StandInUi::MakePanel(root.transform(), "Lock", {0, 0}, {120, 140},
                                                Color{0.45f, 0.45f, 0.55f, 1});
        lock.GetComponent<engine::Image>()->raycastTarget = false;
        lock.SetActive(false);
        b._lock = lock.GetComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            GameObject& star = StandInUi::MakePanel(root.transform(), "Star" + std::to_string(i),
                                                    {-60.0f + 60.0f * static_cast<float>(i), -120},
                                                    {56, 56}, Color{1, 0.85f, 0.2f, 1});
            star.GetComponent<engine::Image>()->raycastTarget = false;
            star.GetComponent<engine::Image>()->sprite = engine::Sprite::Create("Star Empty", {56, 56});
            b._stars.emplace_back(star.GetComponent<engine::Image>());
        }
        auto& anim = root.AddComponent<engine::Animation>();
        anim.AddClip(engine::AnimationClip::Create("LevelButton_Change", 0.5f), "LevelButton_Change");
        b._anim = &anim;
        // The entrance of a locked button: it grows from nothing.
        auto& in = root.AddComponent<CommonCode::TweenScale>();
        in._from = engine::Vector3{0, 0, 0};
        in._to = engine::Vector3{1, 1, 1};
        in._duration = 0.3f;
        in.SetEnabled(false);
        b._in.emplace_back(&in);
        auto& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &frame;
        engine::Ref<Map_BtnLevel> self(&b);
        button.onClick.AddListener([self] {
            if (Map_BtnLevel* m = self.get()) m->ButtonClick();
        });
    });
    // Three anchors on a winding road: left low, centre, right high.
    const engine::Vector2 anchors[3] = {{-300, -330}, {0, 0}, {300, 330}};
    for (int k = 0; k < 12; ++k)
        engine::Resources::RegisterTemplate(kPanelTemplate + std::to_string(k), [k, anchors](GameObject& root) {
            Rect(root, {0, 0}, {1080, 1100});
            root.AddComponent<engine::Canvas>().overrideSorting = true;
            root.AddComponent<engine::Image>().color = PanelColor(k);
            root.GetComponent<engine::Image>()->raycastTarget = false;
            // The road between the buttons, a slot the map skins re-draw.
            GameObject& road = StandInUi::MakePanel(root.transform(), k % 2 ? "Road2" : "Road1", {0, 0},
                                                    {160, 900}, Color{0.95f, 0.88f, 0.7f, 1});
            road.transform().localEulerAngles = engine::Vector3{0, 0, -40};
            road.GetComponent<engine::Image>()->raycastTarget = false;
            road.GetComponent<engine::Image>()->sprite =
                engine::Sprite::Create(k % 2 ? "Road2" : "Road1", {160, 900});
            auto& cloud = root.AddComponent<Map_BgCloud>();
            cloud._bg = root.GetComponent<engine::Image>();
            for (int a = 0; a < 3; ++a) {
                GameObject& anchor = GameObject::Create("btnLevel" + std::to_string(a), &root.transform());
                Rect(anchor, anchors[a], {200, 200});
                cloud.btnLevel[static_cast<std::size_t>(a)] = &anchor.transform();
            }
        });
}

void Build() {
    RegisterTemplates();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 960;
    camera.backgroundColor = Color{0.30f, 0.55f, 0.80f, 1};
    cam.transform().localPosition = engine::Vector3{0, 0, -1000};

    GameObject& canvas = StandInUi::MakeCanvas("MapCanvas", 0);
    GameObject& scale = GameObject::Create("GlbScale", &canvas.transform());
    Rect(scale, {0, 0}, {1080, 1920});
    GameObject& scroll = GameObject::Create("Scroll", &scale.transform());
    Rect(scroll, {0, 0}, {1080, 1920});
    // A full-screen catcher for the map's drags.
    scroll.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
    GameObject& content = GameObject::Create("ViewRoot", &scroll.transform());
    auto& contentRt = Rect(content, {0, 0}, {1080, 1920});
    GameObject& clouds = GameObject::Create("CloudsRoot", &content.transform());
    Rect(clouds, {0, -960}, {1080, 1920});

    auto& source = canvas.AddComponent<MapSource>();
    source.m_LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
    auto& map = canvas.AddComponent<MapsManager>();
    map.backGround = &scroll;
    map._glbScaleTrans = &scale.transform();
    map._viewRootTrans = &contentRt;
    map._cloudsRootTrans = &clouds.transform();
    for (int k = 0; k < 12; ++k)
        map.panelPrafabs.push_back(engine::Resources::FindTemplate(kPanelTemplate + std::to_string(k)));
    map._btnLevelPfb = engine::Resources::FindTemplate(kButtonTemplate);
    map.m_PopupCanvas = engine::Resources::FindTemplate(PopupManager::TemplatePath);
    map.m_LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);

    // The end panel with its door, placed above the last panel by the layout.
    GameObject& end = StandInUi::MakePanel(clouds.transform(), "PanelEnd", {0, 0}, {1080, 1100},
                                           Color{0.95f, 0.90f, 0.70f, 1});
    end.GetComponent<engine::Image>()->raycastTarget = false;
    StandInUi::MakePanel(end.transform(), "Door", {0, 0}, {300, 400}, Color{0.55f, 0.35f, 0.2f, 1});
    StandInUi::MakePanel(end.transform(), "men", {0, 0}, {300, 400}, Color{0.9f, 0.85f, 0.4f, 1})
        .SetActive(false);
    StandInUi::MakePanel(end.transform(), "cloudEnd", {0, 0}, {1080, 600}, Color{1, 1, 1, 0.9f})
        .SetActive(false);
    map.panel_end = &end;

    GameObject& step = StandInUi::MakePanel(clouds.transform(), "Step", {0, 0}, {120, 120},
                                            Color{1.0f, 0.35f, 0.45f, 1});
    step.GetComponent<engine::Image>()->raycastTarget = false;
    step.AddComponent<engine::Canvas>().overrideSorting = true;
    map.Step = &step;

    // The top bar's slot.
    GameObject& top = StandInUi::MakeCanvas("TopCanvas", 20);
    if (const engine::Template* t = engine::Resources::FindTemplate(kTopBarTemplate))
        engine::Instantiate(*t, &top.transform());
}

void Register() {
    engine::SceneManager::Register(kBuildIndex, kName, [] { Build(); });
}

} // namespace MapScene
