// The top bar's video button for three more moves: at five moves left it slides in to the
// screen's left edge with its "+3" written whole inside it, and a tap on it under the mouse
// watches the desktop's video and gives the three moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/ItemManager.h"
#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/App.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "frontend/Window.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bool Playing() {
    const M_GamePlay* gp = M_GamePlay::Instance.get();
    const LevelManager* lm = LevelManager::Instance.get();
    return gp && lm && lm->isLevelLoaded && gp->m_gameState() == M_GameState::playing;
}

int Colour(const M_GamePlay& gp, int x, int y) {
    if (x < 0 || y < 0 || x > 8 || y > 8) return 0;
    const ItemManager* im = gp.ItemAt(x, y);
    if (!im || im->ItemType != M_ItemType::Normal) return 0;
    const int c = static_cast<int>(im->m_Color);
    return c >= 1 && c <= 6 ? c : 0;
}

// A horizontal swap of (x, y) with (x + 1, y) that lines up three through the moved cell.
bool FindMatchingSwap(const M_GamePlay& gp, int& sx, int& sy) {
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x) {
            const int c = Colour(gp, x, y), d = Colour(gp, x + 1, y);
            if (c == 0 || d == 0 || c == d) continue;
            // c lands on x + 1: three in its column, or two more to its right.
            auto at = [&](int i, int j) { return i == x ? d : i == x + 1 ? c : Colour(gp, i, j); };
            int v = 1;
            for (int j = y - 1; j >= 0 && Colour(gp, x + 1, j) == c; --j)
                ++v;
            for (int j = y + 1; j <= 8 && Colour(gp, x + 1, j) == c; ++j)
                ++v;
            const bool row = at(x + 2, y) == c && at(x + 3, y) == c;
            if (v >= 3 || row) {
                sx = x;
                sy = y;
                return true;
            }
        }
    return false;
}

Vector2 CellOnScreen(const M_GamePlay& gp, int x, int y) {
    const Vector3 s =
        engine::Camera::main()->WorldToScreenPoint(gp.ItemAt(x, y)->transform().position());
    return Vector2{s.x, s.y};
}

// A rectangle's corners in the 1080x1920 layout (origin at the screen's centre).
engine::Rect LayoutRect(const engine::Transform& t) {
    const engine::Rect r = static_cast<const engine::RectTransform&>(t).rect();
    const Vector3 lo = t.TransformPoint(Vector3{r.x, r.y, 0});
    const Vector3 hi = t.TransformPoint(Vector3{r.x + r.width, r.y + r.height, 0});
    return engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Brings the level to six moves, makes one matching swap with the mouse, waits for the button
// and taps it.
class Player : public engine::Component {
public:
    bool swapped = false, buttonIn = false, done = false;
    int movesAfterSwap = -1, movesAfterVideo = -1;
    engine::Rect button, caption;

    void Update() override {
        M_GamePlay* gp = M_GamePlay::Instance.get();
        LevelManager* lm = LevelManager::Instance.get();
        UIHeadManager* head = engine::GameObject::FindObjectOfType<UIHeadManager>();
        if (!gp || !lm || !head) return;
        ++frame_;
        switch (stage_) {
        case 0: // settled play: six moves left, then drag a candy one cell right
            if (!Playing() || ++settled_ < 20) return;
            lm->SetSteps(6);
            head->changeStep(6);
            if (!FindMatchingSwap(*gp, sx_, sy_)) return Quit(3);
            from_ = CellOnScreen(*gp, sx_, sy_);
            to_ = CellOnScreen(*gp, sx_ + 1, sy_);
            engine::Input::FeedPointerDown(from_);
            at_ = frame_;
            stage_ = 1;
            return;
        case 1:
            if (frame_ == at_ + 3) engine::Input::FeedPointerMove((from_ + to_) * 0.5f);
            if (frame_ == at_ + 6) engine::Input::FeedPointerMove(to_);
            if (frame_ == at_ + 9) {
                engine::Input::FeedPointerUp(to_);
                stage_ = 2;
            }
            return;
        case 2: { // the warning plays, then the button slides in and stands still
            engine::GameObject* ads = head->adsButton.get();
            if (lm->StepLeft == 5) swapped = true;
            if (!ads || !ads->activeInHierarchy()) return Timeout(600);
            const auto& r = static_cast<const engine::RectTransform&>(ads->transform());
            if (std::abs(r.anchoredPosition().x + 7) > 0.5f ||
                std::abs(std::remainder(ads->transform().localEulerAngles.z, 360.0f)) > 0.5f)
                return Timeout(600);
            buttonIn = true;
            movesAfterSwap = lm->StepLeft;
            button = LayoutRect(ads->transform());
            if (engine::Transform* t = ads->transform().Find("Text")) caption = LayoutRect(*t);
            const Vector2 centre{button.x + button.width / 2 + 540,
                                 button.y + button.height / 2 + 960};
            engine::Input::FeedPointerDown(centre);
            tap_ = centre;
            at_ = frame_;
            stage_ = 3;
            return;
        }
        case 3:
            if (frame_ == at_ + 2) engine::Input::FeedPointerUp(tap_);
            if (frame_ > at_ + 2 && lm->StepLeft == movesAfterSwap + 3 && frame_ > at_ + 120) {
                movesAfterVideo = lm->StepLeft;
                return Quit(0);
            }
            return Timeout(400);
        default:
            return;
        }
    }

private:
    void Quit(int rc) {
        done = true;
        stage_ = 9;
        engine::Engine::RequestQuit(rc);
    }
    // Gives up a stage that waited too long; the checks tell what was missing.
    void Timeout(int frames) {
        if (++waited_ > frames) Quit(0);
    }
    int stage_ = 0, frame_ = 0, at_ = 0, settled_ = 0, waited_ = 0;
    int sx_ = 0, sy_ = 0;
    Vector2 from_, to_, tap_;
};

TEST(ExtraMovesButtonWindow, SlidesInWholeAndGivesThreeMoves) {
    frontend_test::UseOffscreenVideoWithoutDisplay();
    frontend_test::OpenLevel(3);
    engine::Settings::Set("video_answer", "ok");
    auto& player = engine::GameObject::Create("Player").AddComponent<Player>();
    frontend::WindowOptions opt;
    opt.frames = 2400;
    opt.screenshot = frontend_test::OutPng(nullptr, "frontend_extra_moves_button.png");
    const int rc = frontend::RunWindow(opt);
    engine::Settings::Unset("video_answer");
    ASSERT_TRUE(player.done) << "the script never finished";
    ASSERT_EQ(rc, 0) << "no matching swap on the board";
    EXPECT_TRUE(player.swapped) << "the drag made no move";
    ASSERT_TRUE(player.buttonIn) << "the video button never came in";
    // The button may tuck a few units behind the screen's edge; its "+3" (about 70 units wide)
    // is centred in it and stands clear of the edge.
    const float buttonMid = player.button.x + player.button.width / 2;
    const float captionMid = player.caption.x + player.caption.width / 2;
    EXPECT_GT(player.button.x + player.button.width, 100.0f - 540.0f)
        << "the button stays off screen";
    EXPECT_NEAR(captionMid, buttonMid, 1.0f) << "the caption is not centred in the button";
    EXPECT_GT(captionMid, 50.0f - 540.0f) << "the caption is cut by the screen's left edge";
    EXPECT_EQ(player.movesAfterVideo, player.movesAfterSwap + 3) << "the video gave no three moves";
    engine::Engine::Reset();
}

} // namespace
