#include "map/MapScene.h"

#include "activities/ActivityManage.h"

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
#include "map/Map_Mid_Items.h"
#include "shop/AddFlyCanvas.h"
#include "shop/OfferPopups.h"
#include "engine/Json.h"
#include "engine/Skeleton.h"
#include "foundation/tweens/Tween_Rotate.h"
#include <array>
#include <nlohmann/json.hpp>
#include "map/Map_Sources.h"
#include "map/NewItemInMap.h"
#include "map/Map_GoldChest.h"
#include "map/SkinCatalogue.h"
#include "engine/Animation.h"
#include "foundation/tweens/TweenScale.h"
#include "shop/DailyBonus.h"
#include "shop/FreeCoinManager.h"
#include "ui/LoadingManager.h"
#include "ui/MeunManager.h"
#include "ui/PopupManager.h"
#include "foundation/widgets/WidgetKit.h"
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

// Panel looks: sea, island and sky tints, four of each. Opaque: the joker takes a panel's
// colour, alpha included, as it lands there.
Color PanelColor(int k) {
    const Color base[3] = {
        {0.55f, 0.80f, 0.95f, 1}, {0.62f, 0.85f, 0.55f, 1}, {0.80f, 0.75f, 0.95f, 1}};
    Color c = base[k / 4];
    const float shade = 1.0f - 0.05f * static_cast<float>(k % 4);
    return Color{c.r * shade, c.g * shade, c.b * shade, 1};
}

// The map's settings buttons fold out in a row along the screen's foot, right of the menu
// button: up the left side they would stand over the lowest activity buttons of the left
// column. The group turns half a circle to open, so the row stands left of its pivot.
void LayMenuAlongTheFoot(GameObject& canvas) {
    engine::Transform* buttons = canvas.transform().Find("Menu/Buttons");
    if (!buttons) return;
    const char* names[3] = {"Music", "Audio", "Quit"};
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 at{-200.0f - 260.0f * static_cast<float>(i), 0};
        for (const std::string& part : {std::string(names[i]), std::string(names[i]) + "_Plate"})
            if (engine::Transform* t = buttons->Find(part); t && t->isRect())
                static_cast<engine::RectTransform*>(t)->SetAnchoredPosition(at);
    }
}

} // namespace

void RegisterTemplates() {
    TitleScene::RegisterTemplates();
    Map_Mid_Items::RegisterTemplates();
    AddFlyCanvas::RegisterTemplates();
    PopupManager::RegisterTemplate();
    NewItemInMap::RegisterTemplate();
    Map_GoldChest::RegisterTemplate();
    DailyBonus::RegisterTemplate();
    FreeCoinManager::RegisterTemplate();
    OfferPopups::RegisterTemplates();
    if (!engine::Resources::FindTemplate(Map_Sources::TemplatePath))
        Map_Sources::RegisterTemplate();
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
        b._mapId = &WidgetKit::MakeText(root.transform(), "Text_Level", "", {0, 0}, {200, 120}, 80,
                                        Color{0.25f, 0.12f, 0.05f, 1});
        GameObject& lock = WidgetKit::MakePanel(root.transform(), "Lock", {0, 0}, {120, 140},
                                                Color{0.45f, 0.45f, 0.55f, 1});
        lock.GetComponent<engine::Image>()->raycastTarget = false;
        lock.SetActive(false);
        b._lock = lock.GetComponent<engine::Image>();
        for (int i = 0; i < 3; ++i) {
            GameObject& star = WidgetKit::MakePanel(root.transform(), "Star" + std::to_string(i),
                                                    {-60.0f + 60.0f * static_cast<float>(i), -120},
                                                    {56, 56}, Color{1, 0.85f, 0.2f, 1});
            star.GetComponent<engine::Image>()->raycastTarget = false;
            star.GetComponent<engine::Image>()->sprite =
                engine::Sprite::Create("Star Empty", {56, 56});
            b._stars.emplace_back(star.GetComponent<engine::Image>());
        }
        auto& anim = root.AddComponent<engine::Animation>();
        anim.AddClip(engine::AnimationClip::Create("LevelButton_Change", 0.5f),
                     "LevelButton_Change");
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
        engine::Resources::RegisterTemplate(
            kPanelTemplate + std::to_string(k), [k, anchors](GameObject& root) {
                Rect(root, {0, 0}, {1080, 1100});
                root.AddComponent<engine::Canvas>().overrideSorting = true;
                // The panel's ground is a strip along its road and nothing around it: a lower
                // panel draws above the one behind it, and must leave that one's buttons in
                // sight where the parallax lays the two over each other.
                GameObject& ground = WidgetKit::MakePanel(root.transform(), "Ground", {0, 0},
                                                          {380, 1240}, PanelColor(k));
                ground.transform().localEulerAngles = engine::Vector3{0, 0, -40};
                ground.GetComponent<engine::Image>()->raycastTarget = false;
                // The road between the buttons, a slot the map skins re-draw.
                GameObject& road =
                    WidgetKit::MakePanel(root.transform(), k % 2 ? "Road2" : "Road1", {0, 0},
                                         {160, 900}, Color{0.95f, 0.88f, 0.7f, 1});
                road.transform().localEulerAngles = engine::Vector3{0, 0, -40};
                road.GetComponent<engine::Image>()->raycastTarget = false;
                road.GetComponent<engine::Image>()->sprite =
                    engine::Sprite::Create(k % 2 ? "Road2" : "Road1", {160, 900});
                auto& cloud = root.AddComponent<Map_BgCloud>();
                cloud._bg = ground.GetComponent<engine::Image>();
                for (int a = 0; a < 3; ++a) {
                    GameObject& anchor =
                        GameObject::Create("btnLevel" + std::to_string(a), &root.transform());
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

    GameObject& canvas = WidgetKit::MakeCanvas("MapCanvas", 0);
    GameObject& scale = GameObject::Create("GlbScale", &canvas.transform());
    Rect(scale, {0, 0}, {1080, 1920});
    // Far backgrounds (grown near the chapter's top) and the three sky curtains.
    GameObject& back = GameObject::Create("BackGround", &scale.transform());
    Rect(back, {0, 0}, {1080, 1920});
    std::array<engine::Ref<engine::Transform>, 3> bgs{};
    const char* far[3] = {"Bg_Far", "Bg_Clip2", "Bg_Clip1"};
    for (int j = 0; j < 3; ++j) {
        GameObject& bg = WidgetKit::MakePanel(
            back.transform(), far[j], {0, 400.0f - 300.0f * static_cast<float>(j)}, {1080, 700},
            Color{0.55f + 0.1f * static_cast<float>(j), 0.75f, 0.95f, 0.35f});
        bg.GetComponent<engine::Image>()->raycastTarget = false;
        bg.GetComponent<engine::Image>()->sprite = engine::Sprite::Create(far[j], {1080, 700});
        bgs[static_cast<std::size_t>(j)] = &bg.transform();
    }
    GameObject& scroll = GameObject::Create("Scroll", &scale.transform());
    Rect(scroll, {0, 0}, {1080, 1920});
    // A full-screen catcher for the map's drags.
    scroll.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
    GameObject& content = GameObject::Create("ViewRoot", &scroll.transform());
    auto& contentRt = Rect(content, {0, -50}, {1080, 1920});
    GameObject& clouds = GameObject::Create("CloudsRoot", &content.transform());
    Rect(clouds, {0, 0}, {1080, 1920});
    // The scroll view the map drives (it takes no pointer events of its own).
    GameObject& view = GameObject::Create("ScrollView", &scale.transform());
    Rect(view, {0, 0}, {1080, 1920});
    auto& sr = view.AddComponent<engine::ScrollRect>();
    sr.content = &contentRt;
    sr.viewport = &static_cast<engine::RectTransform&>(scroll.transform());
    sr.horizontal = false;
    sr.movementType = engine::ScrollRect::MovementType::Unrestricted;
    sr.inertia = false;

    auto& source = canvas.AddComponent<MapSource>();
    source.m_LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
    auto& map = canvas.AddComponent<MapsManager>();
    map.backGround = &back;
    map.mapBGs = bgs;
    map._scrollRect = &sr;
    map._glbScaleTrans = &scale.transform();
    map._viewRootTrans = &contentRt;
    map._cloudsRootTrans = &clouds.transform();
    for (int k = 0; k < 12; ++k)
        map.panelPrafabs.push_back(
            engine::Resources::FindTemplate(kPanelTemplate + std::to_string(k)));
    map._btnLevelPfb = engine::Resources::FindTemplate(kButtonTemplate);
    map.m_PopupCanvas = engine::Resources::FindTemplate(PopupManager::TemplatePath);
    map.m_LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
    if (auto look = engine::Resources::LoadText("LevelRes/MapLook")) {
        const nlohmann::json j = engine::ParseJson(look->text);
        if (j.is_object()) {
            if (j.contains("positionCurve"))
                engine::AnimationCurve::FromJson(j["positionCurve"], map.positionCurve);
            if (j.contains("scaleCurve"))
                engine::AnimationCurve::FromJson(j["scaleCurve"], map.scaleCurve);
            if (j.contains("colorCurve"))
                engine::AnimationCurve::FromJson(j["colorCurve"], map._colorCurve);
        }
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& cur = WidgetKit::MakePanel(canvas.transform(), "Curtain" + std::to_string(i),
                                               {0, 0}, {1080, 1920}, Color{1, 1, 1, 0});
        cur.GetComponent<engine::Image>()->raycastTarget = false;
        auto& cv = cur.AddComponent<engine::Canvas>();
        cv.overrideSorting = true;
        map._Curtain_Canvas[static_cast<std::size_t>(i)] = &cv;
        map._CurtainList_BG[static_cast<std::size_t>(i)] = cur.GetComponent<engine::Image>();
    }

    // The end panel with its door, placed above the last panel by the layout. It stands in the
    // sky with no ground of its own: only its door, the ring round it and, once shown, the open
    // door, the finger and the last chapter's cloud.
    GameObject& end = WidgetKit::MakeNode(clouds.transform(), "PanelEnd", {0, 0}, {1080, 1100});
    end.AddComponent<engine::Canvas>().overrideSorting = true;
    auto picture = [](GameObject& go, const char* name, engine::Vector2 size) {
        auto* img = go.GetComponent<engine::Image>();
        img->sprite = engine::Sprite::Create(name, size);
        img->color = Color{1, 1, 1, img->color.a};
        return img;
    };
    GameObject& ring =
        WidgetKit::MakePanel(end.transform(), "Ring", {0, 0}, {420, 420}, Color{1, 1, 1, 1});
    picture(ring, "MapDoorRing", {420, 420})->raycastTarget = false;
    ring.AddComponent<Tween_Rotate>().SetEnabled(false);
    map._doorRing = &ring.transform();
    picture(WidgetKit::MakePanel(end.transform(), "Door", {0, 0}, {300, 400}, Color{1, 1, 1, 1}),
            "MapDoor", {300, 400});
    GameObject& men =
        WidgetKit::MakePanel(end.transform(), "men", {0, 0}, {300, 400}, Color{1, 1, 1, 1});
    picture(men, "MapDoorOpen", {300, 400})->raycastTarget = false;
    men.SetActive(false);
    GameObject& cloudEnd = WidgetKit::MakePanel(end.transform(), "cloudEnd", {0, 0}, {1080, 600},
                                                Color{1, 1, 1, 0.9f});
    picture(cloudEnd, "Big Cloud", {1080, 600})->raycastTarget = false;
    cloudEnd.SetActive(false);
    GameObject& finger = GameObject::Create("Finger", &end.transform());
    Rect(finger, {160, -160}, {120, 120});
    auto& fsk = finger.AddComponent<engine::SkeletonGraphic>();
    fsk.skeletonData = engine::SkeletonData::Load(kFingerSkeleton);
    fsk.raycastTarget = false;
    finger.SetActive(false);
    map._fingerAmin = &fsk;
    map.panel_end = &end;

    // The player's marker: it sits centred on the current level's button, and the player's
    // head in its frame stands above the button, clear of the level's number.
    GameObject& step = WidgetKit::MakeNode(clouds.transform(), "Step", {0, 0}, {120, 120});
    step.AddComponent<engine::Canvas>().overrideSorting = true;
    for (int i = 0; i < 4; ++i)
        map.headFrameSprite[static_cast<std::size_t>(i)] = engine::Sprite::Create(
            std::string(i < 2 ? "HeadFrame" : "HeadFrameVip") + (i % 2 ? "Small" : "Big"),
            i % 2 ? engine::Vector2{50, 50} : engine::Vector2{150, 150});
    engine::Image& frame = WidgetKit::MakeImage(step.transform(), "HeadFrameBig", {0, 175},
                                                {150, 150}, Color{1, 1, 1, 1});
    frame.sprite = map.headFrameSprite[0];
    engine::Image& face =
        WidgetKit::MakeImage(frame.transform(), "Head", {0, 0}, {110, 110}, Color{1, 1, 1, 1});
    face.sprite = engine::Sprite::Create("PlayerHead", {110, 110});
    engine::Image& badge = WidgetKit::MakeImage(frame.transform(), "HeadFrameSmall", {55, -55},
                                                {50, 50}, Color{1, 1, 1, 1});
    badge.sprite = map.headFrameSprite[1];
    map.headFrameBig = &frame;
    map.headFrameSmall = &badge;
    map.m_HeadImg = &face;
    map.Step = &step;
    MapsManager::BuildRewardObjects(map, canvas);

    // The chapter pull bar.
    GameObject& bar = WidgetKit::MakePanel(canvas.transform(), "LoadBar", {0, -610}, {640, 60},
                                           Color{0.2f, 0.2f, 0.3f, 0.8f});
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    GameObject& fill =
        WidgetKit::MakePanel(bar.transform(), "Fill", {0, 0}, {200, 50}, Color{1, 0.8f, 0.2f, 1});
    fill.GetComponent<engine::Image>()->raycastTarget = false;
    bar.SetActive(false);
    map._loadBar_Go = &bar;
    map._loadBar_Image = &static_cast<engine::RectTransform&>(fill.transform());

    // The top bar's slot: over the panels, their buttons' tags and the marker, under the
    // fly-in and the pop-ups.
    GameObject& top = WidgetKit::MakeCanvas("TopCanvas", kTopBarOrder);
    // Named as the saved-state helpers look for it: a heart added anywhere redraws its lives.
    HeadInMap* head = nullptr;
    if (const engine::Template* t = engine::Resources::FindTemplate(kTopBarTemplate)) {
        GameObject& topBar = engine::Instantiate(*t, &top.transform());
        topBar.name = "UIHead";
        head = topBar.GetComponentInChildren<HeadInMap>(true);
    }

    // The activity buttons stand over the map, under the top bar; fly-ins land on them.
    ActivityManage& hub = BuildActivityHub(canvas);
    if (head) head->SetActivityFlyTargets(hub);

    // The settings menu (music, sound, quit) and the back key.
    GameObject& menu = MeunManager::BuildCanvas(nullptr, false);
    if (auto* cv = menu.GetComponent<engine::Canvas>()) cv->sortingOrder = kMenuOrder;
    LayMenuAlongTheFoot(menu);
    menu.AddComponent<MeunManager>();
}

void Register() {
    engine::SceneManager::Register(kBuildIndex, kName, [] { Build(); });
}

} // namespace MapScene
