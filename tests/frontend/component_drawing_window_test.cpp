// What the window draws from the engine's components beyond plain pictures: kit images cut by
// a radial fill, images with a material a caller put in, text outlines, skeletons slot by slot
// where their bones are (in the world and inside a pop-up's canvas), particles where the system
// has them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"
#include "offscreen.h"
#include "screen_setup.h"
#include "support/Frames.h"
#include "foundation/widgets/CustomOutline.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using frontend_test::kCoverColor;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::Rgb;
using frontend_test::Str;
using testkit::Frames;

namespace {

const Vector2 kMid{540, 960};
const Rgb kCover{0, 0, 128};

class ComponentDrawing : public ::testing::Test {
protected:
    void SetUp() override { frontend_test::FreshScreen().backgroundColor = kCoverColor; }
    void TearDown() override {
        engine::SkeletonData::ClearCache();
        engine::Engine::Reset();
    }
    static engine::Transform& Cover() { return frontend_test::ScreenCover(); }
};

// A timer's ring drawn a quarter full: the framed picture cut to a quarter from the top,
// clockwise, its rounded corner still rounded (a plain pie would fill it).
TEST_F(ComponentDrawing, KitImageWithARadialFillShowsThePieOfItsPicture) {
    engine::Transform& cover = Cover();
    engine::Image& ring =
        WidgetKit::MakeImage(cover, "Ring", {0, 0}, {400, 400}, Color{1, 0, 0, 1});
    ASSERT_FALSE(ring.material.name.empty());
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillAmount = 0.25f;
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.scene().missingPictures().empty());
    const Rgb in = out.At(kMid + Vector2{100, 100});
    EXPECT_GT(in.r, 180) << Str(in);
    EXPECT_LT(in.g + in.b, 40) << Str(in);
    for (Vector2 p : {Vector2{-100, 100}, Vector2{100, -100}, Vector2{-100, -100}})
        EXPECT_TRUE(Near(out.At(kMid + p), kCover, 10)) << Str(out.At(kMid + p));
    // The top right corner of the box is outside the picture's rounded corner.
    EXPECT_TRUE(Near(out.At(kMid + Vector2{198, 198}), kCover, 10))
        << Str(out.At(kMid + Vector2{198, 198}));
    // Empty: nothing drawn.
    ring.fillAmount = 0;
    out.Draw();
    EXPECT_TRUE(Near(out.At(kMid + Vector2{100, 100}), kCover, 10));
}

// A material put in by a caller: a sprite-less image shows the picture it names; a shining
// one ("_Bright") lays its picture's light (a glint), else the image's own, over the image by
// its amount, sprite or kit frame alike; without "_Bright" a sprite shows as it is.
TEST_F(ComponentDrawing, ImagesShowTheMaterialACallerPutIn) {
    engine::Transform& cover = Cover();
    engine::Image& button =
        WidgetKit::MakeImage(cover, "Swapped", {-250, 500}, {300, 120}, Color{0, 1, 0, 1});
    engine::Material frame;
    frame.name = "UiButton";
    button.material = frame;

    struct Case {
        const char* sprite;   // null: a kit image
        const char* material; // the shining material's picture (null: the kit's)
        float x;
    };
    const Case cases[] = {
        {nullptr, nullptr, -300}, {"Normal_3", "Shine", 0}, {"Normal_3", "", 300}};
    const Color dim{0.5f, 0.5f, 0.5f, 1};
    for (const Case& c : cases) {
        for (float y : {-300.0f, 0.0f}) {
            engine::Image& img = WidgetKit::MakeImage(cover, "Shown", {c.x, y}, {200, 200}, dim);
            if (c.sprite) img.sprite = engine::Sprite::Create(c.sprite);
            engine::Material shine = img.material;
            if (c.material) shine.name = c.material;
            if (y == 0.0f) shine.SetFloat("_Bright", 0.8f);
            img.material = shine;
        }
    }
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.scene().missingPictures().empty());
    // The button's face and its darker lip.
    const Rgb face = out.At(kMid + Vector2{-250, 500});
    const Rgb lip = out.At(kMid + Vector2{-250, 500 - 50});
    EXPECT_GT(face.g, 200) << Str(face);
    EXPECT_LT(lip.g, face.g - 40) << Str(lip);
    for (const Case& c : cases) {
        const Rgb plain = out.At(kMid + Vector2{c.x, -300});
        const Rgb lit = out.At(kMid + Vector2{c.x, 0});
        const int gain = (lit.r + lit.g + lit.b) - (plain.r + plain.g + plain.b);
        EXPECT_GT(gain, 60) << c.x << " " << Str(plain) << " " << Str(lit);
    }
    // The glint's white core over the red ball; the ball's own light keeps it red.
    EXPECT_GT(out.At(kMid).g, 90) << Str(out.At(kMid));
    EXPECT_LT(out.At(kMid + Vector2{300, 0}).g, 60) << Str(out.At(kMid + Vector2{300, 0}));
}

// A skeleton whose animation carries a hand out along a bone, a body on the root: each slot's
// picture is where its bone is at that moment, and a follower rides the bone.
const char* kArmData = R"({
  "name": "Arm",
  "animations": {"reach": {"duration": 1,
                           "bones": {"arm": {"translate": [[0, 0, 0], [1, 300, 0]]}}},
                 "hide": {"duration": 1, "slots": {"hand": {"attachment": [[0, null]]}}}},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 0, "y": 0}],
  "slots": [{"name": "body", "bone": "root", "attachment": "Normal_0", "x": 0, "y": -200,
             "width": 120, "height": 120},
            {"name": "hand", "bone": "arm", "attachment": "Normal_3", "width": 100,
             "height": 100}]
})";

engine::SkeletonDataRef ArmData() {
    auto data = engine::SkeletonData::Parse(kArmData, "Arm");
    EXPECT_NE(data, nullptr);
    return data;
}

bool Red(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}

TEST_F(ComponentDrawing, SkeletonSlotsAreDrawnWhereTheirBonesAre) {
    auto& go = engine::GameObject::Create("Arm");
    auto& sk = go.AddComponent<engine::SkeletonAnimation>();
    sk.skeletonData = ArmData();
    ASSERT_TRUE(sk.valid());
    sk.Initialize(true);
    sk.state().SetAnimation(0, "reach", false);
    Frames(31); // half way
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.scene().missingPictures().empty());
    EXPECT_TRUE(Red(out.At(kMid + Vector2{150, 0}))) << Str(out.At(kMid + Vector2{150, 0}));
    EXPECT_FALSE(Red(out.At(kMid))) << Str(out.At(kMid));
    // The body stays on the root, below.
    const Rgb body = out.At(kMid + Vector2{0, -200});
    EXPECT_GT(body.b, body.r + 60) << Str(body);
    Frames(40); // held at its end
    out.Draw();
    EXPECT_TRUE(Red(out.At(kMid + Vector2{300, 0}))) << Str(out.At(kMid + Vector2{300, 0}));
    // An animation that hides the hand's attachment.
    sk.state().SetAnimation(0, "hide", false);
    Frames(2);
    out.Draw();
    EXPECT_EQ(out.Count(kMid + Vector2{-60, -60}, kMid + Vector2{360, 60}, Rgb{220, 40, 40}, 80),
              0);
}

// The candy tree's case: a world skeleton laid out in a pop-up's canvas, over the pop-up's
// panel, its bubble on the moving bone.
TEST_F(ComponentDrawing, WorldSkeletonInAPopupCanvasIsDrawnInTheCanvas) {
    engine::GameObject& canvas = WidgetKit::MakeCanvas("Popup", 10);
    engine::GameObject& panel =
        WidgetKit::MakePanel(canvas.transform(), "Panel", {0, 0}, {900, 1200}, Color{1, 1, 1, 1});
    engine::GameObject& treeGo =
        WidgetKit::MakeNode(panel.transform(), "Tree", {-200, 300}, {400, 400});
    auto& tree = treeGo.AddComponent<engine::SkeletonAnimation>();
    tree.skeletonData = ArmData();
    tree.Initialize(true);
    engine::GameObject& bubble =
        WidgetKit::MakeNode(treeGo.transform(), "Bubble", {0, 0}, {60, 60});
    WidgetKit::MakeImage(bubble.transform(), "Back", {0, 0}, {60, 60}, Color{0, 1, 0, 1});
    auto& follow = bubble.AddComponent<engine::BoneFollower>();
    follow.skeletonRenderer = &tree;
    ASSERT_TRUE(follow.SetBone("arm"));
    tree.state().SetAnimation(0, "reach", false);
    Frames(61); // the arm 300 to the right, the hand with it
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const Vector2 treeAt = kMid + Vector2{-200, 300};
    // The body under the root, drawn over the panel.
    const Rgb body = out.At(treeAt + Vector2{0, -200});
    EXPECT_GT(body.b, body.r + 60) << Str(body);
    // The hand's slot and the bubble's picture, both on the bone at the end of its move (the
    // bubble, a later sibling of the panel's tree, is drawn over the hand).
    const Rgb bubbleAt = out.At(treeAt + Vector2{300, 0});
    EXPECT_GT(bubbleAt.g, 180) << Str(bubbleAt);
    EXPECT_TRUE(Red(out.At(treeAt + Vector2{300, 38}))) << Str(out.At(treeAt + Vector2{300, 38}));
}

// A burst of particles half way through their life: a ring of the particles' picture (or soft
// dots) round the emitter at their speed, sized by the curve over their life, gone after it.
TEST_F(ComponentDrawing, ParticlesAreDrawnWhereTheSystemHasThem) {
    struct Case {
        const char* picture; // the renderer's material (empty: soft dots)
        Rgb seen;
    };
    for (const Case& c : {Case{"", Rgb{0, 255, 0}}, Case{"Normal_3", Rgb{220, 40, 40}}}) {
        SCOPED_TRACE(c.picture);
        engine::Engine::Reset();
        SetUp();
        auto& go = engine::GameObject::Create("Burst");
        auto& ps = go.AddComponent<engine::ParticleSystem>();
        ps.Stop(); // a burst alone
        ps.emission.rateOverTime = 0;
        ps.main.startLifetime = 1.0f;
        ps.main.startSpeed = 400.0f;
        ps.main.startSize = 120.0f;
        ps.main.startColor = *c.picture ? Color::white() : Color{0, 1, 0, 1};
        ps.shape.arc = 180;
        ps.sizeOverLifetime.enabled = true;
        ps.sizeOverLifetime.size = engine::AnimationCurve{{0, 1}, {1, 0}};
        ps.colorOverLifetime.enabled = true;
        ps.colorOverLifetime.end = Color{1, 1, 1, 0};
        if (*c.picture)
            go.AddComponent<engine::ParticleSystemRenderer>().material().name = c.picture;
        ps.Emit(24);
        Frames(30); // half a second: 200 out, 60 across
        ASSERT_EQ(ps.particleCount(), 24);
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        EXPECT_TRUE(out.scene().missingPictures().empty());
        int ring = 0, inside = 0, outside = 0;
        for (int a = 0; a < 360; a += 3) {
            const float r = static_cast<float>(a) * 3.14159265f / 180.0f;
            const Vector2 dir{std::cos(r), std::sin(r)};
            ring += Near(out.At(kMid + dir * 200), c.seen, 150) ? 1 : 0;
            inside += Near(out.At(kMid + dir * 120), c.seen, 150) ? 1 : 0;
            outside += Near(out.At(kMid + dir * 300), c.seen, 150) ? 1 : 0;
        }
        EXPECT_GT(ring, 12);
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(outside, 0);
        // Once their life is over nothing is left.
        Frames(40);
        out.Draw();
        EXPECT_EQ(out.Count(kMid - Vector2{400, 400}, kMid + Vector2{400, 400}, c.seen, 120), 0);
    }
}

// A text's outline effect (eight copies in its colour under the letters): drawn while it is on
// and its colour shows, nothing of it otherwise.
TEST_F(ComponentDrawing, TextOutlinesShowWhileOnAndVisible) {
    struct Case {
        float alpha;
        bool on;
        bool shows;
    };
    const Case cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
    const Rgb red{255, 0, 0};
    for (const Case& c : cases) {
        engine::Engine::Reset();
        SetUp();
        engine::Transform& cover = Cover();
        engine::Text& text =
            WidgetKit::MakeText(cover, "Label", "HH", {0, 0}, {600, 300}, 160, Color{1, 1, 1, 1});
        auto& outline = text.gameObject().AddComponent<CustomOutline>();
        outline.effectColor = Color{1, 0, 0, c.alpha};
        outline.m_size = 6;
        outline.SetEnabled(c.on);
        Offscreen out;
        ASSERT_TRUE(out.ok());
        out.Draw();
        const int reds = out.Count(kMid - Vector2{300, 150}, kMid + Vector2{300, 150}, red, 60);
        EXPECT_EQ(reds > 100, c.shows) << "alpha " << c.alpha << ", on " << c.on << ": " << reds;
        EXPECT_GT(
            out.Count(kMid - Vector2{300, 150}, kMid + Vector2{300, 150}, Rgb{255, 255, 255}, 30),
            500)
            << "the letters stay on top";
    }
}

// A framed panel's nine parts meet without a seam at any window size: across its middle, from
// rim to rim, no pixel shows the cover under it.
TEST_F(ComponentDrawing, FramedPanelPartsMeetAtEveryWindowSize) {
    engine::Transform& cover = Cover();
    engine::Image& panel =
        WidgetKit::MakeImage(cover, "Framed", {0, 0}, {700, 500}, Color{1, 1, 1, 1});
    engine::Material frame;
    frame.name = "UiPanel";
    panel.material = frame;
    const int sizes[][2] = {{1080, 1920}, {701, 1247},  {543, 965}, {811, 1442},
                            {1003, 1783}, {1500, 1247}, {389, 692}, {1337, 2377}};
    for (const auto& size : sizes) {
        Offscreen out(size[0], size[1]);
        ASSERT_TRUE(out.ok());
        out.Draw();
        const float k =
            std::min(static_cast<float>(size[0]) / 1080.0f, static_cast<float>(size[1]) / 1920.0f);
        const Vector2 origin{(static_cast<float>(size[0]) - 1080 * k) / 2,
                             (static_cast<float>(size[1]) - 1920 * k) / 2};
        // Output pixels of a layout point (from the screen's centre).
        auto at = [&](Vector2 p) { return out.At(origin + (kMid + p) * k); };
        int seams = 0;
        for (float u = -330; u <= 330; u += 1 / k)
            seams += Near(at({u, 0}), kCover, 40) ? 1 : 0;
        for (float v = -230; v <= 230; v += 1 / k)
            seams += Near(at({0, v}), kCover, 40) ? 1 : 0;
        EXPECT_EQ(seams, 0) << "window " << size[0] << "x" << size[1];
    }
}

} // namespace
