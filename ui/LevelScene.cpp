// The level scene's layout: which objects it holds and which templates the board uses.
#include "ui/LevelScene.h"
#include "ui/BuyMovesManager.h"

#include <string>
#include <vector>

#include "board/ItemManager.h"
#include "board/ItemTemplates.h"
#include "board/M_GamePlay.h"
#include "board/MapManager.h"
#include "board/MoveEffectManager.h"
#include "collect/SkillManManager.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "level/CameraAdjust.h"
#include "level/GetMoreTool.h"
#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "board/ToolAnimation.h"
#include "level/ToolManager.h"
#include "level/GuideCanvasManager.h"
#include "level/UIHandler_Level.h"
#include "level/UIHeadManager.h"
#include "match/ComboTemplates.h"
#include "match/MarchManager.h"
#include "mechanics/ElementTemplates.h"
#include "mechanics/StoneManager.h"
#include "ui/ExitLevelManager.h"
#include "ui/MeunManager.h"
#include "ui/PopupManager_Fail.h"
#include "ui/PopupManager_Victory.h"
#include "ui/UiSignals.h"

using engine::GameObject;
using engine::Resources;
using engine::Template;

namespace LevelScene {
namespace {

std::string BoardPath(const std::string& name) {
    return "LevelRes/Board/" + name;
}

// An element item: an item object of a kind and colour; blockers carry their view.
void RegisterElement(const std::string& name, M_ItemType type, M_ItemColor colour, bool blocker) {
    Resources::RegisterTemplate(BoardPath(name), [type, colour, blocker](GameObject& root) {
        root.tag = "Items";
        GameObject::Create("Item", &root.transform());
        auto& im = root.AddComponent<ItemManager>();
        im.ItemType = type;
        im.m_Color = colour;
        if (blocker) root.AddComponent<StoneManager>();
    });
}

const Template* T(const std::string& path) {
    return Resources::FindTemplate(path);
}

} // namespace

void RegisterTemplates() {
    ItemTemplates::RegisterAll();
    RegisterElement("Specail", M_ItemType::Specail, M_ItemColor::Color_specail, false);
    RegisterElement("ColorBomb", M_ItemType::ColorBomb, M_ItemColor::Color_Null, false);
    RegisterElement("DeriveBox", M_ItemType::DeriveBox, M_ItemColor::Color_Null, true);
    RegisterElement("PearlShell", M_ItemType::PearlShell, M_ItemColor::Color_Null, true);
    RegisterElement("Macaroon", M_ItemType::Macaroon, M_ItemColor::Color_Null, false);
    RegisterElement("Hen", M_ItemType::Item_Hen, M_ItemColor::Color_Null, true);
    RegisterElement("IceCream", M_ItemType::IceCream, M_ItemColor::Color_Null, true);
    RegisterElement("CookieMaker", M_ItemType::CookieMaker, M_ItemColor::Color_Null, true);
    RegisterElement("GemBox", M_ItemType::GemBoxClose, M_ItemColor::Color_Null, true);
    RegisterElement("YellowFlower", M_ItemType::YellowFlower, M_ItemColor::Color_Null, true);
    RegisterElement("Stone", M_ItemType::Stone, M_ItemColor::Color_Null, true);
    RegisterElement("Jelly", M_ItemType::Jelly, M_ItemColor::Color_Jelly, true);
    Resources::RegisterTemplate(BoardPath("Flag"), [](GameObject&) {});
    Resources::RegisterTemplate(BoardPath("ItemMachine"), [](GameObject&) {});
    Resources::RegisterTemplate(BoardPath("StoneMaker"), [](GameObject&) {});
    // The out-of-moves offer waits for its answer, in a window or headless; so do the fail
    // and quit pop-ups. The victory pop-up saves the win.
    BuyMovesManager::RegisterTemplate();
    ToolAnimation::RegisterTemplate();
    GetMoreTool::RegisterTemplate();
    UiSignals::levelTemplatesDue().Invoke(); // the coin shop, the lives pop-up, the skins
    PopupManager_Fail::RegisterTemplate();
    PopupManager_Victory::RegisterTemplate();
    ExitLevelManager::RegisterTemplate();
    ElementTemplates::RegisterAll();
    ComboTemplates::RegisterAll();
}

UIHandler_Level& Build() {
    RegisterTemplates();

    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1280; // nine cells of 160 across a 1080 x 1920 screen
    cam.transform().localPosition = engine::Vector3{0, 0, -1000};
    cam.AddComponent<CameraAdjust>();

    // The top bar registers with the level rules before they read the level file, which
    // writes the goals and star marks into it; it counts the goals and ends a won level.
    UIHeadManager& head = UIHeadManager::CreateTopBar();

    GameObject& levelGo = GameObject::Create("LevelManager");
    auto& lm = levelGo.AddComponent<LevelManager>();
    for (int c = 1; c <= 6; ++c)
        lm.m_Items.push_back(T(ItemTemplates::CandyPath(c)));
    // Colour 7 is the bless candy (no template of its own yet); 8 and 9 are the dragon eggs,
    // first and second stage, that the candy rates of dragon levels drop.
    lm.m_Items.push_back(nullptr);
    lm.m_Items.push_back(T(ItemTemplates::kDragon));
    lm.m_Items.push_back(T(ItemTemplates::kDragon2));
    GuideCanvasManager::RegisterTemplate();
    lm.m_GuideCanvas = T(GuideCanvasManager::kTemplate);
    ElementTemplates::Assign(lm);

    GameObject& board = GameObject::Create("GamePlay");
    auto& ui = board.AddComponent<UIHandler_Level>();
    // The hero stands beside the goal panel; its skill balls start a little above it.
    auto& skill = SkillManManager::Create(nullptr);
    skill.transform().localPosition = engine::Vector3{-400, 950, 0};
    if (engine::Transform* ballPos = skill.transform().Find("Scaler/BallPos"))
        lm.m_SkillBallFollower = ballPos;
    // Handed over directly: while the scene loads behind the curtain its objects are not
    // found by a search, and a top bar without its hero never hands a launched skill on.
    head.m_skillManager = &skill;
    auto& menu = board.AddComponent<MeunManager>();
    board.AddComponent<MarchManager>();
    board.AddComponent<MoveEffectManager>();
    board.AddComponent<ScoreManager>();
    board.AddComponent<MapManager>();
    auto& gp = board.AddComponent<M_GamePlay>();
    lm.m_gamePlay = &gp;
    gp._uiHandler = &ui;
    gp.SkillManege = &skill;
    gp._meunManager = &menu;
    const Template* square = T(ItemTemplates::kSquare);
    gp.m_Floors = {square, square};
    gp.m_MultyItems = {T(ItemTemplates::SpecialPath(M_ItemType::SquareMarch)),
                       T(ItemTemplates::SpecialPath(M_ItemType::FiveMarch)),
                       T(ItemTemplates::SpecialPath(M_ItemType::FourMarch_Row)),
                       T(ItemTemplates::SpecialPath(M_ItemType::CrossMarch))};
    gp.m_SpecialItems.assign(21, nullptr);
    gp.m_SpecialItems[0] = T(BoardPath("Specail"));
    gp.m_SpecialItems[1] = T(ItemTemplates::kDragon);
    gp.m_SpecialItems[2] = T(BoardPath("ColorBomb"));
    gp.m_SpecialItems[3] = T(BoardPath("DeriveBox"));
    gp.m_SpecialItems[4] = T(ItemTemplates::kCookieDog);
    gp.m_SpecialItems[5] = T(BoardPath("PearlShell"));
    gp.m_SpecialItems[6] = T(BoardPath("Macaroon"));
    gp.m_SpecialItems[7] = T(ItemTemplates::kCookieClown);
    gp.m_SpecialItems[8] = T(BoardPath("Hen"));
    gp.m_SpecialItems[9] = T(BoardPath("IceCream"));
    gp.m_SpecialItems[10] = T(ItemTemplates::kBirdEgg);
    gp.m_SpecialItems[11] = T(ItemTemplates::kDoughnut);
    gp.m_SpecialItems[12] = T(BoardPath("CookieMaker"));
    gp.m_SpecialItems[14] = T(BoardPath("GemBox"));
    gp.m_SpecialItems[20] = T(BoardPath("YellowFlower"));
    gp.m_Blocks.assign(18, nullptr);
    gp.m_Blocks[0] = T(BoardPath("Stone"));
    gp.m_Blocks[17] = T(BoardPath("Jelly"));
    ElementTemplates::Assign(gp);
    ComboTemplates::Assign(gp);
    gp.m_Flag = T(BoardPath("Flag"));
    gp.Prefab_ItemMachine = T(BoardPath("ItemMachine"));
    gp.Prefab_StoneMaker = T(BoardPath("StoneMaker"));
    gp.BuyMoves = T(BuyMovesManager::kTemplate);
    gp.m_PopupCanvas_Fail = T(PopupManager_Fail::kTemplate);
    // A won level's result is saved on the victory pop-up's first frame, headless too.
    gp.m_PopupCanvas_Victory = T(PopupManager_Victory::kTemplate);
    gp.m_Tool = T(ToolAnimation::kTemplate);

    // The booster buttons below the board; the unlocked ones are set up.
    GameObject& tools = GameObject::Create("ToolBar");
    tools.transform().localPosition = engine::Vector3{0, -1000, 0};
    const std::vector<ToolManager*> buttons = ToolManager::CreateButtons(tools.transform());
    // The menu sets up the unlocked ones.
    for (std::size_t i = 0; i < buttons.size() && i < menu.Tools.size(); ++i)
        menu.Tools[i] = buttons[i];
    menu.CheckTools();
    // The booster buttons are the bottom bar that slides in and out around the level.
    for (ToolManager* b : buttons)
        ui._ui_Bottoms.emplace_back(&b->transform());
    ui._ui_Hero = &skill;
    return ui;
}

void Register() {
    engine::SceneManager::Register(kBuildIndex, kName, [] { Build(); });
}

} // namespace LevelScene
