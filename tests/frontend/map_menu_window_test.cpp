// The map's screens a player leaves again, played with the mouse in the window: the skin screen
// opens from the top bar and closes with its Close button (after which the map answers again),
// the settings menu folds out and its sound switch flips the saved choice and its off mark,
// and the back key on the map goes to the title.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "map/HeadInMap.h"
#include "map/SkinManager.h"
#include "map_run.h"
#include "ui/MeunManager.h"
#include "ui/TitleScene.h"

using frontend_test::Driver;
using frontend_test::Named;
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

} // namespace
