// The booster bar of a level in the window: it waits below the screen until the level's
// entrance has ended, then slides in and its buttons show. A level without a hero (no college
// skill) has no entrance to wait for, so its bar must come in all the same.
#include <gtest/gtest.h>

#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "frontend/Window.h"
#include "level/LevelManager.h"
#include "level/UIHandler_Level.h"
#include "level_open.h"
#include "offscreen.h"

namespace {

// Three seconds into play, records where the bar stands and quits.
class BarWatcher : public engine::Component {
public:
    bool done = false;
    bool movedIn = false;
    int buttons = 0, buttonsShown = 0;
    int items = 0, itemsOnScreen = 0;

    void Update() override {
        M_GamePlay* gp = M_GamePlay::Instance.get();
        const LevelManager* lm = LevelManager::Instance.get();
        if (!gp || !lm || !lm->isLevelLoaded || gp->m_gameState() != M_GameState::playing) return;
        if (++frames_ < 180) return;
        movedIn = gp->m_ButtonMoveIn;
        if (const UIHandler_Level* ui = gp->_uiHandler.get()) {
            for (const auto& b : ui->_Buttons)
                if (const engine::GameObject* go = b.get()) {
                    ++buttons;
                    if (go->activeSelf()) ++buttonsShown;
                }
            for (const auto& r : ui->_ui_Bottoms)
                if (const engine::Transform* t = r.get()) {
                    ++items;
                    const engine::Vector3 s =
                        engine::Camera::main()->WorldToScreenPoint(t->position());
                    if (s.y >= 0.0f) ++itemsOnScreen;
                }
        }
        done = true;
        engine::Engine::RequestQuit(0);
    }

private:
    int frames_ = 0;
};

TEST(BoosterBarWindow, SlidesInWithOrWithoutAHero) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    // 10 and 9 have no college skill; 49 has one, so its hero's entrance ends the wait.
    for (const int level : {10, 9, 49}) {
        SCOPED_TRACE(level);
        frontend_test::OpenLevel(level);
        auto& watcher = engine::GameObject::Create("Watcher").AddComponent<BarWatcher>();
        frontend::WindowOptions opt;
        opt.frames = 1200;
        ASSERT_EQ(frontend::RunWindow(opt), 0);
        ASSERT_TRUE(watcher.done) << "the level never reached play";
        EXPECT_TRUE(watcher.movedIn) << "the bar still waits for an entrance";
        EXPECT_GT(watcher.items, 0);
        EXPECT_EQ(watcher.itemsOnScreen, watcher.items) << "bar items below the screen";
        EXPECT_EQ(watcher.buttonsShown, watcher.buttons) << "booster buttons hidden";
        engine::Engine::Reset();
    }
}

} // namespace
