#include "ui/TitleScene.h"

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "ui/StandInUi.h"
#include "ui/TilteManager.h"

namespace TitleScene {

void Build() {
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 960;
    camera.backgroundColor = engine::Color{0.36f, 0.16f, 0.42f, 1};
    cam.transform().localPosition = engine::Vector3{0, 0, -1000};

    engine::GameObject& canvas = StandInUi::MakeCanvas("TitleCanvas", 0);
    auto& title = canvas.AddComponent<TilteManager>();
    StandInUi::MakeText(canvas.transform(), "Text_Title", "Fizzlepop", {0, 420}, {1000, 260}, 150,
                        engine::Color{1.0f, 0.86f, 0.3f, 1});
    engine::Button& play =
        StandInUi::MakeButton(canvas.transform(), "Button_Play", "Play", {0, -300}, {520, 180},
                              engine::Color{0.25f, 0.70f, 0.30f, 1}, {});
    title.m_PlayButton = &play.gameObject();
    engine::GameObject* playGo = &play.gameObject();
    engine::Ref<TilteManager> ref(&title);
    play.onClick.AddListener([ref, playGo] {
        if (TilteManager* t = ref.get()) t->OnButtonClick(*playGo);
    });
}

void Register() {
    engine::SceneManager::Register(kBuildIndex, kName, [] { Build(); });
}

} // namespace TitleScene
