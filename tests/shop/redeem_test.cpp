// The redeem pop-up's form check.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "shop/RedeemGiftManager.h"

namespace {

// The text is filled with '#' to show that the characters do not matter. Only lengths 5 and 19
// pass, and the lengths on either side of each are tried, so a range check would fail.
TEST(Redeem, TheFormIsTheLengthOnly) {
    engine::Engine::Reset();
    RedeemGiftManager::RegisterTemplate();
    engine::GameObject& go =
        engine::Instantiate(*engine::Resources::FindTemplate(RedeemGiftManager::kTemplate),
                            engine::Vector3{}, engine::Vector3{});
    auto* r = go.GetComponent<RedeemGiftManager>();
    // One tick lets the new object start before its fields are read; the mark must then be hidden.
    engine::Engine::Tick(1.0f / 60.0f);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->m_JudgeFormat->gameObject().activeSelf());
    for (const auto& [len, ok] :
         {std::pair{5, true}, std::pair{19, true}, std::pair{4, false}, std::pair{6, false},
          std::pair{18, false}, std::pair{20, false}}) {
        SCOPED_TRACE(len);
        r->m_TextReedom->SetText(std::string(static_cast<std::size_t>(len), '#'));
        r->OnEndEdit(r->m_TextReedom->text());
        EXPECT_EQ(r->isFormatRight, ok);
        EXPECT_TRUE(r->m_JudgeFormat->gameObject().activeSelf());
        // The picture is picked by index: 1 for a right length, 0 for a wrong one.
        EXPECT_EQ(r->m_JudgeFormat->sprite, r->ImageIsFormatRight[ok ? 1 : 0]);
    }
    // No text is not treated as a wrong length: the mark disappears instead of showing the
    // wrong-length picture.
    r->OnEndEdit("");
    EXPECT_FALSE(r->m_JudgeFormat->gameObject().activeSelf()) << "empty hides the mark";
    EXPECT_FALSE(r->isFormatRight);
    engine::Engine::Reset();
}

TEST(Redeem, TheMessageBoxGoesWithItsButton) {
    engine::Engine::Reset();
    RedeemMessage::RegisterTemplate();
    engine::GameObject& go =
        engine::Instantiate(*engine::Resources::FindTemplate(RedeemMessage::kTemplate),
                            engine::Vector3{}, engine::Vector3{});
    // The Ref turns false when the box is destroyed, which is seen after the tick that follows the
    // click.
    engine::Ref<engine::GameObject> box(&go);
    engine::Engine::Tick(1.0f / 60.0f);
    engine::Transform* close = go.transform().Find("Scaler/Close");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    engine::Engine::Tick(1.0f / 60.0f);
    EXPECT_FALSE(box);
    engine::Engine::Reset();
}

} // namespace
