// The map's screens a player leaves again, played with the mouse in the window: the skin screen
// opens from the top bar and closes with its Close button (after which the map answers again),
// the settings menu folds out and its sound switch flips the saved choice and its off mark,
// the open menu leaves every activity button clear, and the back key on the map goes to the
// title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/HeadInMap.h"
#include "map/SkinManager.h"
#include "map_run.h"
#include "screen_setup.h"
#include "ui/MeunManager.h"
#include "ui/TitleScene.h"

using frontend_test::Driver;
using frontend_test::Named;
using frontend_test::ScreenOf;
using frontend_test::Script;
using frontend_test::TapOn;
using frontend_test::Until;
using frontend_test::Wait;
using MapMenuWindow = frontend_test::MapWindow;

namespace {

SkinManager* SkinScreen() {
    return engine::GameObject::FindObjectOfType<SkinManager>();
}

engine::GameObject* SkinClose() {
    SkinManager* m = SkinScreen();
    if (!m) return nullptr;
    engine::Transform* t = m->transform().Find("Scaler/Scaler/Bottom/Close");
    return t ? &t->gameObject() : nullptr;
}

TEST_F(MapMenuWindow, TheSkinScreenClosesAndTheMapAnswersAgain) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    bool opened = false, closed = false, reopened = false;
    Run(Script({Until([] { return HeadInMap::Instance.get() != nullptr; }), Wait(40),
                TapOn([] { return Named("SkinSystem"); }),
                Until([&] { return opened = SkinScreen() != nullptr; }), Wait(60), TapOn(SkinClose),
                Until([&] { return closed = SkinScreen() == nullptr; }, 120), Wait(70),
                TapOn([] { return Named("SkinSystem"); }),
                Until([&] { return reopened = SkinScreen() != nullptr; }, 60), Wait(30)}),
        "FIZZLEPOP_MAP_SKINS_PNG", "frontend_map_skins.png");
    EXPECT_TRUE(opened) << "the top bar's skin button opens the screen";
    EXPECT_TRUE(closed) << "Close takes the whole screen away";
    EXPECT_TRUE(reopened) << "after the close the top bar answers again";
}

TEST_F(MapMenuWindow, TheMenuSoundSwitchFlipsTheChoiceAndItsMark) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    ASSERT_TRUE(M_GameData::getIsAudioOpen());
    float offAlpha = -1;
    Run(Script(
            {Until([] { return engine::GameObject::FindObjectOfType<MeunManager>() != nullptr; }),
             Wait(40), TapOn([] { return Named("MenuCanvas/Menu"); }), Wait(60),
             TapOn([] { return Named("Menu/Buttons/Audio"); }), Wait(10),
             [&](Driver&) {
                 if (auto* m = engine::GameObject::FindObjectOfType<MeunManager>();
                     m && m->AudioOff)
                     offAlpha = m->AudioOff->color.a;
                 return true;
             }}),
        "FIZZLEPOP_MAP_MENU_PNG", "frontend_map_menu.png");
    EXPECT_FALSE(M_GameData::getIsAudioOpen()) << "the sound switch saved the choice";
    EXPECT_FLOAT_EQ(offAlpha, 1.0f) << "the off mark shows";
}

TEST_F(MapMenuWindow, TheBackKeyOnTheMapGoesToTheTitle) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    std::string scene;
    Run(Script({Until([] { return HeadInMap::Instance.get() != nullptr; }), Wait(40),
                [](Driver& d) {
                    d.Back();
                    return true;
                },
                Wait(10),
                [&](Driver&) {
                    scene = engine::SceneManager::GetActiveScene().name;
                    return true;
                }}),
        "FIZZLEPOP_MAP_BACK_PNG", "frontend_map_back.png");
    EXPECT_EQ(scene, TitleScene::kName);
}

using Box = frontend_test::ScreenBox;
using frontend_test::BoxOf;
bool Within(const engine::GameObject* hit, const engine::GameObject& go) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &go) return true;
    return false;
}

// With the settings menu folded out, every activity button of the map (all of them shown, as
// on a day when every event runs) and every menu button stand clear of each other: each is
// drawn whole and a tap on it reaches it.
TEST_F(MapMenuWindow, TheOpenMenuLeavesEveryActivityButtonClear) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    std::vector<engine::GameObject*> activities, menu;
    std::vector<std::string> missed;
    Run(Script(
            {Until([] { return engine::GameObject::FindObjectOfType<MeunManager>() != nullptr; }),
             Wait(40),
             [&](Driver&) {
                 if (engine::GameObject* hub = Named("ActivityButtons"))
                     for (engine::Transform* t : hub->transform().children()) {
                         t->gameObject().SetActive(true);
                         activities.push_back(&t->gameObject());
                     }
                 return true;
             },
             TapOn([] { return Named("MenuCanvas/Menu"); }), Wait(60),
             [&](Driver&) {
                 for (const char* name : {"Music", "Audio", "Quit"})
                     if (engine::GameObject* b = Named(std::string("Menu/Buttons/") + name))
                         menu.push_back(b);
                 for (engine::GameObject* a : activities) {
                     // The button with its countdown under it.
                     std::vector<Box> parts{BoxOf(*a)};
                     if (engine::Transform* t = a->transform().Find("TimeBg"))
                         parts.push_back(BoxOf(t->gameObject()));
                     for (engine::GameObject* m : menu)
                         for (const Box& p : parts)
                             if (p.Meets(BoxOf(*m)))
                                 missed.push_back(a->name + " under " + m->name);
                 }
                 for (engine::GameObject* go : activities)
                     if (!Within(engine::EventSystem::RaycastTop(ScreenOf(*go)), *go))
                         missed.push_back(go->name + " not reached");
                 for (engine::GameObject* go : menu)
                     if (!Within(engine::EventSystem::RaycastTop(ScreenOf(*go)), *go))
                         missed.push_back(go->name + " not reached");
                 return true;
             }}),
        "FIZZLEPOP_MAP_MENU_OPEN_PNG", "frontend_map_menu_open.png");
    EXPECT_EQ(activities.size(), 12u);
    EXPECT_EQ(menu.size(), 3u);
    for (const std::string& m : missed)
        ADD_FAILURE() << m;
}

} // namespace
