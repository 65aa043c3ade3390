// The level-start pop-up's template: panel, stars, the two looks, the gift box with its four
// boxes, progress row and cooldown, the booster icons and the win-streak strip.
#include "engine/Animation.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "level/MapGuides.h"
#include "ui/PopupCanvas_Start_Bottom.h"
#include "ui/PopupManager.h"
#include "foundation/text/TapHint.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

using engine::Color;
using engine::GameObject;

const Color kInk{0.45f, 0.22f, 0.1f, 1};

// The cast is not checked at run time, so pass only images whose transform really is a
// RectTransform.
engine::RectTransform& RectOf(engine::Image& img) {
    return static_cast<engine::RectTransform&>(img.transform());
}

// Builds everything under one "Gift" node and stores the parts in the fields of m. Positions are
// relative to that node, so moving it moves the boxes, bars, timer and booster icons together.
void BuildGift(PopupManager& m, engine::Transform& bg) {
    GameObject& gift = WidgetKit::MakeNode(bg, "Gift", {0, -20}, {900, 420});
    // Before the gift levels the box shows greyed out: boosters to come, none to open yet.
    engine::Image& noGift = WidgetKit::MakeImage(gift.transform(), "NoGift", {0, 40}, {200, 200},
                                                 {0.6f, 0.6f, 0.6f, 0.8f});
    noGift.sprite = engine::Sprite::Create("PreGiftBox", {200, 200});
    m._imgNoGift = &noGift.gameObject();
    const Color boxColors[4] = {{0.95f, 0.55f, 0.3f, 1},
                                {0.9f, 0.4f, 0.6f, 1},
                                {0.6f, 0.35f, 0.9f, 1},
                                {0.95f, 0.3f, 0.35f, 1}};
    // The four boxes lie on the same spot and all start inactive, so showing one means activating
    // it and keeping the other three off. The index k is shared by the node name, the tint and the
    // Giftbag slot: k = 2 is "Box2", tinted with the third colour.
    for (int k = 0; k < 4; ++k) {
        GameObject& box =
            WidgetKit::MakeNode(gift.transform(), "Box" + std::to_string(k), {0, 40}, {300, 300});
        GameObject& bgn = WidgetKit::MakeNode(box.transform(), "bg", {0, 0}, {300, 300});
        WidgetKit::MakeImage(bgn.transform(), "path", {0, -120}, {300, 40}, {0.7f, 0.6f, 0.5f, 1});
        WidgetKit::MakeImage(box.transform(), "plate", {0, -100}, {260, 60},
                             {0.8f, 0.7f, 0.55f, 1});
        GameObject& gb = WidgetKit::MakeNode(box.transform(), "giftbag", {0, 20}, {220, 220});
        auto& sk = gb.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load(PopupManager::GiftSkeletonPath);
        // All four load the same skeleton, so this tint is what tells one gift bag from another.
        sk.skeleton().color = boxColors[k];
        // Keeps the skeleton from taking touches meant for Button_Gift, which covers the same
        // area.
        sk.raycastTarget = false;
        // A child of the gift bag rather than of the box, so the badge follows the bag when that
        // moves or scales.
        GameObject& ads = WidgetKit::MakeNode(gb.transform(), "ads", {0, 120}, {160, 60});
        WidgetKit::MakeImage(ads.transform(), "icon", {-50, 0}, {50, 50}, {1, 1, 1, 1});
        WidgetKit::MakeText(ads.transform(), "Text", "AD", {20, 0}, {100, 60}, 36, kInk);
        box.SetActive(false);
        m.Giftbag[static_cast<std::size_t>(k)] = &box;
    }
    // The tap on the box.
    engine::Ref<PopupManager> self(&m);
    // One invisible button (alpha 0) serves all four boxes. It is their sibling, not a child, so
    // it stays active whichever box is switched on or off.
    engine::Button& tap = WidgetKit::MakeButton(gift.transform(), "Button_Gift", "", {0, 40},
                                                {300, 300}, Color{1, 1, 1, 0}, [self] {
                                                    if (PopupManager* p = self.get())
                                                        p->ui_btnGift();
                                                });
    (void)tap;
    m.Text_GiftCount = &WidgetKit::MakeText(gift.transform(), "Text_GiftCount", "", {170, 150},
                                            {160, 70}, 44, kInk);
    m.m_AdsTips =
        &WidgetKit::MakeText(gift.transform(), "Text_AdsTips", "", {0, -170}, {860, 60}, 36, kInk);
    GameObject& row = WidgetKit::MakeNode(gift.transform(), "AdsReward", {0, -120}, {900, 80});
    m.m_AdsRewardGo = &row;
    WidgetKit::MakeImage(row.transform(), "BarBack", {0, 0}, {850, 30}, {0.5f, 0.4f, 0.35f, 1});
    engine::Image& bar =
        WidgetKit::MakeImage(row.transform(), "Bar", {-425, 0}, {0, 30}, {0.35f, 0.85f, 0.3f, 1});
    // The pivot on the left edge makes the bar grow rightwards only. It sits at -425, the left end
    // of the 850 wide BarBack, and starts with no width; a width of 425 would fill it from -425 to
    // 0, exactly half. With a centred pivot it would spread to both sides of -425.
    RectOf(bar).pivot = {0, 0.5f};
    m.m_AdsProgress = &RectOf(bar);
    // Six images 160 apart, from -400 for i = 0 to 400 for i = 5, raised 40 above the middle of
    // the bar.
    for (int i = 0; i < 6; ++i)
        m.m_AdsRewardImg[static_cast<std::size_t>(i)] = &WidgetKit::MakeImage(
            row.transform(), "RewardImg" + std::to_string(i),
            {-400.0f + 160.0f * static_cast<float>(i), 40}, {50, 50}, {1, 1, 1, 1});
    // Three nodes at -425, 0 and 425: the start, the middle and the end of the progress bar.
    for (int i = 0; i < 3; ++i)
        m.m_AdsRewardItem[static_cast<std::size_t>(i)] =
            &WidgetKit::MakeNode(row.transform(), "RewardItem" + std::to_string(i),
                                 {-425.0f + 425.0f * static_cast<float>(i), 0}, {80, 80});
    // Shares the height of the AdsReward row (-120), so the two would overlap if shown together;
    // the timer therefore starts hidden.
    GameObject& timer = WidgetKit::MakeNode(gift.transform(), "Timer", {0, -120}, {944, 40});
    engine::Image& cd = WidgetKit::MakeImage(timer.transform(), "CDBar", {-472, 0}, {944, 40},
                                             {0.95f, 0.7f, 0.2f, 1});
    // Same left pivot as the progress bar, but this one starts at its full 944 width. Cutting the
    // width to 472 leaves the left half, from -472 to 0.
    RectOf(cd).pivot = {0, 0.5f};
    m.CDBar = &RectOf(cd);
    m.Text_CDTime =
        &WidgetKit::MakeText(timer.transform(), "Text_CDTime", "", {0, 0}, {400, 40}, 32, kInk);
    timer.SetActive(false);
    m.Timer = &timer;
    GameObject& nonet = WidgetKit::MakeNode(gift.transform(), "NoNetwork", {0, 40}, {900, 420});
    // Fully transparent at first and as large as the Gift node, so it shows nothing until its
    // colour gets some alpha.
    m.noNetCutain =
        &WidgetKit::MakeImage(nonet.transform(), "Curtain", {0, 0}, {900, 420}, {0, 0, 0, 0});
    WidgetKit::MakeText(nonet.transform(), "Text", "No network", {0, 0}, {800, 100}, 56);
    nonet.SetActive(false);
    m.NoNetwork = &nonet;
    // Booster icons.
    GameObject& items = WidgetKit::MakeNode(gift.transform(), "PreItems", {0, 40}, {900, 200});
    // All three icons start on the same point without a sprite, so they need both a sprite and a
    // position before they can be told apart.
    for (int j = 0; j < 3; ++j)
        m._preitems[static_cast<std::size_t>(j)] = &WidgetKit::MakeImage(
            items.transform(), "PreItem" + std::to_string(j), {0, 0}, {150, 150}, {1, 1, 1, 1});
    const char* names[4] = {"", "Booster Row", "Booster Bomb", "Booster Five"};
    // The loop starts at 1 so that a booster's number is its index: 2 gives "Booster Bomb". Slot 0
    // is left untouched.
    for (int n = 1; n <= 3; ++n)
        m._preItemSprs[static_cast<std::size_t>(n)] = engine::Sprite::Create(names[n], {150, 150});
    // The order is path, then plate, and the sizes match the "path" (300 by 40) and "plate" (260
    // by 60) images built in each box, so a swap keeps their shape.
    m.boosSprites = {engine::Sprite::Create("Hard Path", {300, 40}),
                     engine::Sprite::Create("Hard Plate", {260, 60})};
}

} // namespace

// Registers two templates, the hint first and then the pop-up. Keep that order: the pop-up's
// builder looks the hint up by its path and stores the result, so the hint must already be
// registered whenever that builder runs.
void PopupManager::RegisterTemplate() {
    // The hint of the first gift box: the hero with one line, closed by the next touch (its
    // full-screen cover keeps that touch off the pop-up).
    engine::Resources::RegisterTemplate(GuideTemplatePath, [](GameObject& root) {
        // Higher than the 100 given to the pop-up's canvas, because the cover has to lie over the
        // pop-up to catch the touch.
        WidgetKit::MakeCanvasOn(root, 400);
        WidgetKit::MakeImage(root.transform(), "Cover", {0, 0}, {1080, 1920}, {0, 0, 0, 0.35f})
            .raycastTarget = true;
        GameObject& active =
            WidgetKit::MakeNode(root.transform(), "Canvas_Active", {0, 0}, {1080, 1920});
        GameObject& scaler =
            WidgetKit::MakeNode(active.transform(), "Scaler_NO", {0, 0}, {1080, 1920});
        GameObject& hero = WidgetKit::MakeImage(scaler.transform(), "HeroUI", {0, -800}, {260, 260},
                                                {0.95f, 0.4f, 0.4f, 1})
                               .gameObject();
        // The bubble is a child of the hero, so it moves along with it: 290 above a hero at -800
        // puts its centre at -510.
        GameObject& text = WidgetKit::MakeImage(hero.transform(), "GuideText", {0, 290}, {760, 260},
                                                {1, 1, 1, 0.95f})
                               .gameObject();
        WidgetKit::MakeText(text.transform(), "Text", "", {0, 25}, {720, 180}, 44, kInk);
        TapHint::Make(text.transform(), {0, -100}, 720, Color{0.55f, 0.45f, 0.4f, 1});
        root.AddComponent<GuideManager_Map>();
    });
    engine::Resources::RegisterTemplate(TemplatePath, [](GameObject& root) {
        // The controller stays on the root while the mover takes the pop-up ("Popup") out: the
        // curtain calls it back a second after it has closed.
        auto& m = root.AddComponent<PopupManager>();
        m._guideCanvas = engine::Resources::FindTemplate(GuideTemplatePath);
        m.m_LightingMat.name = "Shine"; // the video rewards already earned light up
        // The canvas goes on this child and not on the root, so the whole picture can be taken
        // away while the controller lives on.
        GameObject& view = GameObject::Create("Popup", &root.transform());
        WidgetKit::MakeCanvasOn(view, 100);
        // Two nested nodes are both named "Scaler". m_Scaler is this outer, full-screen one, which
        // also holds the curtain; the inner one holds just the panel. A search by name has to
        // start from the right parent.
        GameObject& outer = WidgetKit::MakeNode(view.transform(), "Scaler", {0, 0}, {1080, 1920});
        m.m_Scaler = &outer;
        WidgetKit::MakeImage(outer.transform(), "Curtain", {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f})
            .raycastTarget = true;
        GameObject& inner = WidgetKit::MakeNode(outer.transform(), "Scaler", {0, 0}, {940, 1160});
        GameObject& bg = WidgetKit::MakePanel(inner.transform(), "Background_Level", {0, 0},
                                              {940, 1160}, Color{0.96f, 0.90f, 0.80f, 1});
        m._titleBg_B = &WidgetKit::MakeImage(bg.transform(), "TitleBg_B", {0, 500}, {700, 130},
                                             {0.98f, 0.7f, 0.3f, 1});
        m._titleBgs = {&WidgetKit::MakeImage(bg.transform(), "TitleBg", {0, 500}, {760, 150},
                                             {0.99f, 0.8f, 0.4f, 1})
                            .gameObject()};
        // TitleBg was created later at the same position and is larger, so this plate is moved
        // behind it in the sibling list to be drawn on top. The level texts are created afterwards
        // and so still come after both plates.
        m._titleBg_B->transform().SetAsLastSibling();
        // Index 0 is the normal look and 1 the hard one. Both sprites have the plate's own 700 by
        // 130 size, so swapping them does not stretch the title.
        m._titleBg_BSprs = {engine::Sprite::Create("Title Normal", {700, 130}),
                            engine::Sprite::Create("Title Hard", {700, 130})};
        GameObject& hard = WidgetKit::MakeImage(bg.transform(), "HardImages", {0, 540}, {300, 60},
                                                {0.85f, 0.15f, 0.15f, 1})
                               .gameObject();
        WidgetKit::MakeText(hard.transform(), "Text", "HARD", {0, 0}, {300, 60}, 40);
        hard.SetActive(false);
        m.HardImages = {&hard};
        // Index 0 is the normal text and 1 the hard one, on the same spot. The hard text starts
        // hidden, as HardImages does, so the template opens in the normal look; a switch has to
        // change both texts or they overlap.
        m._textLevel[0] =
            &WidgetKit::MakeText(bg.transform(), "Text_Level", "", {0, 500}, {700, 110}, 70, kInk);
        m._textLevel[1] = &WidgetKit::MakeText(bg.transform(), "Text_LevelHard", "", {0, 500},
                                               {700, 110}, 70, Color{0.55f, 0.1f, 0.1f, 1});
        m._textLevel[1]->gameObject().SetActive(false);
        GameObject& stars =
            WidgetKit::MakeNode(bg.transform(), "Stars_lighting", {0, 360}, {600, 140});
        // The stars stand at -170, 0 and 170, with the middle one raised by 20. Their names count
        // from 1, so k = 0 is "Star1".
        for (int k = 0; k < 3; ++k)
            WidgetKit::MakeImage(stars.transform(), "Star" + std::to_string(k + 1),
                                 {-170.0f + 170.0f * static_cast<float>(k), k == 1 ? 20.0f : 0.0f},
                                 {120, 120}, {1, 0.85f, 0.2f, 1});
        m.xvLight =
            &WidgetKit::MakeImage(bg.transform(), "xvLight", {0, 220}, {600, 20}, {1, 1, 1, 1});
        m.Text_Describe =
            &WidgetKit::MakeText(bg.transform(), "Text_Describe", "", {0, 260}, {800, 70}, 44);
        BuildGift(m, bg.transform());
        engine::Button& play = WidgetKit::MakeButton(bg.transform(), "Play", "", {0, -440},
                                                     {480, 170}, Color{0.25f, 0.70f, 0.30f, 1}, {});
        // Relies on MakeButton naming its label child "Text"; a rename there has to be followed
        // here.
        m.Text_Play =
            play.gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
        m.Text_Play->gameObject().AddComponent<engine::Outline>();
        m._buttonPlaySprs = {nullptr, nullptr};
        WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {420, 530}, {110, 110},
                              Color{0.8f, 0.3f, 0.25f, 1}, {});
        GameObject& egg = WidgetKit::MakeImage(bg.transform(), "LuckyEgg", {-380, 380}, {100, 120},
                                               {0.95f, 0.9f, 0.5f, 1})
                              .gameObject();
        egg.SetActive(false);
        m._LuckyEgg = &egg;
        // Built under the view and not under m_Scaler, so scaling the panel leaves the strip
        // alone, while moving the view still takes it along.
        m._bottomActivityGos = &PopupCanvas_Start_Bottom::Build(view.transform());
    });
}
