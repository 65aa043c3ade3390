// The booster bar of a level in the window: it waits below the screen until the level's
// entrance has ended, then slides in and its buttons show. A level without a college skill has
// no hero's entrance to wait for, so its bar must come in all the same. Each button shows
// its own booster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/M_GamePlay.h"
#include "collect/SkillManManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "frontend/Window.h"
#include "level/LevelManager.h"
#include "level/ToolManager.h"
#include "level/UIHandler_Level.h"
#include "ui/Anim_Victory.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/MeunManager.h"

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

TEST(BoosterBarWindow, EachButtonShowsItsOwnBooster) {
    frontend_test::OpenLevel(20);
    M_GameData::setToolUnlockNum(5); // hammer, broom and cap
    engine::GameObject::FindObjectOfType<MeunManager>()->CheckTools();
    frontend_test::Frames(60 * 4);
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    ASSERT_NE(gp, nullptr);
    // The active buttons, left to right.
    std::vector<const ToolManager*> shown;
    for (const ToolManager* t : engine::GameObject::FindObjectsOfType<ToolManager>())
        shown.push_back(t);
    std::sort(shown.begin(), shown.end(), [](const ToolManager* a, const ToolManager* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    ASSERT_EQ(shown.size(), 3u);
    frontend_test::Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_BOOSTERS_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_boosters.png")));
    // The hammer's button and the cap's, pixel by pixel over their round faces.
    auto face = [&](const ToolManager& t, int dx, int dy) {
        const engine::Vector3 s =
            engine::Camera::main()->WorldToScreenPoint(t.transform().position());
        return out.At(engine::Vector2{s.x + static_cast<float>(dx), s.y + static_cast<float>(dy)});
    };
    int differ = 0, samples = 0;
    for (int dy = -40; dy <= 40; dy += 8)
        for (int dx = -40; dx <= 40; dx += 8) {
            ++samples;
            if (!frontend_test::Near(face(*shown[0], dx, dy), face(*shown[2], dx, dy), 30))
                ++differ;
        }
    EXPECT_GT(differ, samples / 4) << "the cap's button draws the hammer's picture";
    for (const ToolManager* t : shown) {
        auto* sk = t->GetComponent<engine::SkeletonAnimation>();
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->skeleton().skinName(), EnumName(t->m_toolType));
    }
}

// In play, with three boosters unlocked, no hero stands over the booster bar: the skill bar's
// hero keeps its place beside the goal panel, and the victory scene's hero waits for a win.
TEST(BoosterBarWindow, NoHeroStandsOverTheButtons) {
    // 20 has no college skill, so its hero is the default one; 49 has one.
    for (const int level : {20, 49}) {
        SCOPED_TRACE(level);
        frontend_test::OpenLevel(level);
        M_GameData::setToolUnlockNum(5);
        engine::GameObject::FindObjectOfType<MeunManager>()->CheckTools();
        frontend_test::Frames(60 * 4);
        const SkillManManager* bar = engine::GameObject::FindObjectOfType<SkillManManager>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->transform().position(), (engine::Vector3{-400, 950, 0}));
        EXPECT_EQ(engine::GameObject::FindObjectOfType<Anim_Victory>(), nullptr)
            << "the victory scene stands in play";
        // Screen boxes: a skeleton's drawn square and a button's round face.
        auto box = [](const engine::Transform& t, float h) {
            const engine::Camera* cam = engine::Camera::main();
            const engine::Vector3 a = cam->WorldToScreenPoint(t.TransformPoint({-h, -h, 0}));
            const engine::Vector3 b = cam->WorldToScreenPoint(t.TransformPoint({h, h, 0}));
            return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                std::abs(b.y - a.y)};
        };
        auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
            return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
                   b.yMin() < a.yMax();
        };
        int buttons = 0, heroes = 0;
        for (const ToolManager* t : engine::GameObject::FindObjectsOfType<ToolManager>()) {
            ++buttons;
            const engine::Rect face = box(t->transform(), 90);
            for (auto* sk : engine::GameObject::FindObjectsOfType<engine::SkeletonAnimation>()) {
                const auto& data = sk->skeletonData;
                if (!data || data->name.rfind("Hero_", 0) != 0) continue;
                ++heroes;
                EXPECT_FALSE(overlap(box(sk->transform(), 65), face))
                    << sk->gameObject().name << " over " << t->gameObject().name;
            }
        }
        EXPECT_EQ(buttons, 3);
        EXPECT_GT(heroes, 0) << "the skill bar's hero is not dressed";
        engine::Engine::Reset();
    }
}

} // namespace
