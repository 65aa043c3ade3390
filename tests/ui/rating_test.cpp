// The rate-us and comment pop-ups: the comment's close and send, five stars and four.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "platform/ZQ_SDKServerHelper.h"
#include "support/Frames.h"
#include "ui/PopupManager_Comment.h"
#include "ui/PopupManager_Fabulous.h"

using testkit::Frames;

namespace {

// Plays the rate-us pop-up together with the comment pop-up it opens, and checks what reaches the
// player's saved state, the SDK helper and the store page. SetUp opens a rate-us pop-up whose
// finishing callback raises chain, so chain tells whether and how often the flow has moved on.
// Tests press buttons by calling the handlers directly, then run frames to let delayed closes
// happen.
class Rating : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Debug::SetEnabled(false);
        engine::Prefs::OpenInMemory();
        engine::Application::ResetForTests(); // no store page opened by an earlier test
        M_GameData::ResetRuntimeValues();
        engine::Clock::Set(engine::Clock::FromDate(2026, 3, 10, 12, 0, 0));
        // The helper is a shared instance that Engine::Reset is not relied on to empty, so calls
        // recorded earlier would otherwise be counted here.
        ZQ_SDKServerHelper::Instance().calls.clear();
        chain = 0;
        f = PopupManager_Fabulous::Open([this] { ++chain; });
        Frames(30);
    }
    void TearDown() override { engine::Engine::Reset(); }
    static long StoreOpens() {
        const auto& urls = engine::Application::openedUrls();
        return std::count(urls.begin(), urls.end(), M_Functions::APPURL);
    }
    static PopupManager_Comment* Comment() {
        return engine::GameObject::FindObjectOfType<PopupManager_Comment>();
    }
    // Stops being usable once the pop-up has closed, so tests confirm the closing through
    // FindObjectOfType and not through this pointer.
    PopupManager_Fabulous* f = nullptr;
    int chain = 0;
};

TEST_F(Rating, ClosingTheCommentLeavesRateUsUsable) {
    f->SetStars(3);
    EXPECT_TRUE(f->Button_Fabulous->activeSelf());
    f->OnButtonClick(*f->Button_Fabulous);
    ASSERT_NE(Comment(), nullptr);
    // While isEnd is set the close button has no effect; closing the comment without sending
    // clears it, and the next close then runs the callback once.
    EXPECT_TRUE(f->isEnd);
    f->OnButtonClick(*f->Button_Close); // waits for the comment
    Frames(30);
    EXPECT_EQ(chain, 0);
    Comment()->OnCloseButtonClick();
    Frames(70);
    EXPECT_EQ(Comment(), nullptr);
    EXPECT_FALSE(f->isEnd);
    EXPECT_TRUE(ZQ_SDKServerHelper::Instance().calls.empty());
    f->OnButtonClick(*f->Button_Close);
    Frames(70);
    EXPECT_EQ(chain, 1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupManager_Fabulous>(), nullptr);
}

TEST_F(Rating, SendingClosesCommentNowAndRateUsHalfASecondLater) {
    f->SetStars(2);
    f->OnButtonClick(*f->Button_Fabulous);
    PopupManager_Comment* c = Comment();
    ASSERT_NE(c, nullptr);
    Frames(30);
    c->_TextInput->SetText("too hard");
    c->OnCommentButtonClick();
    c->OnCommentButtonClick(); // a second press within the second is refused
    const auto& calls = ZQ_SDKServerHelper::Instance().calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "SendComment");
    // The comment carries the star count as text after the message, here 2 from SetStars(2).
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"too hard", "2"}));
    Frames(24); // 0.4 s
    EXPECT_EQ(chain, 0);
    // Now 36 frames, or 0.6 s, after sending: the half-second delay has passed and the callback
    // has run. The 120 further frames show that it doesn't run again.
    Frames(12);
    EXPECT_EQ(chain, 1);
    Frames(120);
    EXPECT_EQ(chain, 1);
    EXPECT_EQ(Comment(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<PopupManager_Fabulous>(), nullptr);
    EXPECT_EQ(StoreOpens(), 0);
}

TEST_F(Rating, StarsDecideTheStorePage) {
    struct Case {
        int stars;
        long storeOpens;
        bool comment;
    };
    for (const Case c : {Case{5, 1, false}, Case{4, 0, true}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.stars);
        SetUp();
        const long before = StoreOpens();
        // The zero case never calls SetStars, so the button is switched on by hand below to make
        // the press possible.
        if (c.stars > 0) f->SetStars(c.stars);
        f->Button_Fabulous->SetActive(true);
        f->OnButtonClick(*f->Button_Fabulous);
        // The repeated press must change nothing: five stars still open the store page once and
        // run the callback once.
        f->OnButtonClick(*f->Button_Fabulous);
        Frames(70);
        EXPECT_EQ(StoreOpens() - before, c.storeOpens);
        EXPECT_EQ(Comment() != nullptr, c.comment);
        EXPECT_EQ(M_GameData::IsPlayerClickFiveStar(), c.stars == 5);
        // With fewer than five stars the comment is still open, so the callback has not run yet.
        EXPECT_EQ(chain, c.stars == 5 ? 1 : 0);
    }
}

TEST_F(Rating, StarsLightUpToTheChosenOne) {
    f->SetStars(4);
    // Sprite 1 is the lit star and sprite 0 the unlit one; four stars light indexes 0 to 3.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->Stars[static_cast<std::size_t>(i)]->sprite, f->Spr_Star[i < 4 ? 1 : 0]) << i;
    // Choosing fewer stars must also put out those lit before, so index 1 goes back to sprite 0.
    f->SetStars(1);
    EXPECT_EQ(f->Stars[1]->sprite, f->Spr_Star[0]);
    EXPECT_EQ(f->StarCount, 1);
}

} // namespace
