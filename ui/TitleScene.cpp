/*
 * Builds the title screen in code and wires it to TilteManager, which runs it from then on. Build
 * registers the templates first, then makes the camera, canvas, cover, name and Play button, and
 * stores the parts and templates in the controller's fields. The login buttons and their texts are
 * not made here; their fields stay empty, and the controller checks each for null.
 */
#include "ui/TitleScene.h"

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "ui/ExitAppManager.h"
#include "ui/GameToast.h"
#include "ui/LoadingManager.h"
#include "ui/Popup_Privacy.h"
#include "foundation/widgets/CustomOutline.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/TilteManager.h"

namespace TitleScene {

using engine::Color;

void RegisterTemplates() {
    LoadingManager::RegisterTemplate();
    GameToast::RegisterTemplate();
    VideoNotReady::RegisterTemplate();
    NoticeNoAds::RegisterTemplate();
    Popup_Privacy::RegisterTemplate();
    ExitAppManager::RegisterTemplate();
}

void Build() {
    RegisterTemplates();
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the visible height: 960 shows 1920 units from top to bottom.
    camera.orthographicSize = 960;
    camera.backgroundColor = Color{0.36f, 0.16f, 0.42f, 1};
    cam.transform().localPosition = engine::Vector3{0, 0, -1000};

    engine::GameObject& canvas = WidgetKit::MakeCanvas("TitleCanvas", 0);
    // Awake uses none of the widget fields, so they can be filled in after the component is added;
    // Start needs them.
    auto& title = canvas.AddComponent<TilteManager>();
    // The cover: its opening "RC" plays by itself when the scene starts.
    engine::GameObject& cover = engine::GameObject::Create("Cover", &canvas.transform());
    cover.AddComponent<engine::RectTransform>().sizeDelta = {900, 700};
    static_cast<engine::RectTransform&>(cover.transform()).SetAnchoredPosition({0, 380});
    auto& sk = cover.AddComponent<engine::SkeletonGraphic>();
    sk.skeletonData = engine::SkeletonData::Load(kCoverSkeleton);
    // state_End waits for this exact name before it goes on to the loop and the Play button;
    // another name would leave Play hidden.
    sk.animationName = "RC";
    sk.loop = false;
    sk.raycastTarget = false;
    title.m_coverAnim = &sk;
    // The name in candy yellow, ringed in the dusk's purple so that it reads over every part of
    // the cover's sky and rainbow behind it.
    engine::Text& name =
        WidgetKit::MakeText(canvas.transform(), "Text_Title", "Fizzlepop", {0, 420}, {1000, 260},
                            150, Color{1.0f, 0.86f, 0.3f, 1});
    auto& ring = name.gameObject().AddComponent<CustomOutline>();
    ring.effectColor = Color{0.29f, 0.18f, 0.61f, 1};
    ring.m_size = 6;
    auto& shadow = name.gameObject().AddComponent<engine::Shadow>();
    shadow.effectColor = Color{0.14f, 0.06f, 0.2f, 0.6f};
    shadow.effectDistance = engine::Vector2{4, -8};
    // No click handler is passed: the title's Start puts the tap listener on the button and
    // replaces the "Play" label with the translated text.
    engine::Button& play =
        WidgetKit::MakeButton(canvas.transform(), "Button_Play", "Play", {0, -300}, {520, 180},
                              Color{0.25f, 0.70f, 0.30f, 1}, {});
    title.m_PlayButton = &play.gameObject();
    // The label is found by name and used unchecked, so the button's child has to be called
    // "Text".
    title.Text_Play =
        play.gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    title.Text_Infos =
        &WidgetKit::MakeText(canvas.transform(), "Text_Infos", "", {0, -800}, {1000, 60}, 32);
    title.LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
    title.PopupPrivacy = engine::Resources::FindTemplate(Popup_Privacy::TemplatePath);
    title.ExitApp = engine::Resources::FindTemplate(ExitAppManager::TemplatePath);
}

void Register() {
    engine::SceneManager::Register(kBuildIndex, kName, [] { Build(); });
}

} // namespace TitleScene
