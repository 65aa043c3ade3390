// The game's scenes in the window on SDL's offscreen video driver (or a real display): the
// title's Play, pressed with the mouse, leads through the loading curtain to the chapter map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "frontend/Window.h"
#include "map/MapScene.h"
#include "map/MapsManager.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"

namespace {

// Presses the title's Play once it shows, then quits when the map has stood a second.
class PlayDriver : public engine::Component {
public:
    int frame = 0;
    float mapSince = -1;
    bool pressed = false;
    void Update() override {
        ++frame;
        if (!pressed) {
            auto* title = engine::GameObject::FindObjectOfType<TilteManager>();
            engine::GameObject* play = title ? title->m_PlayButton.get() : nullptr;
            if (play && play->activeInHierarchy()) {
                const engine::Vector3 p = play->transform().position();
                at = engine::Vector2{p.x + 540, p.y + 960};
                engine::Input::FeedPointerDown(at);
                pressed = true;
                releaseAt = frame + 2;
            }
        } else if (frame == releaseAt) {
            engine::Input::FeedPointerUp(at);
        }
        if (MapsManager::_inst && mapSince < 0) mapSince = static_cast<float>(frame);
        if (mapSince >= 0 && frame - mapSince > 60) engine::Engine::RequestQuit(0);
    }
    engine::Vector2 at;
    int releaseAt = -1;
};

TEST(SceneWindow, TheTitlesPlayLeadsToTheMap) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    M_GameData::IsPrivacyProvided(true);
    engine::Prefs::SetInt(M_Functions::LastLevel, 5);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    engine::GameObject& driverGo = engine::GameObject::Create("Driver");
    engine::DontDestroyOnLoad(driverGo);
    auto& driver = driverGo.AddComponent<PlayDriver>();

    frontend::WindowOptions opt;
    opt.frames = 900; // a safety stop; the driver quits on the map
    const char* png = std::getenv("FIZZLEPOP_SCENE_WINDOW_PNG");
    opt.screenshot = frontend_test::OutPng(png, "frontend_scene_window.png");
    std::filesystem::remove(opt.screenshot);
    const int rc = frontend::RunWindow(opt);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(driver.pressed) << "Play never came in";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, MapScene::kName);
    EXPECT_TRUE(std::filesystem::exists(opt.screenshot));
    engine::Engine::Reset();
}

} // namespace
