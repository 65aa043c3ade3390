/*
 * Adds the interface to the level scene and keeps its heads-up display current. Build registers
 * the templates, makes the canvases, lets LevelScene::Build create the board, and hands the
 * returned handler the parts it is to move or show. LevelHud::Start later pulls the scene's top
 * bar into the canvas and lays it out, and LevelHud::Update then copies level number, goals and
 * stars from the bar and the level rules each frame. The layout works by child paths, and a path
 * that is not found is passed over.
 */
#include "ui/LevelSceneUi.h"

#include <string>

#include "ui/LevelScene.h"
#include "board/M_GamePlay.h"
#include "rules/Collections.h"
#include "engine/Debug.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "ui/BuyMovesManager.h"
#include "ui/LoadingManager.h"
#include "ui/PopupManager.h"
#include "ui/TitleScene.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "ui/Anim_Victory.h"
#include "ui/MeunManager.h"
#include "ui/ShareManager.h"
#include "ui/RewardClaimPopup.h"
#include "ui/Victory_Level.h"
#include "level/UIHandler_Level.h"
#include "foundation/widgets/WidgetKit.h"

using engine::Color;
using engine::Vector2;

namespace {

// Null means either that the path leads nowhere or that the object there has no rect.
engine::RectTransform* RectAt(engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t && t->isRect() ? static_cast<engine::RectTransform*>(t) : nullptr;
}

void Lay(engine::Transform& root, std::string_view path, Vector2 pos, Vector2 size) {
    if (engine::RectTransform* rt = RectAt(root, path)) {
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
    }
}

void Font(engine::Transform& root, std::string_view path, int size, Color c) {
    if (engine::Transform* t = root.Find(path))
        if (auto* text = t->gameObject().GetComponent<engine::Text>()) {
            text->fontSize = size;
            text->color = c;
            text->alignment = engine::TextAnchor::MiddleCenter;
            // Labels must not catch presses meant for what lies behind them.
            text->raycastTarget = false;
        }
}

// Parts of the top bar this layout has no place for: kept, but not drawn and not hit.
void Hide(engine::Transform& root, std::string_view path) {
    if (engine::Transform* t = root.Find(path)) {
        auto* g = t->gameObject().GetComponent<engine::CanvasGroup>();
        // A group's alpha and raycast setting cover everything below it, so one component hides
        // the whole branch while its objects stay active for the code that uses them.
        if (!g) g = &t->gameObject().AddComponent<engine::CanvasGroup>();
        g->alpha = 0;
        g->blocksRaycasts = false;
    }
}

// The top bar's tree laid out across the top of the 1080 x 1920 layout, above the board.
void LayOutTopBar(UIHeadManager& head) {
    engine::Transform& bar = head.transform();
    if (bar.isRect()) {
        auto& rt = static_cast<engine::RectTransform&>(bar);
        rt.sizeDelta = Vector2{1080, 400};
        // Centred at 760 and 400 high, the bar spans 560 to 960, which is the top edge of a 1920
        // high layout measured from its middle. Build gives the TopBack panel the same place and
        // size, so change both together.
        rt.SetAnchoredPosition(Vector2{0, 760});
    }
    const Color ink{1, 1, 1, 1};
    Lay(bar, "Scaler", {0, 0}, {1080, 400});
    Lay(bar, "Scaler/bgFrame", {0, 0}, {1040, 360});
    engine::Transform* bg = bar.Find("Scaler/bgFrame");
    // The paths below start from this frame, so without it nothing further can be laid out.
    if (!bg) return;
    Lay(*bg, "Step_Text", {-400, 0}, {220, 150});
    Font(*bg, "Step_Text", 110, ink);
    WidgetKit::MakeText(*bg, "Caption_Moves", "Moves", {-400, 105}, {220, 60}, 44,
                        Color{0.8f, 0.85f, 1, 1});
    Lay(*bg, "Score_Text", {400, 0}, {260, 110});
    Font(*bg, "Score_Text", 64, ink);
    WidgetKit::MakeText(*bg, "Caption_Score", "Score", {400, 105}, {220, 60}, 44,
                        Color{0.8f, 0.85f, 1, 1});
    Lay(*bg, "ConditionFrame", {0, 20}, {520, 240});
    for (int i = 1; i <= 3; ++i) {
        const std::string slot = "ConditionFrame/Condition" + std::to_string(i);
        // The slots sit around the middle one: i = 1, 2, 3 gives x = -175, 0, 175. At 160 wide
        // they leave gaps of 15.
        Lay(*bg, slot, {static_cast<float>((i - 2) * 175), 0}, {160, 220});
        Lay(*bg, slot + "/NeedItem", {0, 35}, {110, 110});
        Lay(*bg, slot + "/NeedCount", {0, -70}, {170, 64});
        Font(*bg, slot + "/NeedCount", 48, ink);
        // Shares its place with NeedCount and differs in colour, so the two are meant to be seen
        // one at a time.
        Lay(*bg, slot + "/NeedCount2", {0, -70}, {170, 64});
        Font(*bg, slot + "/NeedCount2", 48, Color{1, 0.6f, 0.6f, 1});
        Lay(*bg, slot + "/Full", {0, -70}, {64, 64});
        if (engine::Transform* full = bg->Find(slot + "/Full"))
            if (auto* img = full->gameObject().GetComponent<engine::Image>())
                img->color = Color{0.3f, 0.85f, 0.35f, 1};
    }
    Lay(*bg, "ProgressBar", {0, -145}, {900, 34});
    if (engine::Transform* progress = bg->Find("ProgressBar")) {
        // The bar's track, drawn under the fill.
        engine::GameObject& track = WidgetKit::MakePanel(*progress, "Track", {0, 0}, {900, 34},
                                                         Color{0.1f, 0.1f, 0.2f, 0.8f});
        // Siblings are drawn in order, so index 0 puts the track behind the fill and the stars.
        track.transform().SetSiblingIndex(0);
        track.GetComponent<engine::Image>()->raycastTarget = false;
    }
    Lay(*bg, "ProgressBar/Bar_Gray", {0, 0}, {900, 34});
    if (engine::Transform* fill = bg->Find("ProgressBar/Bar_Gray"))
        if (auto* img = fill->gameObject().GetComponent<engine::Image>()) {
            // A filled image shows a share of its width without being resized, so the rect can
            // stay at the full 900 that the star positions are measured against.
            img->type = engine::Image::Type::Filled;
            img->fillMethod = engine::Image::FillMethod::Horizontal;
            img->fillOrigin = 0;
            img->color = Color{1.0f, 0.80f, 0.15f, 1};
        }
    // Only the size matters here; Update moves the stars to their marks along the bar.
    for (int i = 1; i <= 3; ++i)
        Lay(*bg, "ProgressBar/Star" + std::to_string(i), {0, 0}, {44, 44});
    Hide(*bg, "ProgressBar/Bubble");
    Hide(*bg, "ProgressBar/Text_Score");
    Hide(*bg, "CollegeSkill");
    Hide(*bg, "CollegeSkill_N");
    Hide(*bg, "Text_Rate");
    Hide(bar, "ToolsIntro");
}

// Goal pictures: candies as candies, other goals as a tile with their name.
std::string GoalSprite(Collections c) {
    // The picture slot of each candy colour code.
    static constexpr int kSlot[8] = {0, 1, 5, 0, 3, 4, 2, 6};
    // The range test also guards the table index, so entry 0 is never read. Code 2, for example,
    // gives "Normal_5".
    const int v = static_cast<int>(c);
    if (v >= 1 && v <= 7) return "Normal_" + std::to_string(kSlot[v]);
    // One name per goal: the one the level's curtain shows it by.
    if (const char* name = ShareManager::NeedName(c)) return name;
    // Reached only when NeedName has no name for the goal.
    switch (c) {
    case Collections::Jelly:
        return "Jelly";
    case Collections::Cookie:
        return "Cookie";
    case Collections::IceBlock:
        return "Ice";
    case Collections::Book:
        return "Book";
    case Collections::Item_Dragon:
        return "Dragon";
    case Collections::Donut:
    case Collections::Doughnut:
        return "Donut";
    case Collections::Macaroon:
        return "Macaroon";
    case Collections::BirdEgg:
        return "Egg";
    case Collections::Jam:
        return "Jam";
    case Collections::Cream:
        return "Cream";
    case Collections::GemBox:
        return "Gem box";
    case Collections::YellowFlower:
        return "Flower";
    default:
        break;
    }
    // A goal without a name still gets a visible label made from its number: 42 would show as
    // "Goal 42".
    return "Goal " + std::to_string(v);
}

} // namespace

void LevelHud::Start() {
    // The level scene's top bar joins this canvas with a layout of its own, before it starts.
    if (UIHeadManager* h = engine::GameObject::FindObjectOfType<UIHeadManager>()) {
        head = h;
        // With false the bar keeps its local values rather than its world position, and the layout
        // below then replaces them.
        h->transform().SetParent(&transform(), false);
        LayOutTopBar(*h);
        // Build has already filled _ui_Tops with the back panel and the level text, so the bar is
        // inserted and the list is not replaced. Missing from that list, it would stay in place
        // when the other top items slide off.
        if (auto* ui = engine::GameObject::FindObjectOfType<UIHandler_Level>())
            ui->_ui_Tops.insert(ui->_ui_Tops.begin(),
                                engine::Ref<engine::Transform>(&h->transform()));
    } else {
        engine::Debug::LogError("level interface: the level scene has no top bar");
    }
    // The board opens these pop-ups from its templates (the scene's objects are awake now).
    if (M_GamePlay* gp = M_GamePlay::Instance.get()) {
        gp->m_PopupCanvas_Victory =
            engine::Resources::FindTemplate(PopupManager_Victory::kTemplate);
        gp->m_PopupCanvas_Fail = engine::Resources::FindTemplate(PopupManager_Fail::kTemplate);
        gp->BuyMoves = engine::Resources::FindTemplate(BuyMovesManager::kTemplate);
        // LevelScene::Build does not set this template or the start pop-up's; the three above it
        // repeat what was set there.
        gp->LoadingCanvas = engine::Resources::FindTemplate(LoadingManager::TemplatePath);
        gp->m_PopupCanvas_Start = engine::Resources::FindTemplate(PopupManager::TemplatePath);
    }
}

// Polls the level state instead of waiting for signals. The last shown level and goals are
// remembered, so texts and sprites are made anew only when a value changes.
void LevelHud::Update() {
    UIHeadManager* h = head.get();
    if (!h) return;
    const LevelManager* lm = LevelManager::Instance.get();
    // The level rules may not be there yet; the text then keeps its last value and is caught up on
    // a later frame.
    if (lm && lm->MapCount != shownLevel_) {
        shownLevel_ = lm->MapCount;
        if (engine::Text* t = levelText.get()) t->text = "Level " + std::to_string(shownLevel_);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        Collections c = h->m_Collections[i];
        // While the bar has no goal in this slot, the one held by the level rules is used.
        if (c == Collections::NoCollection && lm) c = lm->m_Collections[i];
        engine::GameObject* slot = h->m_conditions[i].get();
        engine::Transform* item = slot ? slot->transform().Find("NeedItem") : nullptr;
        auto* img = item ? item->gameObject().GetComponent<engine::Image>() : nullptr;
        // Skipping before the goal is remembered means its picture is still made once the image
        // turns up.
        if (!img) continue;
        if (static_cast<int>(c) != shownGoal_[i]) {
            shownGoal_[i] = static_cast<int>(c);
            goalSprites_[i] = c == Collections::NoCollection
                                  ? nullptr
                                  : engine::Sprite::Create(GoalSprite(c), Vector2{110, 110});
        }
        // A slot without a goal shows nothing.
        if (img->sprite != goalSprites_[i]) {
            img->sprite = goalSprites_[i];
            if (img->sprite) img->SetNativeSize(); // the goal pictures show at their own size
        }
        // An image without a sprite would draw as a plain white tile, so an empty slot is made
        // transparent.
        img->color = Color{1, 1, 1, goalSprites_[i] ? 1.0f : 0.0f};
    }
    // Star marks along the bar, lit once reached.
    // (The bar's own code turns them for a round gauge; this layout keeps them straight.)
    {
        for (std::size_t i = 0; i < 3; ++i) {
            engine::GameObject* s = h->m_StarGos[i].get();
            if (!s || !s->transform().isRect()) continue;
            auto& rt = static_cast<engine::RectTransform&>(s->transform());
            rt.localEulerAngles = engine::Vector3{0, 0, 0};
            // starPos is a share of the 900 wide bar, whose left end is at -450: 0.5 lands at 0
            // and 1 at 450.
            rt.SetAnchoredPosition(Vector2{-450 + 900 * h->starPos[i], 0});
            rt.sizeDelta = Vector2{44, 44};
            if (auto* img = s->GetComponent<engine::Image>()) {
                img->sprite = nullptr;
                // lightStar is a count and i starts at 0, so a value of 2 lights the first two
                // stars.
                img->color = static_cast<int>(i) < h->lightStar ? Color{1, 0.9f, 0.2f, 1}
                                                                : Color{0.45f, 0.45f, 0.5f, 1};
            }
        }
    }
}

namespace LevelSceneUi {

// Must run before the scene is built, because FindTemplate looks templates up by path. Some of
// these are registered again by LevelScene::Build.
void RegisterTemplates() {
    TitleScene::RegisterTemplates();
    PopupManager::RegisterTemplate();
    PopupManager_Victory::RegisterTemplate();
    PopupManager_Fail::RegisterTemplate();
    BuyMovesManager::RegisterTemplate();
    Victory_Level::RegisterTemplate();
    RewardClaimPopup::RegisterTemplate();
}

void Build() {
    RegisterTemplates();
    // The interface canvas comes first, so that its keeper starts before the top bar does.
    engine::GameObject& canvas = WidgetKit::MakeCanvas("LevelCanvas", 10);
    engine::GameObject& back = WidgetKit::MakePanel(canvas.transform(), "TopBack", {0, 760},
                                                    {1080, 400}, Color{0.08f, 0.10f, 0.22f, 0.85f});
    // This panel is only a backdrop and must let presses through.
    back.GetComponent<engine::Image>()->raycastTarget = false;
    auto& hud = canvas.AddComponent<LevelHud>();
    hud.levelText = &WidgetKit::MakeText(canvas.transform(), "Text_Level", "", {0, 925}, {500, 60},
                                         44, Color{0.8f, 0.85f, 1, 1});
    MeunManager::BuildCanvas(nullptr);
    // The handler is taken from the return value, since a search would not find it while the scene
    // is still loading.
    UIHandler_Level& ui = LevelScene::Build();
    // The hero scene of the victory, behind the interface: made when the level is won.
    if (!engine::Resources::FindTemplate(Anim_Victory::kTemplate)) Anim_Victory::RegisterTemplate();
    ui._anim_Victory = engine::Resources::FindTemplate(Anim_Victory::kTemplate);
    // The top items slide off at a win (the top bar joins them when it is laid out).
    ui._ui_Tops = {&back.transform(), &hud.levelText->transform()};
    // The skip button of the bonus phase, hidden until the level is won.
    engine::GameObject& skip = WidgetKit::MakeCanvas("SkipCanvas", 30);
    // The button's action keeps a Ref and not the plain reference, so a press after the handler is
    // gone does nothing.
    engine::Ref<UIHandler_Level> handler(&ui);
    WidgetKit::MakeButton(skip.transform(), "Button_Skip", "Skip", {0, -780}, {320, 120},
                          Color{0.85f, 0.45f, 0.15f, 1}, [handler] {
                              if (UIHandler_Level* h = handler.get()) h->OnSkipButtonClick();
                          });
    skip.SetActive(false);
    // The handler gets the hidden canvas directly, as it is the one to show it.
    ui.skipCanvas = &skip;
}

// Uses the index and name that LevelScene::Register uses. Only one of the two should fill that
// place, and this Build already runs the other.
void Register() {
    engine::SceneManager::Register(LevelScene::kBuildIndex, LevelScene::kName, [] { Build(); });
}

} // namespace LevelSceneUi
