// The privacy notice of a first start as the window draws it, frame by frame from the moment
// it is made until its button closes it: one notice in the player's language, never the
// other one over it, and no frame of the whole pop-up before its opening.
#include <gtest/gtest.h>

#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageUtil.h"
#include "map/MapScene.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"
#include "ui/Popup_Privacy.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"

using frontend_test::Frames;
using frontend_test::Offscreen;

namespace {

struct Drawn {
    int frames = 0;      // frames drawn with the pop-up in the scene
    int shown = 0;       // of which with the player's notice drawn
    int other = 0;       // with the other language's notice drawn
    int beforeOpen = 0;  // texts of the pop-up drawn on the frame it was made
    bool closed = false; // the pop-up went and the title's Play came
};

Drawn WatchNotice(LanguageType language) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    LanguageUtil::ResetInstance();
    LanguageUtil::instance().SetLanguageType(language);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    const std::string mine = language == LanguageType::SimpleChinese ? "zh" : "en";
    const std::string theirs = mine == "zh" ? "en" : "zh";
    Drawn d;
    Offscreen out;
    if (!out.ok()) return d;
    bool tapped = false;
    for (int f = 0; f < 600 && !d.closed; ++f) {
        Frames(1);
        auto* popup = engine::GameObject::FindObjectOfType<Popup_Privacy>();
        if (!popup) {
            auto* title = engine::GameObject::FindObjectOfType<TilteManager>();
            engine::GameObject* play = title ? title->m_PlayButton.get() : nullptr;
            d.closed = tapped && play && play->activeInHierarchy();
            continue;
        }
        out.Draw();
        bool hasMine = false, hasTheirs = false;
        for (const auto& t : out.scene().drawnTexts()) {
            const engine::ObjectName& name = t.text->gameObject().name;
            hasMine |= name == mine;
            hasTheirs |= name == theirs;
            if (d.frames == 0 && t.text->transform().IsChildOf(popup->transform())) ++d.beforeOpen;
        }
        ++d.frames;
        d.shown += hasMine;
        d.other += hasTheirs;
        if (d.frames == 60) { // open and read: the player accepts
            out.WritePng(frontend_test::OutPng(std::getenv("FIZZLEPOP_PRIVACY_PNG"),
                                               "frontend_privacy_" + mine + ".png"));
            if (engine::GameObject* accept = engine::GameObject::Find("Button_Accept")) {
                const engine::Vector2 at = frontend_test::ScreenOf(*accept);
                engine::Input::FeedPointerDown(at);
                Frames(2);
                engine::Input::FeedPointerUp(at);
                tapped = true;
            }
        }
    }
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
    return d;
}

TEST(PrivacyNoticeWindow, ShowsOneNoticeFromItsFirstFrameToItsClose) {
    for (LanguageType language : {LanguageType::English, LanguageType::SimpleChinese}) {
        SCOPED_TRACE(language == LanguageType::English ? "English" : "Simplified Chinese");
        const Drawn d = WatchNotice(language);
        ASSERT_GT(d.frames, 60) << "the notice never opened";
        EXPECT_EQ(d.other, 0) << "the other language's notice drawn over it";
        EXPECT_GT(d.shown, 40) << "the player's notice is read";
        EXPECT_EQ(d.beforeOpen, 0) << "the pop-up drawn whole before its opening";
        EXPECT_TRUE(d.closed) << "Accept closed the notice and the title's Play came";
    }
}

} // namespace
