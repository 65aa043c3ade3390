/*
 * Checks the helpers that work on interface objects: choosing a font by language, setting labels
 * and alpha, forwarding pointer clicks, and reading animation lengths. The font tests depend on
 * two shared instances, one holding the fonts for each language and one the current language.
 * Their fixture fills both before a test and puts them back afterwards. SetFont changes a text's
 * position as well as its font, so both are checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/text/IgnoreLanguageFont.h"
#include "foundation/text/LanguageConfig.h"
#include "foundation/text/LanguageUtil.h"
#include "ui/GuiEvt.h"

namespace {

class LanguageFonts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        LanguageConfig::instance().fontSets = {{LanguageType::SimpleChinese, "zh-font"},
                                               {LanguageType::English, "en-font"}};
        LanguageUtil::instance().SetLanguageType(LanguageType::SimpleChinese);
        engine::GameObject& obj = engine::GameObject::Create("Label");
        // Y() casts the transform to RectTransform without a check, so the object must have one.
        obj.AddComponent<engine::RectTransform>();
        text = &obj.AddComponent<engine::Text>();
        // The lift expected for Chinese is 4.0, a tenth of this size.
        text->fontSize = 40;
    }
    void TearDown() override {
        // Both instances outlive the test, so the language and the font list are reset for
        // whatever runs next.
        LanguageUtil::instance().SetLanguageType(LanguageType::English);
        LanguageConfig::instance().fontSets.clear();
    }
    float Y() const {
        return static_cast<engine::RectTransform&>(text->transform()).anchoredPosition().y;
    }
    engine::Text* text = nullptr;
};

} // namespace

TEST_F(LanguageFonts, ChineseLiftAppliesOnceAndIsTakenBack) {
    Common_Expand::SetFont(text);
    EXPECT_EQ(text->font, "zh-font");
    EXPECT_FLOAT_EQ(Y(), 4.0f);
    // SetFont may run many times on one text, so the lift must not add up; repeating it without a
    // guard would give 8 and then 12.
    Common_Expand::SetFont(text);
    Common_Expand::SetFont(text);
    EXPECT_FLOAT_EQ(Y(), 4.0f); // not lifted again
    LanguageUtil::instance().SetLanguageType(LanguageType::English);
    Common_Expand::SetFont(text);
    EXPECT_EQ(text->font, "en-font");
    // Leaving Chinese subtracts the lift that was applied, which brings the text back from 4 to 0.
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(LanguageFonts, MarkedTextsAndMissingFontsKeepTheirFont) {
    text->gameObject().AddComponent<IgnoreLanguageFont>();
    Common_Expand::SetFont(text);
    // The marker component stops both the font change and the lift.
    EXPECT_EQ(text->font, "Default");
    EXPECT_FLOAT_EQ(Y(), 0.0f);

    LanguageConfig::instance().fontSets.clear();
    engine::GameObject& other = engine::GameObject::Create("Other");
    auto& plain = other.AddComponent<engine::Text>();
    Common_Expand::SetFont(&plain);
    // With no font listed for the language, the text keeps the one it has.
    EXPECT_EQ(plain.font, "Default");
}

TEST_F(LanguageFonts, ComponentFormReachesActiveDescendants) {
    engine::GameObject& root = engine::GameObject::Create("Panel");
    auto& a = engine::GameObject::Create("A", &root.transform()).AddComponent<engine::Text>();
    engine::GameObject& hidden = engine::GameObject::Create("B", &root.transform());
    auto& b = hidden.AddComponent<engine::Text>();
    hidden.SetActive(false);
    // Given a transform and not a text, SetFont goes through the objects below it. Inactive B is
    // passed over and keeps its old font.
    Common_Expand::SetFont(&root.transform());
    EXPECT_EQ(a.font, "zh-font");
    EXPECT_EQ(b.font, "Default");
}

TEST(InterfaceHelpers, LabelAlphaAndPointerForwarder) {
    engine::Engine::Reset();
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    engine::GameObject& title = engine::GameObject::Create("Title", &panel.transform());
    auto& label = title.AddComponent<engine::Text>();
    Common_Expand::setLabel(&panel, "Title", "Level 7");
    // A child name that does not exist is ignored without an exception.
    Common_Expand::setLabel(&panel, "Missing", "x");
    EXPECT_EQ(label.text, "Level 7");
    Common_Expand::setAlpha(&label, 0.25f);
    EXPECT_FLOAT_EQ(label.color.a, 0.25f);
    EXPECT_FLOAT_EQ(label.color.r, 1.0f);

    GuiEvt& evt = Common_Expand::onGui(panel);
    // The first call adds the component and later calls return the same one, so listeners added
    // through either reference end up together.
    EXPECT_EQ(&Common_Expand::onGui(panel), &evt);
    int clicks = 0;
    evt.click.AddListener([&](engine::GameObject& obj, engine::PointerEventData&) {
        EXPECT_EQ(&obj, &panel);
        ++clicks;
    });
    engine::PointerEventData data;
    // The listener runs inside this call, so the count can be checked without running a frame.
    evt.OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
}

TEST(DataReaders, AnimationDurationOrInvalidArgument) {
    auto data = engine::SkeletonData::Parse(
        R"({"name": "Hero", "animations": {"RC": {"duration": 1.25}}})", "test");
    ASSERT_NE(data, nullptr);
    engine::SkeletonState state;
    state.SetData(data);
    EXPECT_FLOAT_EQ(Common_Expand::getDuration(state, "RC"), 1.25f);
    try {
        Common_Expand::getDuration(state, "XH");
        // Reached only if nothing was thrown; without it a missing exception would let the test
        // pass.
        FAIL() << "no error for an unknown animation";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Animation not found: XH");
    }
}
