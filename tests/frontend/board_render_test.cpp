// The window's drawing, rendered offscreen with SDL's software renderer into a pixel buffer:
// a board built from the item templates shows each cell's candy in its colour with the marks
// of its special kind; interface images, fills, group alpha and texts show as expected.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/SquareManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "frontend/Look.h"
#include "frontend/Png.h"
#include "frontend/SceneRenderer.h"
#include "foundation/widgets/WidgetKit.h"
#include "level/LevelManager.h"
#include "offscreen.h"
#include "screen_setup.h"
#include "support/Frames.h"

using testkit::Frames;

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using frontend_test::Near;
using frontend_test::Offscreen;
using frontend_test::Rgb;
using frontend_test::Str;
using frontend_test::ToRgb;

namespace {

class Render : public ::testing::Test {
protected:
    void SetUp() override { cam = &frontend_test::FreshScreen(); }
    void TearDown() override { engine::Engine::Reset(); }

    Vector2 Screen(Vector3 world) const {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    }

    engine::Camera* cam = nullptr;
};

// The board of the level controller: squares from their template, items in the item grid.
class BoardRender : public Render {
protected:
    void SetUp() override {
        Render::SetUp();
        cam->orthographicSize = 1300; // the 9 x 160 board across the width
        ItemTemplates::RegisterAll();
        engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
        board = &engine::GameObject::Create("Board");
        gp = &board->AddComponent<M_GamePlay>();
        board->AddComponent<MapManager>();
        const engine::Template* sq = engine::Resources::LoadTemplate(ItemTemplates::kSquare);
        ASSERT_NE(sq, nullptr);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                auto& go = engine::Instantiate(*sq, &board->transform());
                go.transform().localPosition = Cell(x, y);
                auto* s = go.GetComponent<SquareManager>();
                s->PosX = x;
                s->PosY = y;
                gp->FloorPool[x][y] = s;
            }
    }
    Vector3 Cell(int x, int y) const {
        return Vector3{(x - 4) * gp->UnitScale, (y - 4) * gp->UnitScale, 0};
    }
    ItemManager& Item(const std::string& templ, int x, int y) {
        const engine::Template* t = engine::Resources::LoadTemplate(templ);
        EXPECT_NE(t, nullptr) << templ;
        auto& go = engine::Instantiate(*t, &board->transform());
        go.transform().localPosition = Cell(x, y);
        auto* im = go.GetComponent<ItemManager>();
        im->X = x;
        im->Y = y;
        gp->ItemPool[x][y] = &go;
        return *im;
    }
    // A point of a candy's picture, (u, v) in 0..1 of its drawn circle.
    Vector2 CandyPoint(const engine::GameObject& item, float u, float v) const {
        const Vector3 p = item.transform().position();
        // 100-unit pictures drawn inside a 6% margin.
        return Screen(p + Vector3{-44 + 88 * u, -44 + 88 * v, 0});
    }

    engine::GameObject* board = nullptr;
    M_GamePlay* gp = nullptr;
};

TEST_F(BoardRender, CellsShowTheCandyColoursOfTheItemGrid) {
    // Every colour in every column, no two alike side by side, and the specials along the top.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 8; ++y)
            Item(ItemTemplates::CandyPath(1 + (x + 2 * y) % 6), x, y);
    Item(ItemTemplates::SpecialPath(M_ItemType::FourMarch_Row), 0, 8).m_Color =
        M_ItemColor::Color_R;
    Item(ItemTemplates::SpecialPath(M_ItemType::FourMarch_Column), 1, 8).m_Color =
        M_ItemColor::Color_B;
    Item(ItemTemplates::SpecialPath(M_ItemType::CrossMarch), 2, 8).m_Color = M_ItemColor::Color_Y;
    Item(ItemTemplates::SpecialPath(M_ItemType::FiveMarch), 3, 8);
    Item(ItemTemplates::SpecialPath(M_ItemType::SquareMarch), 4, 8).m_Color = M_ItemColor::Color_V;
    for (int x = 0; x < 5; ++x)
        gp->ItemAt(x, 8)->setSprite();
    Frames(5);

    Offscreen out;
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(out.scene().hasFont()) << out.scene().error();
    out.Draw();
    const char* png = std::getenv("FIZZLEPOP_FRONTEND_PNG");
    EXPECT_TRUE(out.WritePng(frontend_test::OutPng(png, "frontend_board.png")));

    int checked = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            ItemManager* im = gp->ItemAt(x, y);
            if (!im || im->ItemType != M_ItemType::Normal) continue;
            const Rgb want = ToRgb(frontend::CandyColor(static_cast<int>(im->m_Color)));
            const Rgb got = out.At(CandyPoint(im->gameObject(), 0.5f, 0.4f));
            EXPECT_TRUE(Near(got, want))
                << "cell " << x << "," << y << " colour " << static_cast<int>(im->m_Color)
                << " shows " << Str(got) << " not " << Str(want);
            ++checked;
        }
    EXPECT_EQ(checked, 72);

    // Between the candies: the square's floor, not a candy colour.
    const Rgb floor = out.At(Screen(Cell(4, 4) + Vector3{0, 60, 0}));
    for (int c = 1; c <= 7; ++c)
        EXPECT_FALSE(Near(floor, ToRgb(frontend::CandyColor(c)), 40)) << c;
    EXPECT_FALSE(Near(floor, ToRgb(cam->backgroundColor), 10)) << "no floor drawn";

    const Rgb white{235, 235, 235};
    const auto& row = *gp->ItemPool[0][8];
    const auto& col = *gp->ItemPool[1][8];
    // The row special has horizontal stripes, the column special vertical ones.
    EXPECT_TRUE(Near(out.At(CandyPoint(row, 0.3f, 0.5f)), white, 30));
    EXPECT_TRUE(Near(out.At(CandyPoint(row, 0.5f, 0.41f)), ToRgb(frontend::CandyColor(4))));
    EXPECT_TRUE(Near(out.At(CandyPoint(col, 0.5f, 0.3f)), white, 30));
    EXPECT_TRUE(Near(out.At(CandyPoint(col, 0.41f, 0.5f)), ToRgb(frontend::CandyColor(3))));
    // The cross has a white plus over its colour (and shape); the square special a white frame.
    const auto& cross = *gp->ItemPool[2][8];
    EXPECT_TRUE(Near(out.At(CandyPoint(cross, 0.5f, 0.3f)), white, 30));
    EXPECT_TRUE(Near(out.At(CandyPoint(cross, 0.3f, 0.5f)), white, 30));
    EXPECT_GT(out.Count(CandyPoint(cross, 0, 0), CandyPoint(cross, 1, 1),
                        ToRgb(frontend::CandyColor(2)), 12),
              150);
    const auto& sq = *gp->ItemPool[4][8];
    EXPECT_TRUE(Near(out.At(CandyPoint(sq, 0.27f, 0.5f)), white, 30));
    EXPECT_TRUE(Near(out.At(CandyPoint(sq, 0.5f, 0.5f)), ToRgb(frontend::CandyColor(5))));
    // The five-match shows every candy colour on a dark ball.
    const auto& five = *gp->ItemPool[3][8];
    for (int c = 1; c <= 6; ++c)
        EXPECT_GT(out.Count(CandyPoint(five, 0, 0), CandyPoint(five, 1, 1),
                            ToRgb(frontend::CandyColor(c)), 12),
                  40)
            << "colour " << c;
    EXPECT_TRUE(Near(out.At(CandyPoint(five, 0.2f, 0.5f)), Rgb{58, 42, 34}, 12));
}

TEST_F(BoardRender, HiddenAndMovedItemsAreDrawnWhereTheyAre) {
    ItemManager& a = Item(ItemTemplates::CandyPath(4), 2, 2);
    ItemManager& b = Item(ItemTemplates::CandyPath(3), 6, 6);
    Frames(2);
    b.gameObject().SetActive(false);
    a.gameObject().transform().localPosition = Cell(3, 2);
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    const Rgb red = ToRgb(frontend::CandyColor(4)), blue = ToRgb(frontend::CandyColor(3));
    EXPECT_TRUE(Near(out.At(Screen(Cell(3, 2) + Vector3{0, -8, 0})), red));
    EXPECT_FALSE(Near(out.At(Screen(Cell(2, 2) + Vector3{0, -8, 0})), red, 40));
    EXPECT_FALSE(Near(out.At(Screen(Cell(6, 6) + Vector3{0, -8, 0})), blue, 40));
}

// A board piece whose view draws nothing yet still shows: its kind's picture; a picture with
// no file is drawn as its name's tile and listed once.
TEST_F(BoardRender, PiecesWithoutAViewShowTheirKindsPicture) {
    auto& go = engine::GameObject::Create("Stone", &board->transform());
    go.transform().localPosition = Cell(6, 2);
    engine::GameObject::Create("Item", &go.transform());
    go.AddComponent<ItemManager>().ItemType = M_ItemType::Stone;
    Item(ItemTemplates::CandyPath(4), 2, 2); // a candy keeps its own picture
    auto& lost = engine::GameObject::Create("Lost", &board->transform());
    lost.transform().localPosition = Cell(4, 6);
    lost.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create("No Such Picture", {140, 140});
    Frames(2);
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    out.Draw();
    // The stone's grey body, off its cracks and highlight.
    EXPECT_TRUE(Near(out.At(Screen(Cell(6, 2) + Vector3{13, -13, 0})), Rgb{184, 191, 204}, 16))
        << Str(out.At(Screen(Cell(6, 2) + Vector3{13, -13, 0})));
    EXPECT_TRUE(
        Near(out.At(Screen(Cell(2, 2) + Vector3{0, -8, 0})), ToRgb(frontend::CandyColor(4))));
    const Rgb tile = ToRgb(frontend::ColorOfName("No Such Picture"));
    EXPECT_TRUE(Near(out.At(Screen(Cell(4, 6) + Vector3{0, -55, 0})), tile, 12))
        << Str(out.At(Screen(Cell(4, 6) + Vector3{0, -55, 0})));
    EXPECT_EQ(out.scene().missingPictures(), std::vector<std::string>{"No Such Picture"});
}

// Later sorting orders draw over earlier ones, whatever the scene order.
TEST_F(Render, SortingOrderDecidesWhatIsOnTop) {
    auto sprite = [](const char* name, int order, float z) -> engine::SpriteRenderer& {
        auto& go = engine::GameObject::Create(name);
        go.transform().localPosition = Vector3{0, 0, z};
        auto& sr = go.AddComponent<engine::SpriteRenderer>();
        sr.sprite = engine::Sprite::Create(name, Vector2{200, 200});
        sr.sortingOrder = order;
        return sr;
    };
    sprite("Normal_3", 5, 0); // red, on top
    sprite("Normal_0", 1, 0); // blue, under
    sprite("Normal_1", 5, 5); // green: same order, farther away, so under the red
    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(Near(out.At(Screen(Vector3{0, -20, 0})), ToRgb(frontend::CandyColor(4))));
}

TEST_F(Render, InterfaceFillsGroupsAndTexts) {
    auto& canvasGo = engine::GameObject::Create("Canvas");
    canvasGo.AddComponent<engine::RectTransform>();
    canvasGo.AddComponent<engine::Canvas>();
    canvasGo.AddComponent<engine::CanvasScaler>();
    auto& crt = static_cast<engine::RectTransform&>(canvasGo.transform());
    crt.sizeDelta = Vector2{1080, 1920};
    auto image = [&](const char* name, Vector2 pos, Vector2 size, Color c,
                     engine::Transform* parent = nullptr) -> engine::Image& {
        auto& go = engine::GameObject::Create(name, parent ? parent : &canvasGo.transform());
        go.AddComponent<engine::RectTransform>();
        auto& rt = static_cast<engine::RectTransform&>(go.transform());
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        auto& img = go.AddComponent<engine::Image>();
        img.color = c;
        return img;
    };
    // A bar filled halfway from the left.
    auto& bar = image("Bar", {0, 400}, {400, 60}, Color{0, 1, 0, 1});
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    // A red panel inside a group faded out: not drawn.
    auto& groupGo = engine::GameObject::Create("Group", &canvasGo.transform());
    groupGo.AddComponent<engine::RectTransform>();
    groupGo.AddComponent<engine::CanvasGroup>().alpha = 0;
    image("Hidden", {0, 0}, {300, 300}, Color{1, 0, 0, 1}, &groupGo.transform());
    // A title in white on a dark panel.
    image("Panel", {0, -400}, {600, 200}, Color{0.1f, 0.1f, 0.1f, 1});
    auto& textGo = engine::GameObject::Create("Title", &canvasGo.transform());
    textGo.AddComponent<engine::RectTransform>();
    auto& trt = static_cast<engine::RectTransform&>(textGo.transform());
    trt.sizeDelta = Vector2{600, 200};
    trt.SetAnchoredPosition({0, -400});
    auto& text = textGo.AddComponent<engine::Text>();
    text.text = "<b>Level</b> 12";
    text.fontSize = 80;
    text.alignment = engine::TextAnchor::MiddleCenter;

    // An icon without art or text of its own says its picture's name.
    image("Icon", {300, 0}, {240, 120}, Color::white()).sprite =
        engine::Sprite::Create("icon_heart");

    Offscreen out;
    ASSERT_TRUE(out.ok());
    ASSERT_TRUE(out.scene().hasFont()) << out.scene().error();
    out.Draw();
    const Vector2 mid{540, 960};
    EXPECT_TRUE(Near(out.At(mid + Vector2{-100, 400}), Rgb{0, 255, 0}));
    EXPECT_FALSE(Near(out.At(mid + Vector2{100, 400}), Rgb{0, 255, 0}, 60));
    EXPECT_FALSE(Near(out.At(mid), Rgb{255, 0, 0}, 60));
    // Text pixels on the panel, none of the tag's letters (the panel is 600 wide, the text
    // far less with the tags taken out).
    const int lit =
        out.Count(mid + Vector2{-300, -500}, mid + Vector2{300, -300}, Rgb{255, 255, 255});
    EXPECT_GT(lit, 800);
    EXPECT_GT(out.Count(mid + Vector2{180, -60}, mid + Vector2{420, 60}, Rgb{255, 255, 255}), 100);
    EXPECT_EQ(out.Count(mid + Vector2{-300, -500}, mid + Vector2{-230, -300}, Rgb{255, 255, 255}),
              0);
}

// The widget kit's boxes: stretchable pictures tinted by the colour the caller gave, their
// rounded edges kept at one size whatever the box; covers over the whole screen stay plain.
TEST_F(Render, KitBoxesAreFramedPicturesInTheirCallersColour) {
    engine::Transform& cover = frontend_test::ScreenCover();
    WidgetKit::MakePanel(cover, "Wide", {0, 500}, {900, 200}, Color{1, 0, 0, 1});
    WidgetKit::MakePanel(cover, "Tall", {-300, -200}, {200, 700}, Color{1, 0, 0, 1});
    WidgetKit::MakeButton(cover, "Go", "", {200, -100}, {300, 120}, Color{0, 1, 0, 1}, [] {});
    WidgetKit::MakeImage(cover, "Track", {200, -500}, {400, 40}, Color{1, 1, 1, 1});
    engine::Image& fill =
        WidgetKit::MakeImage(cover, "Fill", {200, -500}, {400, 40}, Color{1, 0, 1, 1});
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.5f;

    Offscreen out;
    ASSERT_TRUE(out.ok());
    out.Draw();
    EXPECT_TRUE(out.scene().missingPictures().empty());
    const Vector2 mid{540, 960};
    const Rgb red = out.At(mid + Vector2{0, 500});
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g + red.b, 20);
    for (Vector2 p : {Vector2{-450, 500}, Vector2{-400, 50}}) {
        // Corners are rounded off: the cover shows there, on the wide and the tall box alike.
        EXPECT_TRUE(Near(out.At(mid + p + Vector2{1, 99}), Rgb{0, 0, 128}, 30))
            << Str(out.At(mid + p + Vector2{1, 99}));
    }
    // A dozen units in from a side edge is the box, not a stretched corner.
    EXPECT_GT(out.At(mid + Vector2{-450 + 12, 500}).r, 150);
    EXPECT_GT(out.At(mid + Vector2{-400 + 12, -200}).r, 150);
    // The button is green and has a lip darker than its face.
    const Rgb face = out.At(mid + Vector2{200, -100});
    const Rgb lip = out.At(mid + Vector2{200, -100 - 50});
    EXPECT_GT(face.g, 200);
    EXPECT_LT(face.r + face.b, 20);
    EXPECT_LT(lip.g, face.g - 40);
    // The bar's fill covers its left half, the track shows on the right.
    const Rgb left = out.At(mid + Vector2{100, -500});
    const Rgb right = out.At(mid + Vector2{300, -500});
    EXPECT_GT(left.r, 180);
    EXPECT_LT(left.g, 40);
    EXPECT_GT(right.g, 180);
    // The cover over the whole screen is a plain rectangle to its very corner.
    EXPECT_TRUE(Near(out.At(Vector2{0.5f, 0.5f}), Rgb{0, 0, 128}, 3))
        << Str(out.At(Vector2{0.5f, 0.5f}));
}

} // namespace

TEST(Look, SpriteNamesGiveTheCandyColoursAndMarks) {
    // Picture slots back to the colour codes the items use (G, Y, B, R, V, O, Bless).
    struct Case {
        int slot, code;
    };
    for (Case c :
         {Case{1, 1}, Case{5, 2}, Case{0, 3}, Case{3, 4}, Case{4, 5}, Case{2, 6}, Case{6, 7}})
        EXPECT_EQ(frontend::ColourCodeOfSlot(c.slot), c.code) << c.slot;
    EXPECT_EQ(frontend::LookOf("FourMarch_Row_3").mark, frontend::Mark::StripesRow);
    EXPECT_EQ(frontend::LookOf("FourMarch_Column_3").mark, frontend::Mark::StripesColumn);
    EXPECT_EQ(frontend::LookOf("CrossMarch_0").mark, frontend::Mark::Cross);
    EXPECT_EQ(frontend::LookOf("FiveMarch_7").mark, frontend::Mark::Rainbow);
    EXPECT_EQ(frontend::LookOf("SquareMarch_4").mark, frontend::Mark::InnerSquare);
    EXPECT_EQ(frontend::LookOf("Frozen3").count, 3);
    EXPECT_EQ(frontend::LookOf("").shape, frontend::Shape::None);
    // Unknown pictures: a labelled tile, the same colour every time.
    EXPECT_EQ(frontend::LookOf("btn_play").shape, frontend::Shape::Label);
    EXPECT_TRUE(frontend::LookOf("btn_play").color == frontend::LookOf("btn_play").color);
}
