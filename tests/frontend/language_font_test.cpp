// Texts are drawn with their language's font: Chinese with the configured CJK font, not as
// the window font's empty boxes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUITxt.h"
#include "foundation/text/LanguageUtil.h"
#include "frontend/SceneRenderer.h"
#include "offscreen.h"

namespace {

using engine::Vector2;
using frontend_test::Offscreen;
using frontend_test::Rgb;

// Pixels a font lights for a text at a size, drawn alone.
int LitPixels(const std::string& fontFile, const char* text, int size) {
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), size);
    // A font that will not open gives -1 and a text that will not render gives 0, so the test's
    // check for more than 0 catches both.
    if (!f) return -1;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    int lit = 0;
    if (s) {
        // RGBA32 fixes the byte order in memory on every machine, so the byte at offset 3 of a
        // pixel is its alpha.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* px = static_cast<const Uint8*>(rgba->pixels);
        // The text is white throughout, so only alpha tells letter from background. Above 160 of
        // 255 counts as lit, which leaves out faint smoothed edges. Rows step by pitch because a
        // surface may pad them beyond w * 4 bytes.
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                lit += px[y * rgba->pitch + x * 4 + 3] > 160;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(f);
    return lit;
}

class LanguageFont : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::Reset();
        engine::Prefs::OpenInMemory();
        engine::Resources::SetRoot({}); // the shipped tables and configuration
        // The language is set before both singletons are reset, so that whatever they read
        // afterwards finds Chinese.
        engine::Settings::Set("language", "ChineseSimplified");
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
        auto& camGo = engine::GameObject::Create("Main Camera");
        camGo.tag = "MainCamera";
        camGo.transform().localPosition = engine::Vector3{0, 0, -10};
        camGo.AddComponent<engine::Camera>().orthographicSize = 960;
    }
    // The override is cleared before the singletons are reset, so that the next test does not
    // inherit Chinese from them.
    void TearDown() override {
        engine::Engine::Reset();
        engine::Settings::ClearOverrides();
        LanguageConfig::ResetInstance();
        LanguageUtil::ResetInstance();
    }
};

TEST_F(LanguageFont, ChineseIsDrawnWithTheConfiguredFont) {
    const auto zh = LanguageConfig::instance().GetFont(LanguageType::SimpleChinese);
    ASSERT_TRUE(zh.has_value());
    ASSERT_TRUE(std::filesystem::is_regular_file(*zh))
        << *zh << " is missing: scripts/setup.sh installs fonts-wqy-microhei";

    auto& canvasGo = engine::GameObject::Create("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    canvasGo.AddComponent<engine::Canvas>();
    canvasGo.AddComponent<engine::CanvasScaler>();
    static_cast<engine::RectTransform&>(canvasGo.transform()).sizeDelta = Vector2{1080, 1920};
    auto& go = engine::GameObject::Create("Title", &canvasGo.transform());
    // Held inactive until the rect, the font size and the key are all in place, so that activation
    // finds the object complete.
    go.SetActive(false);
    go.AddComponent<engine::RectTransform>();
    static_cast<engine::RectTransform&>(go.transform()).sizeDelta = Vector2{800, 300};
    auto& text = go.AddComponent<engine::Text>();
    text.fontSize = 120;
    text.alignment = engine::TextAnchor::MiddleCenter;
    go.AddComponent<LanguageUITxt>().key = "Title_Gold";
    go.SetActive(true);
    engine::Engine::Tick(1.0f / 60.0f);
    ASSERT_EQ(text.text, "金币");
    ASSERT_EQ(text.font, *zh);

    Offscreen out;
    ASSERT_TRUE(out.ok());
    ASSERT_TRUE(out.scene().hasFont()) << out.scene().error();
    out.Draw();
    // The middle of the 1080x1920 target. Reaching 400 and 150 from it covers x 140 to 940 and y
    // 810 to 1110, exactly the title's 800x300 box.
    const Vector2 mid{540, 960};
    const int drawn =
        out.Count(mid - Vector2{400, 150}, mid + Vector2{400, 150}, Rgb{255, 255, 255}, 90);
    const int withZh = LitPixels(std::string(*zh), "金币", 120);
    const int withWindowFont = LitPixels(frontend::FindFont(), "金币", 120);
    ASSERT_GT(withZh, 0);
    // The two fonts light clearly different amounts (glyphs against empty boxes); the window
    // shows the Chinese font's.
    ASSERT_GT(std::abs(withZh - withWindowFont), withZh / 3);
    // The tolerance of a fifth is narrower than the third by which the fonts must differ, so the
    // wrong font cannot pass. If the Chinese font lights 6000 pixels, the window font's count is
    // more than 2000 away and the drawing must come within 1200.
    EXPECT_NEAR(drawn, withZh, withZh / 5) << "window font would light " << withWindowFont;
    if (const char* dir = std::getenv("FIZZLEPOP_TEST_PNG_DIR"))
        out.WritePng(std::string(dir) + "/language_font.png");
}

} // namespace
