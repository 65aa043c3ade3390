// The skin screen as the window draws it: drawn offscreen over a level, the grid's worn skin
// framed and the close button in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "foundation/tuning/M_Functions.h"
#include "level_open.h"
#include "map/RoleSkin.h"
#include "map/SkinManager.h"
#include "offscreen.h"

using frontend_test::Frames;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::ScreenOf;
using frontend_test::ToRgb;

namespace {

// Puts on the first skin of the grid through its own click handler, so the frame is shown by the
// same path a player's tap takes, then samples one pixel of the close button.
TEST(SkinScreenWindow, TheSkinScreenDrawsItsGridAndClose) {
    OpenLevel(3);
    engine::Prefs::SetInt(M_Functions::LastLevel, 60); // every hero open
    Frames(30);
    SkinManager* m = SkinManager::Open();
    Frames(90);
    engine::Transform& grid = m->skinContent->transform();
    // An ASSERT leaves the test at once, so GetChild(0) below is reached only when the grid has at
    // least one cell.
    ASSERT_GT(grid.childCount(), 0);
    grid.GetChild(0)->gameObject().GetComponent<RoleSkin>()->OnWearSkinButtonClick();
    // The frame's state and the picture are read only after two more frames, which lets the click
    // take effect on the screen.
    Frames(2);
    ASSERT_TRUE(m->m_Frame->activeSelf());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_SKINS_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_skins.png")));
    engine::Transform* close = m->transform().Find("Scaler/Scaler/Bottom/Close");
    ASSERT_NE(close, nullptr);
    // Sampled 40 pixels left of and 40 above the button's point, to meet its red ground instead of
    // the sign on it.
    EXPECT_TRUE(Near(out.At(ScreenOf(close->gameObject()) + engine::Vector2{-40, 40}),
                     ToRgb(engine::Color{0.7f, 0.3f, 0.3f, 1}), 30))
        << "the close button";
}

} // namespace
