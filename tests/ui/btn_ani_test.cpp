// Tagged button animations: the registry by tag, group entries and the click phase.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "foundation/tweens/TweenPos.h"
#include "foundation/tweens/TweenScale.h"
#include "support/Frames.h"
#include "ui/Aux_BtnAni.h"

using testkit::Frames;

namespace {

class BtnAni : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // A button with one entry, one idle and one click tween (0.5 s each).
    static Aux_BtnAni& Button(const std::string& tag, bool withIn = true) {
        engine::GameObject& go = engine::GameObject::Create("Button");
        go.AddComponent<engine::RectTransform>();
        auto make = [&go] {
            auto& t = go.AddComponent<CommonCode::TweenScale>();
            t._duration = 0.5f;
            return engine::Ref<CommonCode::Tween>(&t);
        };
        auto in = make();
        auto idle = make();
        auto click = make();
        auto& a = go.AddComponent<Aux_BtnAni>();
        a._tag = tag;
        Aux_BtnAni::remove(a); // registered again under its tag
        Aux_BtnAni::reg(a);
        if (withIn) a._in = {in};
        a._default = {idle};
        a._click = {click};
        a._autoStart = false;
        Frames(3); // started: every tween reset and stopped
        return a;
    }
};

TEST_F(BtnAni, AnEmptyTagIsFoundUnderBase) {
    Aux_BtnAni& a = Button("");
    EXPECT_EQ(Aux_BtnAni::_glbList()["base"].count(&a), 1u);
    int ends = 0;
    Aux_BtnAni::grpIn("base", [&ends] { ++ends; });
    EXPECT_TRUE(a.rInTween());
    Frames(60);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(a.rInTween());
}

TEST_F(BtnAni, GroupsThatAreEmptyOrUnknown) {
    int ends = 0;
    Aux_BtnAni::_glbList()["empty"]; // a registered tag with no buttons
    Aux_BtnAni::grpIn("empty", [&ends] { ++ends; });
    Aux_BtnAni::grpIn("nobody", [&ends] { ++ends; });
    Frames(60);
    EXPECT_EQ(ends, 0);
}

TEST_F(BtnAni, AClickDuringTheEntryStopsEveryTweenFirst) {
    Aux_BtnAni& a = Button("grp");
    a.ui_in(nullptr);
    Frames(5);
    ASSERT_TRUE(a._in[0]->enabled());
    a.ui_onClick(nullptr, nullptr);
    EXPECT_FALSE(a._in[0]->enabled()) << "the entry is stopped";
    EXPECT_TRUE(a._click[0]->enabled());
    Frames(60);
    EXPECT_TRUE(a._default[0]->enabled()) << "idle after the click";
    // Without entry tweens the idle phase starts at once.
    Aux_BtnAni& b = Button("grp2", false);
    int ends = 0;
    b.ui_in([&ends] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(b._default[0]->enabled());
}

// A phase tween that sits on another object (an icon of the button, say) is copied onto the
// button with its settings, and the copy is what plays.
TEST_F(BtnAni, TweensOnOtherObjectsAreCopiedOntoTheButton) {
    engine::GameObject& icon = engine::GameObject::Create("Icon");
    auto& source = icon.AddComponent<CommonCode::TweenScale>();
    source._duration = 0.3f;
    source._to = engine::Vector3{1.2f, 1.2f, 1};
    source.SetEnabled(false); // it waits for its button
    engine::GameObject& go = engine::GameObject::Create("Button");
    go.AddComponent<engine::RectTransform>();
    auto& own = go.AddComponent<CommonCode::TweenPos>();
    auto& a = go.AddComponent<Aux_BtnAni>();
    a._click = {engine::Ref<CommonCode::Tween>(&source), engine::Ref<CommonCode::Tween>(&own)};
    a._autoStart = false;
    Frames(3);
    ASSERT_EQ(a._click.size(), 2u);
    auto* copy = dynamic_cast<CommonCode::TweenScale*>(a._click[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->gameObject(), &go);
    EXPECT_FLOAT_EQ(copy->_duration, 0.3f);
    EXPECT_FLOAT_EQ(copy->_to.x, 1.2f);
    EXPECT_EQ(a._click[1].get(), &own) << "a tween on the button stays";
    a.ui_onClick(nullptr, nullptr);
    EXPECT_TRUE(copy->enabled());
    Frames(9);
    EXPECT_GT(go.transform().localScale.x, 1.0f) << "the copy moves the button";
    EXPECT_FLOAT_EQ(icon.transform().localScale.x, 1.0f) << "not the icon";
}

} // namespace
