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
    if (!engine::Resources::FindTemplate(kTopBarTemplate))
        engine::Resources::RegisterTemplate(kTopBarTemplate, [](GameObject& root) {
            Rect(root, {0, 860}, {1080, 200});
            root.AddComponent<HeadInMap>();
        });
    engine::Resources::RegisterTemplate(kButtonTemplate, [](GameObject& root) {
        Rect(root, {0, 0}, {200, 200});
        auto& img = root.AddComponent<engine::Image>();
        auto& b = root.AddComponent<Map_BtnLevel>();
        b.m_image = &img;
        b.m_text = &StandInUi::MakeText(root.transform(), "Text_Level", "", {0, 0}, {200, 120}, 80,
                                        Color{0.25f, 0.12f, 0.05f, 1});
        auto& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &img;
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
            auto& cloud = root.AddComponent<Map_BgCloud>();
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

    auto& map = canvas.AddComponent<MapsManager>();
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
