/*
 * Builds the skin screen as a template and runs it: a carousel of heroes above, a grid of the
 * selected hero's skins below. Open creates the screen, and Awake fills the carousel before the
 * grid, because the grid asks the hero's item whether it is locked. An item that becomes the
 * centre calls SetCurSkinInfo and then OnWearCurRoleSkin, which saves the skin, rebuilds the grid
 * and plays the change. m_curRoleType and m_CurRoleInfo hold the selection and are meant to change
 * together; tempClickInfo holds the skin offered for gold, which OnBuyButtonClick buys and puts
 * on.
 */
#include "map/SkinManager.h"

#include <stdexcept>
#include <string>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/EffectLook.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"
#include "map/EnhanceScrollView.h"
#include "map/HeadInMap.h"
#include "map/RoleSkin.h"
#include "map/RoleSkinIconItem.h"
#include "map/SkinCatalogue.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/ShopManager.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

constexpr const char* kItemTemplate = "LevelRes/UI/SkinRoleItem";
constexpr const char* kGridTemplate = "LevelRes/UI/SkinGridItem";

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Takes a # and six hex digits and returns an opaque colour: #4ec7f9 gives 78, 199 and 249 over
// 255, about 0.31, 0.78 and 0.98. The text must not be null, and std::stoi throws when a pair does
// not start with a hex digit.
engine::Color HexColor(const char* hex) {
    auto part = [hex](int i) {
        return static_cast<float>(std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return {part(0), part(1), part(2), 1};
}

// Returns a pointer into the config's own list, so it must not be kept beyond a change to that
// list. Null means there is no config or no group for the role.
const RoleSkins* GroupOf(RoleType role) {
    const Skin_Config* c = Skin_Config::Inst();
    if (!c) return nullptr;
    for (const RoleSkins& g : c->m_RoleSkinsGroup)
        if (g.m_RoleType == role) return &g;
    return nullptr;
}

// The first (or last) of a hero's skins named like its worn skin.
std::optional<RoleSkinInfo> WornSkinOf(RoleType role, bool last) {
    const Skin_Config* c = Skin_Config::Inst();
    if (!c) return std::nullopt;
    const std::string worn = M_GameData::GetPlayerWearSkinName(role);
    std::optional<RoleSkinInfo> found;
    for (const RoleSkinInfo& s : c->GetRoleSkinInfos(role, SkinRarity::All)) {
        if (s.m_SkinName != worn) continue;
        // With last set the search goes on and a later match replaces this one; otherwise the
        // first match ends it. No match leaves the result empty.
        found = s;
        if (!last) break;
    }
    return found;
}

// Builds the two prototypes that the screen copies: a carousel hero and a grid cell. Each builder
// also fills in the component's references, which Init and InitSkin rely on.
void RegisterItemTemplates() {
    engine::Resources::RegisterTemplate(kItemTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {260, 360};
        root.AddComponent<engine::Image>().color = engine::Color{1, 1, 1, 0.01f};
        auto& button = root.AddComponent<engine::Button>();
        auto& item = root.AddComponent<RoleSkinIconItem>();
        root.AddComponent<UDragEnhanceView>();
        // Set here, so OnStart need not search for the button before it attaches its click
        // listener.
        item.uButton = &button;
        // _initCurUIInfo tints this panel in the hero's colour, and RebuildAni finds its label by
        // the child name Name, so renaming that child would leave the label blank.
        engine::GameObject& normal = WidgetKit::MakePanel(root.transform(), "Normal", {0, 0},
                                                          {240, 340}, engine::Color{1, 1, 1, 1});
        item.m_NormalPartObj = &normal;
        // Without the hero's art the window shows its colour and the skin it wears.
        WidgetKit::MakeText(normal.transform(), "Name", "", {0, 0}, {240, 340}, 44,
                            engine::Color{0.2f, 0.15f, 0.1f, 1});
        engine::GameObject& ani = engine::GameObject::Create("Ani", &normal.transform());
        item.m_NormalAni = &ani.AddComponent<engine::SkeletonAnimation>();
        engine::GameObject& lock = WidgetKit::MakePanel(
            root.transform(), "Lock", {0, 0}, {240, 340}, engine::Color{0.4f, 0.4f, 0.4f, 1});
        item.m_LockPartObj = &lock;
        item.lockImg = lock.GetComponent<engine::Image>();
    });
    engine::Resources::RegisterTemplate(kGridTemplate, [](engine::GameObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {200, 200};
        auto& bg = root.AddComponent<engine::Image>();
        auto& skin = root.AddComponent<RoleSkin>();
        skin.skinBg = &bg;
        auto& button = root.AddComponent<engine::Button>();
        button.targetGraphic = &bg;
        // The click handler holds a Ref and tests it when it runs, so it does nothing if the cell
        // can no longer be reached. Cells are destroyed and remade each time the grid is rebuilt.
        engine::Ref<RoleSkin> ref(&skin);
        button.onClick.AddListener([ref] {
            if (RoleSkin* s = ref.get()) s->OnWearSkinButtonClick();
        });
        engine::GameObject& img = WidgetKit::MakePanel(root.transform(), "Img", {0, 0}, {170, 170},
                                                       engine::Color{1, 1, 1, 1});
        skin.skinImg = img.GetComponent<engine::Image>();
        engine::GameObject& lock = WidgetKit::MakePanel(
            root.transform(), "Lock", {60, -60}, {60, 60}, engine::Color{0.3f, 0.3f, 0.3f, 1});
        skin.lockObj = &lock;
    });
}

} // namespace

// ---- template ---------------------------------------------------------------------------------

void SkinManager::RegisterTemplate() {
    // The catalogue and the item, grid and shop templates come first, because the builder of the
    // screen looks up the last three by name to fill its own references.
    SkinCatalogue::Register();
    RegisterItemTemplates();
    // The shop may already have registered its template, so it is registered here just when it is
    // absent.
    if (!engine::Resources::FindTemplate(ShopManager::kTemplate)) ShopManager::RegisterTemplate();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 240);
        auto& m = root.AddComponent<SkinManager>();
        // Shared by the button handlers below; each tests it at the click before calling the
        // manager.
        engine::Ref<SkinManager> ref(&m);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        // The pop-up mover's panel layout: root -> "Scaler" -> {"Curtain", "Scaler" (the
        // panel)}; the mover fades the curtain and removes the root when the panel goes out.
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        // This inner panel, not the outer one of the same name, is what CloseButtonClick hands to
        // the mover.
        engine::GameObject& scaler =
            WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 0}, {1080, 1920},
                                 engine::Color{0.55f, 0.75f, 0.95f, 1});
        m.m_Scaler = &scaler;
        engine::GameObject& top = WidgetKit::MakePanel(scaler.transform(), "Top", {0, 350},
                                                       {1080, 1000}, engine::Color{0, 0, 0, 0});
        // Starts at 0.8 and is set to full size in Start.
        top.transform().localScale = {0.8f, 0.8f, 1};
        m.topScaler = &top;
        engine::GameObject& roleUi = WidgetKit::MakePanel(top.transform(), "RoleUI", {0, 100},
                                                          {1080, 500}, engine::Color{0, 0, 0, 0});
        m.m_RoleUI = &roleUi;
        engine::GameObject& stage = WidgetKit::MakePanel(
            roleUi.transform(), "Stage", {0, -170}, {300, 60}, engine::Color{0.9f, 0.8f, 0.5f, 1});
        m.m_stage = &stage;
        engine::GameObject& content = WidgetKit::MakePanel(roleUi.transform(), "ScrollView", {0, 0},
                                                           {1080, 500}, engine::Color{0, 0, 0, 0});
        m.m_RoleContentTran = &content;
        m.m_kScrollViewRectTrans = static_cast<engine::RectTransform*>(&content.transform());
        auto& view = content.AddComponent<EnhanceScrollView>();
        m.m_ScrollView = &view;
        // The carousel's curves and measures come from a data file. A missing key keeps the view's
        // own default, and so does text that is not a JSON object; a missing file is logged. In
        // nlohmann::json, value() throws when a key is present with a type that cannot be
        // converted.
        if (auto data = engine::Resources::LoadText(kCarouselData)) {
            const nlohmann::json j = engine::ParseJson(data->text);
            if (j.is_object()) {
                for (auto [key, curve] : {std::pair{"positionCurve", &view.positionCurve},
                                          std::pair{"positionYCurve", &view.positionYCurve},
                                          std::pair{"scaleCurve", &view.scaleCurve},
                                          std::pair{"rotCurve", &view.rotCurve},
                                          std::pair{"customCurve", &view.customCurve}})
                    if (j.contains(key)) engine::AnimationCurve::FromJson(j[key], *curve);
                view.cellWidth = j.value("cellWidth", view.cellWidth);
                view.startCenterIndex = j.value("startCenterIndex", view.startCenterIndex);
                view.lerpDuration = j.value("lerpDuration", view.lerpDuration);
            }
        } else {
            engine::Debug::LogError(std::string("no carousel data ") + kCarouselData);
        }
        // A second skeleton, apart from those in the carousel: TryAni dresses it in a skin on
        // trial, and OnBuyButtonClick plays the purchase animation on it.
        engine::GameObject& hero = engine::GameObject::Create("BuyHero", &top.transform());
        m.m_RoleSkeletonAni = &hero.AddComponent<engine::SkeletonAnimation>();
        engine::GameObject& fx = engine::GameObject::Create("pifuEffect", &roleUi.transform());
        m.pifuEffect = &fx.AddComponent<engine::ParticleSystem>();
        EffectLook::Sparks(*m.pifuEffect, engine::Color{1, 0.95f, 0.6f, 1}, 36, 90);
        m.m_BtnArrowLeft = &WidgetKit::MakeButton(top.transform(), "ArrowLeft", "<", {-460, 100},
                                                  {100, 160}, engine::Color{1, 0.8f, 0.3f, 1},
                                                  [ref] {
                                                      if (SkinManager* s = ref.get())
                                                          s->OnArrowLeftClick();
                                                  })
                                .gameObject();
        m.m_BtnArrowRight = &WidgetKit::MakeButton(top.transform(), "ArrowRight", ">", {460, 100},
                                                   {100, 160}, engine::Color{1, 0.8f, 0.3f, 1},
                                                   [ref] {
                                                       if (SkinManager* s = ref.get())
                                                           s->OnArrowRightClick();
                                                   })
                                 .gameObject();
        // Both arrows start hidden; Awake brings them in one after the other.
        m.m_BtnArrowLeft->SetActive(false);
        m.m_BtnArrowRight->SetActive(false);
        // Skill display: the hero's first skill, an arrow, its grown skill.
        engine::GameObject& skill = WidgetKit::MakePanel(top.transform(), "Skill", {0, -260},
                                                         {600, 160}, engine::Color{1, 1, 1, 0.6f});
        m.m_OrignSpr = WidgetKit::MakePanel(skill.transform(), "Orign", {-180, 0}, {120, 120},
                                            engine::Color{1, 1, 1, 1})
                           .GetComponent<engine::Image>();
        m.m_Arrow = WidgetKit::MakePanel(skill.transform(), "Arrow", {0, 0}, {120, 60},
                                         engine::Color{1, 1, 1, 1})
                        .GetComponent<engine::Image>();
        m.m_FinalSpr = WidgetKit::MakePanel(skill.transform(), "Final", {180, 0}, {120, 120},
                                            engine::Color{1, 1, 1, 1})
                           .GetComponent<engine::Image>();
        // The lock hint: a question mark in the hero's colour and the tip.
        engine::GameObject& hint = WidgetKit::MakePanel(top.transform(), "LockHint", {0, -420},
                                                        {900, 140}, engine::Color{1, 1, 1, 0.8f});
        m.m_WenHao = WidgetKit::MakePanel(hint.transform(), "WenHao", {-380, 0}, {100, 100},
                                          engine::Color{1, 1, 1, 1})
                         .GetComponent<engine::Image>();
        WidgetKit::MakeText(m.m_WenHao->transform(), "Text", "?", {0, 0}, {100, 100}, 72);
        m.m_TipText =
            &WidgetKit::MakeText(hint.transform(), "Tip", "", {60, 0}, {760, 120}, 40, dark);
        // Indexed by role number, as _initCurUIInfo reads it for the locked picture.
        for (std::size_t r = 0; r < m.unlockSprites.size(); ++r)
            m.unlockSprites[r] =
                engine::Sprite::Create("RoleLocked " + std::to_string(r), {240, 340});
        m.itemBg = {engine::Sprite::Create("SkinItem Locked", {200, 200}),
                    engine::Sprite::Create("SkinItem Owned", {200, 200})};
        // UpdateSkillInfo picks pairs from this list by fixed index, up to 11, so the order of the
        // icons matters.
        for (std::size_t i = 0; i < m.m_IconList.size(); ++i)
            m.m_IconList[i] = engine::Sprite::Create("SkillIcon " + std::to_string(i), {120, 120});
        // The bottom: the grid of the hero's skins and the close button.
        engine::GameObject& bottom =
            WidgetKit::MakePanel(scaler.transform(), "Bottom", {0, -550}, {1080, 800},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        m.m_ButtomRole = &bottom;
        m.skinContent = &WidgetKit::MakePanel(bottom.transform(), "SkinContent", {0, 0},
                                              {1000, 600}, engine::Color{0, 0, 0, 0});
        // The frame and the buy button wait 5000 units below, out of view. DeleteRoleSkin sends
        // them back to the same height whenever the grid is cleared.
        engine::GameObject& frame = WidgetKit::MakePanel(
            top.transform(), "Frame", {0, -5000}, {220, 220}, engine::Color{1, 0.9f, 0.2f, 0.5f});
        m.m_Frame = &frame;
        engine::Button& buy =
            WidgetKit::MakeButton(top.transform(), "BuyButton", "", {0, -5000}, {200, 90},
                                  engine::Color{0.3f, 0.7f, 0.3f, 1}, [ref] {
                                      if (SkinManager* s = ref.get()) s->OnBuyButtonClick();
                                  });
        m.m_BuyButton = &buy.gameObject();
        // Looked up before the Price text is added below, so the search cannot return the price
        // instead of the button's own label.
        m.BuyText = buy.GetComponentInChildren<engine::Text>(true);
        m.m_BuyText =
            &WidgetKit::MakeText(buy.transform(), "Price", "", {0, -60}, {200, 50}, 36, dark);
        WidgetKit::MakeButton(bottom.transform(), "Close", "X", {470, 360}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (SkinManager* s = ref.get()) s->CloseButtonClick();
                              });
        // These three are found because RegisterTemplate registered them first. Without the item
        // or grid template, InitRoleUI or InitRoleSkin returns without building anything.
        m.m_RoleIconItem = engine::Resources::FindTemplate(kItemTemplate);
        m.roleSkinObj = engine::Resources::FindTemplate(kGridTemplate);
        m.m_ShopGo = engine::Resources::FindTemplate(ShopManager::kTemplate);
    });
}

// Registers the templates on first use and then makes a new screen at each call, returning its
// manager.
SkinManager* SkinManager::Open() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<SkinManager>();
}

// ---- tables -----------------------------------------------------------------------------------

int SkinManager::RoleOpenLevel(RoleType role) {
    // A role without a group reports level 0, so it counts as open for a last level of 0 or more.
    const RoleSkins* g = GroupOf(role);
    return g ? g->m_RoleOpenLevel : 0;
}

// Gives the hero's colour as # and six hex digits, or null for a role outside 0 to 5. HexColor
// does not accept null, so callers check the result or the range first.
const char* SkinManager::RoleColor(RoleType role) {
    static constexpr const char* kColors[6] = {"#f84f5b", "#6cea53", "#f0ed1b",
                                               "#4ec7f9", "#ff9054", "#dc54ec"};
    const int r = static_cast<int>(role);
    return r >= 0 && r < 6 ? kColors[r] : nullptr;
}

// Finds the carousel item that InitRoleUI recorded for the hero. Null is a normal answer for an
// unknown role, and callers must test for it.
RoleSkinIconItem* SkinManager::ItemOf(RoleType role) const {
    for (const auto& [r, item] : roleTypeDic)
        if (r == role) return item.get();
    return nullptr;
}

// ---- opening ----------------------------------------------------------------------------------

void SkinManager::Awake() {
    // Sets the starting state and then builds the screen in a fixed order: InitRoleUI fills the
    // table of items that SetRoleSkin searches through ItemOf. The grid is filled while hidden and
    // appears 0.3 seconds later.
    Sound("PopShow");
    if (skinContent) skinContent->SetActive(false);
    if (m_BuyButton) {
        m_BuyButton->SetActive(true);
        // Shrunk to nothing, so that ChangeBuyButtonState can grow it when a skin is offered.
        m_BuyButton->transform().localScale = {0, 0, 0};
    }
    curTabType = TabType::Role;
    curSelectSkinRarity = SkinRarity::All;
    m_curRoleType = RoleType::RoleRed;
    InitRoleUI();
    UpdateSkillInfo();
    SetRoleSkin();
    ShowLockHint(false);
    engine::Ref<engine::GameObject> content = skinContent, left = m_BtnArrowLeft,
                                    right = m_BtnArrowRight;
    Common_Expand::delayCall(
        this,
        [content] {
            if (engine::GameObject* c = content.get()) c->SetActive(true);
        },
        0.3f);
    // The right arrow's delay is added to the left one's, so it comes second: 0.5 for the left and
    // a further 0.45 put the right at 0.95 seconds. The range is 0.4 to 0.6 for the left and 0.8
    // to 1.2 for the right.
    const float leftDelay = engine::Random::Range(0.4f, 0.6f);
    const float rightDelay = leftDelay + engine::Random::Range(0.4f, 0.6f);
    Common_Expand::delayCall(
        this,
        [left] {
            if (engine::GameObject* g = left.get()) g->SetActive(true);
        },
        leftDelay);
    Common_Expand::delayCall(
        this,
        [right] {
            if (engine::GameObject* g = right.get()) g->SetActive(true);
        },
        rightDelay);
}

void SkinManager::Start() {
    if (topScaler) topScaler->transform().localScale = {1, 1, 1};
}

// Makes one carousel item per group of the config, dressed in the skin that hero wears, and starts
// the carousel. Without a view, a config or the item template it leaves the items and the
// selection as they are.
void SkinManager::InitRoleUI() {
    if (m_RoleUI) m_RoleUI->SetActive(true);
    if (m_RoleContentTran) m_RoleContentTran->SetActive(true);
    EnhanceScrollView* view = m_ScrollView.get();
    const Skin_Config* config = Skin_Config::Inst();
    if (!view || !config || !m_RoleIconItem) return;
    view->listEnhanceItems.clear();
    int r = static_cast<int>(RoleType::RoleRed);
    // The role is counted up from RoleRed by position and the group's own m_RoleType is not read,
    // so the config's groups must stand in role order.
    for (std::size_t g = 0; g < config->m_RoleSkinsGroup.size(); ++g, ++r) {
        const RoleType role = static_cast<RoleType>(r);
        m_CurRoleInfo = WornSkinOf(role, false);
        engine::GameObject& go =
            engine::Instantiate(*m_RoleIconItem, engine::Vector3{-1000, 0, 0}, engine::Vector3{},
                                m_RoleContentTran ? &m_RoleContentTran->transform() : nullptr);
        auto* item = go.GetComponent<RoleSkinIconItem>();
        item->Init(role, m_CurRoleInfo, this);
        // The table keeps the first item made for a role, while the list below takes each one.
        // UpdateBottomInfo later reuses the items in that list.
        if (!ItemOf(role)) roleTypeDic.emplace_back(role, item);
        alreadyGernerateRoleSkinItemList.emplace_back(item);
        view->listEnhanceItems.emplace_back(item);
        ++validItemCount;
    }
    // r has moved one past the last role, so this selects the last hero built; with six groups
    // that is the sixth.
    m_curRoleType = static_cast<RoleType>(r - 1);
    // The running glide is stopped before the content is moved. The content shifts left by half
    // the width of all items: a cell width of 200 with 6 items gives -600, and the height stays as
    // it was.
    view->DisableLerpTween();
    if (engine::RectTransform* rt = m_kScrollViewRectTrans.get())
        rt->SetAnchoredPosition(
            {view->cellWidth * static_cast<float>(view->listEnhanceItems.size()) * -0.5f,
             rt->anchoredPosition().y});
    view->StartScrollView(view->startCenterIndex, true);
}

// The carousel shows the selected hero's skins of the chosen rarity (store skins only once
// owned), reusing the items already made and hiding those left over.
void SkinManager::UpdateBottomInfo() {
    if (m_RoleUI) m_RoleUI->SetActive(true);
    EnhanceScrollView* view = m_ScrollView.get();
    // For a hero not yet open the carousel content is hidden and its list left alone, yet the view
    // is still placed and restarted below.
    const bool open = M_GameData::getLastLevel() >= RoleOpenLevel(m_curRoleType);
    if (m_RoleContentTran) m_RoleContentTran->SetActive(open);
    const Skin_Config* config = Skin_Config::Inst();
    if (open && view && config && m_RoleIconItem) {
        view->listEnhanceItems.clear();
        const std::string worn = M_GameData::GetPlayerWearSkinName(m_curRoleType);
        // Counts the skins shown so far and also picks the item to reuse for the next one. Skipped
        // skins do not advance it, so the items in use stay together at the front.
        std::size_t used = 0;
        for (const RoleSkinInfo& s : config->GetRoleSkinInfos(m_curRoleType, curSelectSkinRarity)) {
            if (s.m_kSkinBuyType == SkinBuyType::IPABuy &&
                !M_GameData::GetPlayerOwnSkin(m_curRoleType, s.m_SkinName))
                continue;
            // Empty when the list is used up, or when the slot is there but its item is gone.
            RoleSkinIconItem* item = used < alreadyGernerateRoleSkinItemList.size()
                                         ? alreadyGernerateRoleSkinItemList[used].get()
                                         : nullptr;
            if (item) {
                item->gameObject().SetActive(true);
            } else {
                engine::GameObject& go = engine::Instantiate(
                    *m_RoleIconItem, engine::Vector3{-1000, 0, 0}, engine::Vector3{},
                    m_RoleContentTran ? &m_RoleContentTran->transform() : nullptr);
                item = go.GetComponent<RoleSkinIconItem>();
                // A dead slot is refilled in place, so positions below used keep matching the
                // skins shown; otherwise the list grows by one.
                if (used < alreadyGernerateRoleSkinItemList.size())
                    alreadyGernerateRoleSkinItemList[used] = item;
                else
                    alreadyGernerateRoleSkinItemList.emplace_back(item);
            }
            item->Init(m_curRoleType, s, this);
            // Taken before the item is added, so the size is the index it is about to get: with
            // two items in the list, the worn skin becomes index 2.
            if (s.m_SkinName == worn)
                view->startCenterIndex = static_cast<int>(view->listEnhanceItems.size());
            view->listEnhanceItems.emplace_back(item);
            ++used;
        }
        // Items beyond the skins shown are hidden, not destroyed, and a later call with more skins
        // switches them on again.
        for (std::size_t i = used; i < alreadyGernerateRoleSkinItemList.size(); ++i)
            if (RoleSkinIconItem* left = alreadyGernerateRoleSkinItemList[i].get())
                left->gameObject().SetActive(false);
    }
    if (view) {
        view->DisableLerpTween();
        if (engine::RectTransform* rt = m_kScrollViewRectTrans.get())
            rt->SetAnchoredPosition(
                {view->cellWidth * static_cast<float>(view->listEnhanceItems.size()) * -0.5f,
                 rt->anchoredPosition().y});
        // The first run waits 0.4 seconds, shortens the glide to 0.2 and starts two places before
        // the worn skin, so index 3 starts at 1. Later runs start at index 0 at once.
        if (bFirstInUI) {
            engine::Ref<EnhanceScrollView> ref(view);
            Common_Expand::delayCall(
                this,
                [ref] {
                    if (EnhanceScrollView* v = ref.get()) {
                        v->lerpDuration = 0.2f;
                        v->StartScrollView(v->startCenterIndex - 2, true);
                    }
                },
                0.4f);
        } else {
            view->StartScrollView(0, false);
        }
    }
    bFirstInUI = false;
}

// Dresses the large hero in a skin without saving anything. A name the skeleton lacks is logged
// and the hero still moves, in the look that Initialize left it with. The valid() test must come
// before skeleton() and skeletonData are used.
void SkinManager::TryAni(const std::string& trySkinName) {
    engine::SkeletonAnimation* hero = m_RoleSkeletonAni.get();
    if (!hero) return;
    hero->ClearState();
    hero->Initialize(true);
    if (!hero->valid()) return;
    try {
        hero->skeleton().SetSkin(trySkinName);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(std::string("SkinManager TryAni: ") + e.what());
    }
    if (hero->skeletonData->FindAnimation("UI_XH2")) hero->state().SetAnimation(0, "UI_XH2", true);
}

// ---- selection --------------------------------------------------------------------------------

void SkinManager::SetCurSkinInfo(const std::optional<RoleSkinInfo>& info) {
    // Empty info clears the skin but keeps the hero, so m_curRoleType still names the last one
    // selected.
    m_CurRoleInfo = info;
    if (!info) return;
    // An offer belongs to one hero: it goes when another is selected.
    if (info->m_RoleType != m_curRoleType && tempClickInfo)
        ChangeBuyButtonState(false, std::nullopt);
    // Assigned after the test above, which needs the hero that was selected until now.
    m_curRoleType = info->m_RoleType;
}

void SkinManager::SetRoleSkinIconItemInfo() {
    // Copies the current skin into the hero's carousel item, because _initCurUIInfo redraws from
    // the item's own copy and would otherwise bring the former skin back.
    if (RoleSkinIconItem* item = ItemOf(m_curRoleType)) item->curSkinInfo = m_CurRoleInfo;
}

// Puts on and saves the current skin; without one nothing happens. The order matters:
// UpdateOtherItem refreshes the isLock flag that SetRoleSkin reads, and it rebuilds the skeletons,
// which would cut off the animation if ChangeSkinAni ran before it.
void SkinManager::OnWearCurRoleSkin(bool /*isNewBuy*/) {
    if (!m_CurRoleInfo) return;
    UpdateOtherItem();
    const std::string name = m_CurRoleInfo->m_SkinName;
    M_GameData::SetPlayerWearSkinName(m_curRoleType, name);
    SetRoleSkin();
    ChangeSkinAni(name);
}

// Redraws all living items, the current hero's included, unless an item has lowered its
// bRefreshUIInfo as OnTryClick does.
void SkinManager::UpdateOtherItem() {
    for (const auto& ref : alreadyGernerateRoleSkinItemList)
        if (RoleSkinIconItem* item = ref.get()) item->_initCurUIInfo();
    UpdateSkillTips();
}

// Sets the wording for a store skin and clears it for other skins. Whether the text can be seen is
// decided in SetRoleSkin, which shows it for a locked hero and hides it for an open one.
void SkinManager::UpdateSkillTips() {
    if (!m_TipText) return;
    const bool store = m_CurRoleInfo && m_CurRoleInfo->m_kSkinBuyType == SkinBuyType::IPABuy;
    m_TipText->text = store ? "-1 " + LanguageManager::GetGameText(LanguageText::Skin_Tip) : "";
}

// Swaps in the two skill icons and tints the arrow for the current hero. The three pictures are
// hidden first and return after separate random delays of 0.1 to 0.15 seconds, so they do not all
// pop up at once.
void SkinManager::UpdateSkillInfo() {
    for (engine::Image* img : {m_Arrow.get(), m_OrignSpr.get(), m_FinalSpr.get()})
        if (img) img->gameObject().SetActive(false);
    // Each row holds the first and the grown skill's index in m_IconList, by role number: role 0
    // uses icons 4 and 5, role 3 uses 6 and 7.
    static constexpr int kIcons[6][2] = {{4, 5}, {0, 1}, {2, 3}, {6, 7}, {8, 9}, {10, 11}};
    const int r = static_cast<int>(m_curRoleType);
    // An unknown role is logged and the former icons come back; the range test also keeps a null
    // colour away from HexColor.
    if (r < 0 || r > 5) {
        engine::Debug::LogError("不存在的RoleType " + std::to_string(r));
    } else {
        if (m_Arrow) m_Arrow->color = HexColor(RoleColor(m_curRoleType));
        if (m_OrignSpr) m_OrignSpr->sprite = m_IconList[static_cast<std::size_t>(kIcons[r][0])];
        if (m_FinalSpr) m_FinalSpr->sprite = m_IconList[static_cast<std::size_t>(kIcons[r][1])];
    }
    for (engine::Image* img : {m_Arrow.get(), m_OrignSpr.get(), m_FinalSpr.get()}) {
        if (!img) continue;
        // Sized to its picture while still hidden, so the change of size is not seen.
        if (img->sprite) img->SetNativeSize();
        engine::Ref<engine::GameObject> go(&img->gameObject());
        Common_Expand::delayCall(
            this,
            [go] {
                if (engine::GameObject* g = go.get()) g->SetActive(true);
            },
            engine::Random::Range(0.1f, 0.15f));
    }
}

// Switches the parent of the question mark, which holds the tip as well, so the two appear and
// vanish together.
void SkinManager::ShowLockHint(bool show) {
    if (m_WenHao && m_WenHao->transform().parent())
        m_WenHao->transform().parent()->gameObject().SetActive(show);
}

// ---- the grid ---------------------------------------------------------------------------------

void SkinManager::SetRoleSkin() {
    ShowLockHint(false);
    // Cleared for locked heroes too; otherwise the cells of the hero selected before would remain
    // under the hint.
    DeleteRoleSkin();
    RoleSkinIconItem* item = ItemOf(m_curRoleType);
    // Relies on the flag from the item's last _initCurUIInfo instead of comparing levels again. A
    // hero without an item counts as open.
    if (item && item->isLock) {
        ShowLockHint(true);
        if (m_TipText) m_TipText->gameObject().SetActive(true);
        if (const char* color = RoleColor(m_curRoleType); color && m_WenHao)
            m_WenHao->color = HexColor(color);
        return;
    }
    ShowLockHint(false);
    if (m_TipText) m_TipText->gameObject().SetActive(false);
    InitRoleSkin();
}

// Empties the grid and withdraws the offer that belonged to it. The frame and the buy button are
// moved back under topScaler first, since as children of a cell they would be destroyed with it.
void SkinManager::DeleteRoleSkin() {
    for (engine::GameObject* go : {m_Frame.get(), m_BuyButton.get()}) {
        if (!go) continue;
        go->SetActive(false);
        if (topScaler) go->transform().SetParent(&topScaler->transform(), false);
        go->transform().localPosition = {0, -5000, 0};
    }
    if (BuyText) {
        BuyText->text = LanguageManager::GetGameText(LanguageText::Buy);
        Common_Expand::SetFont(BuyText.get());
        const LanguageType lang = LanguageUtil::instance().languageType();
        if (lang == LanguageType::SimpleChinese || lang == LanguageType::ComplexChinese)
            BuyText->transform().localPosition.y -= 17.0f;
    }
    // With the offer gone, OnBuyButtonClick returns at once until a new one is set.
    tempClickInfo.reset();
    if (!skinContent) return;
    engine::Transform& content = skinContent->transform();
    // Counts down, because DestroyImmediate takes the child out at once and the ones behind it
    // move up; counting upwards would skip cells.
    for (int i = content.childCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(&content.GetChild(i)->gameObject());
}

// Fills the grid for the current hero: normal skins in any case and rare ones once owned, while
// the super list is not shown here. The grid must have been emptied before, as SetRoleSkin does,
// or the new cells would lie over the old ones.
void SkinManager::InitRoleSkin() {
    const RoleSkins* g = GroupOf(m_curRoleType);
    if (!g || !skinContent || !roleSkinObj) return;
    engine::Tweens::LocalMoveY(skinContent->transform(), 0.0f, 0.2f);
    // Holds pointers into the config's lists and lives just for this call, so no skin is copied
    // until its cell is made.
    std::vector<const RoleSkinInfo*> shown;
    for (const RoleSkinInfo& s : g->m_NormalSkinList)
        shown.push_back(&s);
    for (const RoleSkinInfo& s : g->m_RareSkinList)
        if (M_GameData::GetPlayerOwnSkin(m_curRoleType, s.m_SkinName)) shown.push_back(&s);
    int i = 0;
    // Cell i stands in column i % 4 and row i / 4. The sixth cell has i = 5, so column 1 and row
    // 1, which puts it at x = -360 + 240 = -120 and y = 180 - 240 = -60.
    for (const RoleSkinInfo* s : shown) {
        engine::GameObject& go = engine::Instantiate(*roleSkinObj, engine::Vector3{},
                                                     engine::Vector3{}, &skinContent->transform());
        // A plain row layout, four to a row.
        go.transform().localPosition = {-360.0f + 240.0f * static_cast<float>(i % 4),
                                        180.0f - 240.0f * static_cast<float>(i / 4), 0};
        // The hero is written into a copy, leaving the shared config unchanged. SetCurSkinInfo and
        // OnBuyButtonClick both take the hero from this field, so a cell must not be set up
        // without it.
        RoleSkinInfo info = *s;
        info.m_RoleType = m_curRoleType;
        go.GetComponent<RoleSkin>()->InitSkin(this, m_curRoleType, info);
        ++i;
    }
}

// ---- animation, voice, effect -----------------------------------------------------------------

void SkinManager::ChangeSkinAni(const std::string& name) {
    // Goes through the heroes that InitRoleUI recorded: the current one grows to 0.9 and is
    // redressed, the others shrink to 0.52 and keep their animation.
    for (const auto& [role, ref] : roleTypeDic) {
        RoleSkinIconItem* item = ref.get();
        if (!item || !item->m_NormalAni) continue;
        engine::SkeletonAnimation& ani = *item->m_NormalAni;
        if (role != m_curRoleType) {
            ani.transform().localScale = {0.52f, 0.52f, 0.52f};
            continue;
        }
        ani.transform().localScale = {0.9f, 0.9f, 0.9f};
        // Must come before the animations below, as RebuildAni clears the animation state.
        item->RebuildAni(name);
        if (!ani.valid()) continue;
        const engine::SkeletonData& data = *ani.skeletonData;
        // The change animation plays once and the idle loop is queued behind it. If the skeleton
        // has no UI_QH, neither is started here.
        if (data.FindAnimation("UI_QH")) {
            ani.state().SetAnimation(0, "UI_QH", false);
            if (data.FindAnimation("UI_XH")) ani.state().AddAnimation(0, "UI_XH", true, 0);
        }
    }
}

// Plays the hero's line by choosing one of two sounds and passing a showindex value with it: role
// 1 plays Voice_Skill_Launch with 1, role 2 plays Voice_Skill_Show with 3. A role outside 0 to 5
// is logged and gets the same sound and value as role 2.
void SkinManager::PlayVoice(RoleType role) {
    static constexpr const char* kVoices[6] = {"Voice_Skill_Show", "Voice_Skill_Launch",
                                               "Voice_Skill_Show", "Voice_Skill_Launch",
                                               "Voice_Skill_Show", "Voice_Skill_Show"};
    static constexpr float kValues[6] = {12, 1, 3, 13, 14, 15};
    const int r = static_cast<int>(role);
    LevelSounds* s = LevelSounds::Instance();
    if (!s) return;
    if (r < 0 || r > 5) {
        engine::Debug::LogError("不存在的RoleType " + std::to_string(r));
        s->PlayAudio("Voice_Skill_Show", true, "showindex", 3);
        return;
    }
    s->PlayAudio(kVoices[r], true, "showindex", kValues[r]);
}

void SkinManager::PlayEffect() {
    if (pifuEffect) pifuEffect->Play();
}

// ---- buying -----------------------------------------------------------------------------------

void SkinManager::ChangeBuyButtonState(bool bShow, const std::optional<RoleSkinInfo>& clickInfo) {
    // Replaces the offer in either case; hiding the button with empty info is how an offer is
    // withdrawn.
    tempClickInfo = clickInfo;
    if (m_BuyButton) engine::Tweens::Scale(m_BuyButton->transform(), bShow ? 1.0f : 0.0f, 0.1f);
    // The price is written just when the button appears, so the old figure stays on it while it
    // shrinks away. An offer without info shows a fixed text in place of a price.
    if (bShow && m_BuyText)
        m_BuyText->text = clickInfo
                              ? std::to_string(clickInfo->m_SalePrice)
                              : LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
}

// Buys the offered skin and puts it on. Too little gold opens the shop instead and leaves the
// offer standing, so the player can tap again after topping up.
void SkinManager::OnBuyButtonClick() {
    if (!tempClickInfo) return; // no skin is offered
    // A copy is needed: ChangeBuyButtonState empties tempClickInfo further down, and info is still
    // read after that.
    const RoleSkinInfo info = *tempClickInfo;
    const int p = info.m_SalePrice;
    // Having exactly the price is enough: 800 gold buys a skin for 800 and leaves 0.
    if (M_GameData::GetPlayerGold() < p) {
        Sound(M_Functions::M_AudioName::UI_PushButton);
        if (m_ShopGo) engine::Instantiate(*m_ShopGo, engine::Vector3{}, engine::Vector3{});
        return;
    }
    // The skin goes to the hero it was offered for.
    const RoleType role = info.m_RoleType;
    Sound("VictoryCollectionsShow");
    Aux_PlatformAndroid::umengGoldCost("BuyRoleSkin", 1, p, EnumName(role) + "." + info.m_SkinName);
    // Ownership is stored per hero and skin name. The catalogue gives each hero skins of the same
    // names, such as pf1, so the name alone would not tell whose skin was bought.
    M_GameData::SetPlayerOwnSkin(role, info.m_SkinName);
    Common_Expand::delayCall(
        this,
        [] {
            PoolMaster::GetInstance().SpawnItem(PoolType::fx_pifu_caidai, {1, 1, 1}, {});
        },
        0.05f);
    if (engine::SkeletonAnimation* hero = m_RoleSkeletonAni.get(); hero && hero->valid()) {
        const engine::SkeletonData& data = *hero->skeletonData;
        // The purchase animation plays once with the idle loop queued behind it; a skeleton
        // without UI_GM is left as it is, and the purchase does not depend on it.
        if (data.FindAnimation("UI_GM")) {
            hero->state().SetAnimation(0, "UI_GM", false);
            if (data.FindAnimation("UI_XH")) hero->state().AddAnimation(0, "UI_XH", true, 0);
        }
    }
    M_GameData::AddPlayerGold(-p, UseResourceType::BuySkin);
    // The top bar may not exist, and it shows the new amount just when told to, so this follows
    // the deduction.
    if (HeadInMap* head = HeadInMap::Instance.get()) head->refreshGold(0);
    ChangeBuyButtonState(false, std::nullopt);
    // Hero and skin are set together, and the carousel item receives the skin before
    // OnWearCurRoleSkin, whose redraw dresses each item from its own copy.
    m_curRoleType = role;
    m_CurRoleInfo = info;
    SetRoleSkinIconItemInfo();
    OnWearCurRoleSkin(false);
}

// ---- arrows and closing -----------------------------------------------------------------------

void SkinManager::OnArrowLeftClick() {
    if (m_ScrollView) m_ScrollView->OnBtnLeftClick();
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // Steps one hero down and wraps round: role 3 goes to 2, role 0 to 5, and a negative number
    // also lands on 5. The skin is then looked up for the new hero, so that m_CurRoleInfo does not
    // stay with the former one.
    const int r = static_cast<int>(m_curRoleType);
    const RoleType role = static_cast<RoleType>(r <= 0 ? 5 : r - 1);
    m_curRoleType = role;
    m_CurRoleInfo = WornSkinOf(role, true);
}

void SkinManager::OnArrowRightClick() {
    if (m_ScrollView) m_ScrollView->OnBtnRightClick();
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // The mirror of the left arrow: role 2 goes to 3, while role 5 and any number below 0 go to 0.
    const int r = static_cast<int>(m_curRoleType);
    const RoleType role = static_cast<RoleType>(r >= 5 || r < 0 ? 0 : r + 1);
    m_curRoleType = role;
    m_CurRoleInfo = WornSkinOf(role, true);
}

// Sends the parts away together: the hint shrinks in 0.3 seconds, the bottom panel slides down and
// UIMovement takes the main panel out. The worn skin needs no saving here, because
// OnWearCurRoleSkin stored it when it was put on.
void SkinManager::CloseButtonClick() {
    if (m_WenHao && m_WenHao->transform().parent())
        engine::Tweens::Scale(*m_WenHao->transform().parent(), 0.0f, 0.3f);
    // The cast below is unchecked, so isRect() has to confirm first that the transform really is a
    // RectTransform.
    if (m_ButtomRole && m_ButtomRole->transform().isRect())
        engine::Tweens::AnchorPosY(static_cast<engine::RectTransform&>(m_ButtomRole->transform()),
                                   -1000.0f, 0.7f);
    UIMovement::GetInstance().UI_MoveOut(m_Scaler.get(), true, 0.5f);
    Sound(M_Functions::M_AudioName::UI_PushButton);
}
