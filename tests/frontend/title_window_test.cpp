// The title screen as the window draws it once its cover has opened: the game's name stands out
// from the cover behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "map/MapScene.h"
#include "offscreen.h"
#include "ui/LevelSceneUi.h"
#include "ui/TilteManager.h"
#include "ui/TitleScene.h"

using frontend_test::Frames;
using frontend_test::Offscreen;
using frontend_test::Rgb;

namespace {

// Contrast of two colours as the ratio of their relative luminances (each +0.05), 1 to 21.
float Luminance(Rgb c) {
    auto lin = [](int v) {
        const float s = static_cast<float>(v) / 255.0f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float Contrast(Rgb a, Rgb b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(TitleWindow, TheNameStandsOutFromTheCover) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    engine::Engine::Reset();
    engine::Debug::SetEnabled(false);
    engine::Screen::Reset();
    engine::Prefs::OpenInMemory();
    M_GameData::IsPrivacyProvided(true);
    TitleScene::Register();
    MapScene::Register();
    LevelSceneUi::Register();
    engine::SceneManager::LoadScene(TitleScene::kBuildIndex);
    // The cover opens, then Play comes.
    engine::GameObject* play = nullptr;
    for (int f = 0; f < 600 && !(play && play->activeInHierarchy()); ++f) {
        Frames(1);
        if (auto* title = engine::GameObject::FindObjectOfType<TilteManager>())
            play = title->m_PlayButton.get();
    }
    ASSERT_TRUE(play && play->activeInHierarchy()) << "the title never showed Play";
    Frames(30);
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.WritePng(
        frontend_test::OutPng(std::getenv("FIZZLEPOP_FRONTEND_TITLE_PNG"), "frontend_title.png")));
    const engine::GameObject* name = engine::GameObject::Find("Text_Title");
    ASSERT_NE(name, nullptr);
    const auto* text = name->GetComponent<engine::Text>();
    const Rgb letters = frontend_test::ToRgb(text->color);
    bool drawn = false;
    for (const auto& t : out.scene().drawnTexts()) {
        if (t.text != text) continue;
        drawn = true;
        // Each edge of a letter, left and right: the pixel a few steps past it, whatever lies
        // there (an outline, the cover), is clearly lighter or darker than the letter.
        int edges = 0, clear = 0;
        for (int y = static_cast<int>(t.y0); y < static_cast<int>(t.y1); ++y)
            for (int x = static_cast<int>(t.x0); x < static_cast<int>(t.x1); ++x) {
                auto at = [&](int px) { return out.At({px + 0.5f, 1920 - y - 0.5f}); };
                if (!frontend_test::Near(at(x), letters, 24)) continue;
                for (const int step : {-4, 4}) {
                    const Rgb past = at(x + step);
                    if (frontend_test::Near(past, letters, 24)) continue;
                    ++edges;
                    if (Contrast(past, letters) >= 3.0f) ++clear;
                }
            }
        EXPECT_GT(edges, 200) << "the name's letters";
        EXPECT_GE(clear * 4, edges * 3)
            << clear << " of " << edges << " letter edges stand out from what is around them";
    }
    EXPECT_TRUE(drawn) << "the game's name is not drawn";
}

} // namespace
