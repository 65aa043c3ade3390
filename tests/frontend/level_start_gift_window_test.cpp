// The level-start pop-up of a level before the gift levels as the window draws it: where no
// gift box can be opened yet, the box shows as a picture, not as a blank tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "board/M_GamePlay.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/tuning/Vals.h"
#include "level_open.h"
#include "offscreen.h"
#include "ui/PopupManager.h"

using frontend_test::Frames;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;
using frontend_test::ScreenOf;

namespace {

TEST(LevelStartGiftWindow, BeforeTheGiftLevelsTheBoxShowsAPicture) {
    OpenLevel(3);
    Frames(60);
    ASSERT_LT(3, Vals::Inst()._giftAdsLevel) << "level 3 comes before the gift levels";
    M_GamePlay::Instance->OpenPopupStart();
    Frames(120);
    PopupManager* p = engine::GameObject::FindObjectOfType<PopupManager>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->_imgNoGift.get(), nullptr);
    ASSERT_TRUE(p->_imgNoGift->activeInHierarchy());
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_NO_GIFT_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_no_gift.png")));
    for (const std::string& name : out.scene().missingPictures())
        EXPECT_NE(name, "PreGiftBox");
    // A blank tile is one flat colour; the box's picture has its lid, ribbon and shading.
    const engine::Vector2 c = ScreenOf(*p->_imgNoGift);
    int lo = 255 * 3, hi = 0;
    for (int dy = -60; dy <= 60; dy += 4)
        for (int dx = -60; dx <= 60; dx += 4) {
            const auto px =
                out.At(c + engine::Vector2{static_cast<float>(dx), static_cast<float>(dy)});
            const int sum = px.r + px.g + px.b;
            lo = std::min(lo, sum);
            hi = std::max(hi, sum);
        }
    EXPECT_GT(hi - lo, 90) << "the no-gift picture is drawn as one flat tile";
}

} // namespace
