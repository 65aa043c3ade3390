// The skill bar's hero beside the goal panel, as the window draws it in play: a level with a
// college skill shows that skill's hero, a level without one the hero of the default skill (as
// its victory and fail pop-ups do); either stands there in its resting loop and talks on when
// a tutorial's text is tapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "collect/SkillManManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "level_open.h"
#include "offscreen.h"

using frontend_test::Frames;
using frontend_test::Offscreen;

namespace {

TEST(SkillHeroWindow, StandsInItsRestingLoopWithOrWithoutASkill) {
    // 20 has no college skill; 49 has one of kind 0, whose hero is the green one.
    for (const int level : {20, 49}) {
        SCOPED_TRACE(level);
        frontend_test::OpenLevel(level);
        Frames(60 * 4);
        SkillManManager* bar = engine::GameObject::FindObjectOfType<SkillManManager>();
        ASSERT_NE(bar, nullptr);
        engine::SkeletonAnimation* hero = bar->m_Anim_SkillMan.get();
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(hero->valid()) << "the hero has no skeleton";
        EXPECT_EQ(hero->skeletonData->name, "Hero_G");
        const engine::TrackEntry* playing = hero->state().GetCurrent(0);
        ASSERT_NE(playing, nullptr) << "the hero plays nothing";
        EXPECT_EQ(playing->animationName(), "XH");
        EXPECT_TRUE(playing->loop);
        // Its loop moves it: the pose a third of a second later differs.
        ASSERT_FALSE(hero->skeleton().bones().empty());
        const float before = hero->skeleton().bones()[0].worldScaleY;
        Frames(20);
        EXPECT_NE(hero->skeleton().bones()[0].worldScaleY, before) << "the hero stands frozen";
        // Drawn: the pixels around it change when it is hidden.
        const engine::Vector3 at =
            engine::Camera::main()->WorldToScreenPoint(hero->transform().position());
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        const char* png = std::getenv("FIZZLEPOP_FRONTEND_SKILL_HERO_PNG");
        EXPECT_TRUE(out.WritePng(
            frontend_test::OutPng(png, "frontend_skill_hero_" + std::to_string(level) + ".png")));
        std::vector<frontend_test::Rgb> with;
        for (int y = -80; y < 80; y += 4)
            for (int x = -80; x < 80; x += 4)
                with.push_back(
                    out.At({at.x + static_cast<float>(x), at.y + static_cast<float>(y)}));
        hero->gameObject().SetActive(false);
        out.Draw();
        hero->gameObject().SetActive(true);
        int changed = 0;
        std::size_t i = 0;
        for (int y = -80; y < 80; y += 4)
            for (int x = -80; x < 80; x += 4)
                if (!frontend_test::Near(
                        with[i++],
                        out.At({at.x + static_cast<float>(x), at.y + static_cast<float>(y)}), 8))
                    ++changed;
        EXPECT_GT(changed, 150) << "the hero is not drawn";
        // A tap on a tutorial's text: the hero's talk goes on past its tap animation.
        bar->ShuoHuaClick();
        Frames(45);
        EXPECT_EQ(bar->CurrentAnimation(), "SH_XH") << "the talk stopped after the tap";
        engine::Engine::Reset();
    }
}

} // namespace
