/*
 * Builds the booster buttons and runs each one from its set-up through the tap to the spent
 * booster. InitButtonTool must come first, because it fixes the kind and the home position that
 * the later moves return to. ResetAnimation then picks the look from the saved stock, the free
 * time and the button's flags. A tap arms the button and the board together; once the booster is
 * applied, TryUseTool takes one use and ReBackTool brings the button home.
 */
#include "level/ToolManager.h"

#include <array>
#include <stdexcept>

#include "board/M_GamePlay.h"
#include "board/MoveEffectManager.h"
#include "engine/Collider2D.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/EventSystem.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/App.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "level/GetMoreTool.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKAgent.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using Role = ToolManager::Role;
// Must equal the number of Role values, since a role is used directly as a column of the name
// table.
constexpr int kRoles = 9;

// By kind (Hammer, FlyBroom, MagicCap, ExchangeItems, ResetAllItems) and role.
const std::array<std::array<std::string, kRoles>, 5>& Names() {
    // Rows follow the values of M_Tool_Type and columns the order of Role, because AnimationName
    // indexes by plain casts. Reordering either enum without this table would play the wrong
    // clips. An empty string means the booster has no such clip, and Play skips it.
    static const std::array<std::array<std::string, kRoles>, 5> names = {{
        {M_Functions::Tool_Hammer_Loop_Normal, M_Functions::Tool_Hammer_Loop_Empty,
         M_Functions::Tool_Hammer_Loop_Active, M_Functions::Tool_Hammer_Supply,
         M_Functions::Tool_Hammer_Loop_Guide, M_Functions::Tool_Hammer_Free_Use,
         M_Functions::Tool_Hammer_Free_Use_Active, M_Functions::Tool_Hammer_Ads_Use,
         M_Functions::Tool_Hammer_Buy_Guide},
        {M_Functions::Tool_FlyBroom_Loop_Normal, M_Functions::Tool_FlyBroom_Loop_Empty,
         M_Functions::Tool_FlyBroom_Loop_Active, M_Functions::Tool_FlyBroom_Supply,
         M_Functions::Tool_FlyBroom_Loop_Guide, M_Functions::Tool_FlyBroom_Free_Use,
         M_Functions::Tool_FlyBroom_Free_Use_Active, M_Functions::Tool_FlyBroom_Ads_Use, ""},
        {M_Functions::Tool_MagicCap_Loop_Normal, M_Functions::Tool_MagicCap_Loop_Empty,
         M_Functions::Tool_MagicCap_Loop_Active, M_Functions::Tool_MagicCap_Supply,
         M_Functions::Tool_MagicCap_Loop_Guide, M_Functions::Tool_MagicCap_Free_Use,
         M_Functions::Tool_MagicCap_Free_Use_Active, M_Functions::Tool_MagicCap_Ads_Use, ""},
        {M_Functions::Tool_Hand_Loop_Normal, M_Functions::Tool_Hand_Loop_Empty,
         M_Functions::Tool_Hand_Loop_Active, M_Functions::Tool_Hand_Supply,
         M_Functions::Tool_Hand_Loop_Guide, "", "", "", ""},
        {M_Functions::Tool_Mirror_Loop_Normal, M_Functions::Tool_Mirror_Loop_Empty,
         M_Functions::Tool_Mirror_Loop_Active, M_Functions::Tool_Mirror_Supply,
         M_Functions::Tool_Mirror_Loop_Guide, "", "", "", ""},
    }};
    return names;
}

// These are the kinds whose rows have the free-use and video clips. The others hold empty names
// there, so the free and video paths branch on this.
bool HasOwnFreeClips(M_Tool_Type k) {
    return k == M_Tool_Type::Hammer || k == M_Tool_Type::FlyBroom || k == M_Tool_Type::MagicCap;
}

UIHeadManager* Head() {
    const LevelManager* lm = LevelManager::Instance.get();
    return lm ? lm->m_UIHeadManager.get() : nullptr;
}

void HideIntro() {
    if (UIHeadManager* head = Head()) head->HideToolsIntro();
}

// The buttons under an object, this one left out; a short list from the block pools.
engine::PooledVector<ToolManager*> Others(const engine::Transform* root, const ToolManager* self) {
    // The buttons are collected first and returned, so callers act on them only after the walk
    // over the children has ended.
    engine::PooledVector<ToolManager*> out;
    if (!root) return out;
    root->gameObject().ForEachComponentInChildren<ToolManager>(false, [&](ToolManager& tm) {
        if (&tm != self) out.push_back(&tm);
    });
    return out;
}

// The tutorial lets through only taps inside its zone.
bool GuideAllows(Vector3 world) {
    // With no level manager, or no tutorial running, every tap passes.
    const LevelManager* lm = LevelManager::Instance.get();
    return !lm || !lm->isGuiding || lm->CheckGuidePos(engine::Vector2{world.x, world.y}, false);
}

// The tap target of a button: a click on its collider reaches the button.
class ToolButtonTouch : public engine::Component {
public:
    void OnMouseUpAsButton() override {
        // Passes its own object along, which OnButtonClick compares with Button_Tool before it
        // accepts the tap.
        ToolManager* tm = GetComponentInParent<ToolManager>();
        if (tm) tm->OnButtonClick(&gameObject(), transform().position());
    }
};

} // namespace

const std::string& ToolManager::AnimationName(M_Tool_Type kind, Role role) {
    static const std::string none;
    const int k = static_cast<int>(kind);
    // A kind outside the five rows gets the empty name, which Play ignores. The role is not
    // checked.
    if (k < 0 || k > 4) return none;
    return Names()[static_cast<std::size_t>(k)][static_cast<std::size_t>(role)];
}

std::string ToolManager::FreeTimeText(int seconds) {
    // 125 seconds give "2:5". Seconds must not be negative; the countdown clamps them to 0 before
    // it calls this.
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::vector<ToolManager*> ToolManager::CreateButtons(engine::Transform& bar) {
    GameObject& row = GameObject::Create("Tools", &bar);
    std::vector<ToolManager*> buttons;
    // Loaded once and shared by all five buttons; InitButtonTool later picks a skin from it for
    // each.
    auto data = engine::SkeletonData::Load(kSkeleton);
    for (int i = 1; i <= 5; ++i) {
        GameObject& b = GameObject::Create("Tool" + std::to_string(i), &row.transform());
        b.tag = kTag;
        // Centres the row on the third button: i = 1 stands at -400, i = 3 at 0 and i = 5 at 400.
        // The 180-wide colliders leave a gap of 20 between neighbours.
        b.transform().localPosition = Vector3{(i - 3) * 200.0f, 0, 0};
        auto& sk = b.AddComponent<engine::SkeletonAnimation>();
        sk.skeletonData = data;
        // The child names matter: TakeParts finds "Button" by name, and InitButtonTool finds
        // "suiliang_diban/Text_Count" by path.
        GameObject& hit = GameObject::Create("Button", &b.transform());
        hit.AddComponent<engine::BoxCollider2D>().size = Vector2{180, 180};
        hit.AddComponent<ToolButtonTouch>();
        GameObject& board = GameObject::Create("suiliang_diban", &b.transform());
        board.transform().localPosition = Vector3{60, -60, 0};
        // The canvas sits on the direct parent of the count text, which is where Raise looks for
        // it.
        board.AddComponent<engine::Canvas>().sortingOrder = 101;
        GameObject& count = GameObject::Create("Text_Count", &board.transform());
        count.AddComponent<engine::TextMesh>();
        auto& tm = b.AddComponent<ToolManager>();
        GameObject& free = GameObject::Create("FreeBoard", &b.transform());
        free.transform().localPosition = Vector3{0, 90, 0};
        tm.Go_FreeBoard = &free;
        tm.Text_FreeTime = &GameObject::Create("Text_FreeTime", &free.transform())
                                .AddComponent<engine::TextMesh>();
        free.SetActive(false);
        GameObject& ads = GameObject::Create("AdsEffect", &b.transform());
        ads.SetActive(false);
        tm.m_adsEffect = &ads.transform();
        tm.m_ItemPark = engine::Resources::FindTemplate(GetMoreTool::kTemplate);
        b.SetActive(false); // until the menu sets it up
        buttons.push_back(&tm);
    }
    return buttons;
}

void ToolManager::InitUnlockedButtons(const std::vector<ToolManager*>& buttons) {
    const int unlocked = M_GameData::getToolUnlockNum();
    // A count of 4 shows two buttons, 5 or more shows three, and 0 shows none.
    const int shown = unlocked >= 5 ? 3 : unlocked >= 3 ? 2 : unlocked >= 1 ? 1 : 0;
    for (int i = 0; i < shown && i < static_cast<int>(buttons.size()); ++i) {
        buttons[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
        // The button's index doubles as its kind, so the first three values of M_Tool_Type must
        // stay in the order of the buttons.
        buttons[static_cast<std::size_t>(i)]->InitButtonTool(static_cast<M_Tool_Type>(i));
    }
}

// ---- set-up and display --------------------------------------------------------------------

void ToolManager::TakeParts() {
    // Both Start and InitButtonTool come here, in either order, and a tap does too; only the first
    // call does the work.
    if (started_) return;
    started_ = true;
    m_transform = &transform();
    m_animation = GetComponent<engine::SkeletonAnimation>();
    if (engine::Transform* t = transform().Find("Button")) Button_Tool = &t->gameObject();
    m_renderer = GetComponent<engine::MeshRenderer>();
    // Must be read before Raise adds its 200, or the raised order would be taken for the resting
    // one.
    if (engine::MeshRenderer* r = m_renderer.get()) m_origLayer = r->sortingOrder;
    // This may still be empty if the board is not up yet, so OnButtonClick and ArmBoard fall back
    // to the board's current instance.
    m_gamePlay = M_GamePlay::Instance;
}

void ToolManager::Start() {
    TakeParts();
}

void ToolManager::InitButtonTool(M_Tool_Type m_type) {
    TakeParts();
    m_toolType = m_type;
    // Set-up may run again with another kind, but the listener is added once; a second one would
    // reset the button twice for every finished refill.
    if (!bound_) {
        if (engine::SkeletonAnimation* sk = m_animation.get()) {
            bound_ = true;
            engine::Ref<ToolManager> self(this);
            sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
                if (!self) return;
                // All five kinds are compared, so the one listener stays valid when the button's
                // kind changes later.
                for (int k = 0; k < 5; ++k)
                    if (e.animationName() ==
                        AnimationName(static_cast<M_Tool_Type>(k), Role::Supply)) {
                        self->ResetAnimation(false);
                        return;
                    }
            });
        }
    }
    // The button wears its booster's skin, so it shows that booster's picture.
    if (engine::SkeletonAnimation* sk = m_animation.get()) {
        const std::string skin = EnumName(m_type);
        // Without a matching skin the skeleton keeps the one it has.
        if (sk->skeletonData && sk->skeletonData->HasSkin(skin)) {
            sk->initialSkinName = skin;
            sk->Initialize();
            sk->skeleton().SetSkin(skin);
        }
    }
    const Vector3 p = transform().localPosition;
    // The current position becomes home, so set-up must run while the button rests. Run on a
    // button raised by 120, it would leave home 120 too high.
    m_origPos = Vector2{p.x, p.y};
    if (engine::Transform* t = transform().Find("suiliang_diban/Text_Count"))
        Text_Count = &t->gameObject();
    transform().localScale = Vector3{m_origScale, m_origScale, m_origScale};
    transform().localPosition = Vector3{m_origPos.x, m_origPos.y, p.z};
    ResetAnimation(false);
}

void ToolManager::Play(const std::string& name, bool loop) {
    if (name.empty()) return; // the booster has no clip for this
    engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return;
    sk->Initialize();
    // SetAnimation reports a bad name by throwing; the error is logged and the button carries on.
    try {
        sk->state().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& e) {
        engine::Debug::LogError(std::string("booster button: ") + e.what());
    }
}

std::string ToolManager::CurrentAnimation() const {
    const engine::SkeletonAnimation* sk = m_animation.get();
    if (!sk) return "";
    // The cast is there only to call state() from a const method; the track is just read.
    const engine::TrackEntry* e = const_cast<engine::SkeletonAnimation*>(sk)->state().GetCurrent(0);
    return e ? e->animationName() : "";
}

void ToolManager::ShowCount(bool shown, int count) {
    GameObject* t = Text_Count.get();
    if (!t) return;
    t->SetActive(shown);
    // When hidden, the count is ignored and the stored text keeps its last value.
    if (!shown) return;
    obscuredToolCount = std::to_string(count);
    if (auto* text = t->GetComponent<engine::TextMesh>()) text->text = obscuredToolCount;
}

void ToolManager::ResetAnimation(bool isUpdate) {
    // A running hint outlasts an update reset but not a forced one. An open video offer outlasts
    // both, so its clip stays until the offer is taken.
    if ((isUpdate && isGuiding) || bCanAdsUseTools) return;
    m_freeTimeLeft = M_GameData::GetToolFreeTimeLeft(m_toolType);
    // Free time counts only until one free use has been spent on this button.
    isToolFree = m_freeTimeLeft > 0 && !isFreeToolUsed;
    if (GameObject* badge = Go_FreeBoard.get()) badge->SetActive(isToolFree);
    const int count = M_GameData::getToolCount(m_toolType);
    // The number shows only when stock is what a tap would spend. With 3 in stock and nothing
    // free, the label reads "3" and the normal loop plays; with 0 it is hidden and the empty loop
    // plays.
    if (count <= 0 || isToolFree || bHasOneFreeTime) {
        ShowCount(false, count);
        if (isToolFree) {
            // The old countdown is stopped first, since two running at once would each take a
            // second off the same m_freeTimeLeft.
            StopCoroutine("RefreshFreeTime");
            StartCoroutine("RefreshFreeTime", RefreshFreeTime());
            // The time badge has been refreshed by now, and the clip already playing is left
            // alone.
            if (bHasOneFreeTime) return;
        } else if (bHasOneFreeTime) {
            // A waiting single use shows its own clip instead of the normal or empty loop, so the
            // code below must not run.
            RefreshFreeUseThisTool();
            return;
        }
    } else {
        ShowCount(true, count);
    }
    Play(AnimationName(m_toolType, count > 0 || isToolFree ? Role::Loop_Normal : Role::Loop_Empty),
         true);
    isGuiding = false;
}

engine::Routine ToolManager::RefreshFreeTime() {
    // The text is written before each wait: 2 seconds left shows 0:2, 0:1 and 0:0, and only then
    // is the free state checked.
    while (true) {
        obscuredToolTime = FreeTimeText(std::max(0, m_freeTimeLeft));
        if (engine::TextMesh* t = Text_FreeTime.get()) t->text = obscuredToolTime;
        if (m_freeTimeLeft <= 0) break;
        co_await engine::WaitForSeconds{1.0f};
        --m_freeTimeLeft;
    }
    CheckToolFree();
}

void ToolManager::CheckToolFree() {
    // An armed button keeps its look even if the time runs out; ReBackTool refreshes it
    // afterwards.
    if (isActive) return;
    const bool free = M_GameData::GetToolFreeTimeLeft(m_toolType) > 0;
    if (isToolFree != free) ResetAnimation(false);
}

void ToolManager::Update() {
    if (!HasOwnFreeClips(m_toolType)) return;
    engine::SkeletonAnimation* sk = m_animation.get();
    const engine::TrackEntry* e = sk ? sk->state().GetCurrent(0) : nullptr;
    // The timer runs only while the refill clip is on the track, so the other clips never use it
    // up.
    if (!e || e->animationName() != AnimationName(m_toolType, Role::Supply)) return;
    time -= engine::Time::deltaTime();
    if (time < 0) {
        time = 1.7f;
        // Passing true lets a hint that has started meanwhile keep its state.
        ResetAnimation(true);
    }
}

// ---- the tap -------------------------------------------------------------------------------

void ToolManager::OnButtonClick(GameObject* go, const engine::PointerEventData& eventData) {
    OnButtonClick(go, eventData.worldPosition);
}

void ToolManager::OnButtonClick(GameObject* go, Vector3 worldPosition) {
    TakeParts();
    // The board cached at set-up is preferred; the current instance covers a button set up before
    // the board existed.
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    if (!gp) return;
    const M_GameState s = gp->m_gameState();
    // Taps count only while the board is idle in play or waiting for a booster's target, so a turn
    // in progress cannot be interrupted.
    if (s != M_GameState::useTools && s != M_GameState::playing) return;
    if (!GuideAllows(worldPosition)) return;
    if (!go || go != Button_Tool.get()) return;
    if (LevelSounds* snd = LevelSounds::Instance())
        snd->PlayAudio(M_Functions::M_AudioName::UI_PushButton);

    // Any one source is enough: a single free use, stock, or unspent free time. The same three are
    // spent by TryUseTool, so a change to one list needs the same change in the other.
    const bool usable = bHasOneFreeTime || M_GameData::getToolCount(m_toolType) > 0 ||
                        (M_GameData::GetToolFreeTimeLeft(m_toolType) > 0 && !isFreeToolUsed);
    if (usable) {
        // A second tap on an armed button cancels it and spends nothing: the board returns to play
        // and the button goes home.
        if (isActive) {
            isActive = false;
            if (m_toolType == M_Tool_Type::ExchangeItems) gp->stopEchangeHand(true);
            gp->m_gameState(M_GameState::playing);
            ReBackTool();
            HideIntro();
            return;
        }
        // The single free use goes first, as it does in TryUseTool.
        if (bHasOneFreeTime)
            setToolActiveFree();
        else
            setToolActive();
    } else if (bCanAdsUseTools) {
        // Closed before the video starts, so the same offer cannot be taken twice; it also lets
        // ResetAnimation work again.
        bCanAdsUseTools = false;
        // The video may end after the button is gone, so the callback holds a checked reference
        // instead of this.
        engine::Ref<ToolManager> self(this);
        auto end = [self] {
            if (ToolManager* tm = self.get()) tm->RefreshFreeUseThisTool();
        };
        if (engine::Application::isEditor())
            end(); // the desktop editor has no videos
        else
            Aux_PlatformAndroid::showAdVideo(M_Functions::Event_Count_AdsShow_Video_UseToolForNoCol,
                                             {}, end, {});
    } else {
        if (m_ItemPark) {
            GameObject& panel = engine::Instantiate(*m_ItemPark, Vector3::zero(), Vector3::zero());
            if (auto* more = panel.GetComponent<GetMoreTool>())
                more->InitItemPark(m_toolType, this);
        } else {
            engine::Debug::LogError("booster button: no purchase panel template");
        }
        gp->m_gameState(M_GameState::playing);
        HideIntro();
    }
    // At most one button is armed.
    const engine::Transform* parent = transform().parent();
    for (ToolManager* other : Others(parent ? parent->parent() : nullptr, this))
        other->ReBackTool();
}

// ---- arming and going home -----------------------------------------------------------------

void ToolManager::ArmBoard() {
    M_GamePlay* gp = m_gamePlay ? m_gamePlay.get() : M_GamePlay::Instance.get();
    if (!gp) return;
    gp->ResetSomeStateBeforeCheck();
    // The kind is stored before the state changes, so the board already knows its booster once it
    // is in useTools.
    gp->m_tool_Type = m_toolType;
    gp->m_gameState(M_GameState::useTools);
    // Clears the locks noted by earlier moves, so the booster starts with an empty list.
    if (MoveEffectManager* mem = MoveEffectManager::Instance.get()) mem->m_CleanedLocks.clear();
    gp->stopHintAnimation();
}

void ToolManager::Raise() {
    if (UIHeadManager* head = Head()) {
        head->ShowToolsIntros(m_toolType);
        head->CurShowToolsTrans = &transform();
    }
    // The other buttons of the row slide out of the way while this one is armed.
    for (ToolManager* other : Others(transform().parent(), this))
        other->HideOrShow(true);
    if (engine::MeshRenderer* r = m_renderer.get()) r->sortingOrder += 200;
    if (GameObject* t = Text_Count.get())
        if (engine::Transform* p = t->transform().parent())
            if (auto* canvas = p->gameObject().GetComponent<engine::Canvas>())
                canvas->sortingOrder += 200;
}

void ToolManager::setToolActive() {
    isActive = true;
    Raise();
    ArmBoard();
    Play(AnimationName(m_toolType, Role::Loop_Active), true);
    isGuiding = false;
    // The target is counted from the stored home position, not the current one, so repeated calls
    // do not lift the button higher each time.
    engine::Tweens::LocalMoveY(transform(), m_origPos.y + 120, 0.3f)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(gameObject());
    engine::Tweens::Scale(transform(), 1.2f * m_origScale, 0.3f)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(gameObject());
}

void ToolManager::setToolActiveFree() {
    isActive = true;
    if (!HasOwnFreeClips(m_toolType)) {
        if (UIHeadManager* head = Head()) head->ShowToolsIntros(m_toolType);
        return;
    }
    ArmBoard();
    Play(AnimationName(m_toolType, Role::Free_Use_Active), true);
    isGuiding = false;
    // Must come before Raise, which adds 200 to it and ends at m_origLayer + 205. In the other
    // order this line would wipe out the raise.
    if (engine::MeshRenderer* r = m_renderer.get()) r->sortingOrder = m_origLayer + 5;
    Raise();
}

void ToolManager::ReBackTool() {
    if (engine::MeshRenderer* r = m_renderer.get())
        if (m_origLayer != 0) r->sortingOrder = m_origLayer;
    // Run after the caller has changed stock or flags, so the resting look matches what is left.
    ResetAnimation(false);
    isActive = false;
    // Both tweens aim at the stored home values, so a button that is already home stays there.
    engine::Tweens::LocalMoveY(transform(), m_origPos.y, 0.3f)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(gameObject());
    engine::Tweens::Scale(transform(), m_origScale, 0.3f)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(gameObject());
}

void ToolManager::TryUseTool(M_Tool_Type type) {
    // Each button receives the call, but only the one of the same kind pays; the rest just go
    // home.
    if (type == m_toolType) {
        // Exactly one source pays, cheapest first: the single free use, then the free time, then
        // stock. With a single free use and 3 in stock, the first use clears the flag and only the
        // next one reaches UseTool.
        if (bHasOneFreeTime) {
            bHasOneFreeTime = false;
        } else if (M_GameData::GetToolFreeTimeLeft(type) > 0 && !isFreeToolUsed) {
            isFreeToolUsed = true;
            ZQ_SDKAgent::Instance().Event_Resource(ResourceType::Hammer, ResourceItemType::Free, 1,
                                                   ResourceEvent::Sink, M_GameData::GetLevelInfo());
        } else {
            M_GameData::UseTool(type);
        }
    }
    ReBackTool();
}

void ToolManager::ReFillTool() {
    // Played once, not looped: its end brings the normal look back through the Complete listener,
    // and Update's timer does the same for some kinds.
    Play(AnimationName(m_toolType, Role::Supply), false);
}

void ToolManager::refreshTools() {
    // Passing nullptr leaves no button out, so this one is refreshed too.
    const engine::PooledVector<ToolManager*> all = Others(transform().parent(), nullptr);
    for (ToolManager* tm : all)
        tm->ResetAnimation(false);
}

void ToolManager::HideOrShow(bool isHide) {
    // Hidden means 500 below home. The random delay of up to 0.2 s keeps the buttons from moving
    // in step.
    const float y = isHide ? m_origPos.y - 500 : m_origPos.y;
    engine::Tweens::LocalMoveY(transform(), y, 0.5f)
        .SetEase(engine::Ease::InOutBack)
        .SetDelay(engine::Random::Range(0.0f, 0.2f))
        .SetLink(gameObject());
}

// ---- hints and the video offer -------------------------------------------------------------

void ToolManager::GuideReset(float seconds) {
    // Each hint takes a new number, and a timer acts only if its own is still the latest. With
    // hints at 0 s and 15 s, the timer at 20 s does nothing and the one at 35 s ends the hint.
    const int run = ++guideRun_;
    engine::Ref<ToolManager> self(this);
    engine::Tweens::DelayedCall(seconds, [self, run] {
        ToolManager* tm = self.get();
        if (tm && tm->guideRun_ == run && tm->isGuiding) tm->ResetAnimation(false);
    }).SetLink(gameObject());
}

void ToolManager::GuideThisTool() {
    // Play does not touch the flag, so isGuiding is set here; it keeps ResetAnimation(true) from
    // ending the hint early.
    Play(AnimationName(m_toolType, Role::Loop_Guide), true);
    isGuiding = true;
    GuideReset(20);
}

void ToolManager::GuideBuyThisTool() {
    // Only the hammer's row has a Buy_Guide clip.
    if (m_toolType != M_Tool_Type::Hammer) return;
    Play(AnimationName(m_toolType, Role::Buy_Guide), true);
    isGuiding = true;
    GuideReset(20);
}

void ToolManager::GuideAdsUseThisTool() {
    if (engine::Transform* ads = m_adsEffect.get()) ads->gameObject().SetActive(true);
    if (!HasOwnFreeClips(m_toolType)) return;
    Play(AnimationName(m_toolType, Role::Ads_Use), true);
    isGuiding = true;
    // From here on ResetAnimation does nothing until the tap that takes the offer clears this
    // flag. No GuideReset is started, so the offer does not time out.
    bCanAdsUseTools = true;
}

void ToolManager::RefreshFreeUseThisTool() {
    if (engine::Transform* ads = m_adsEffect.get()) ads->gameObject().SetActive(false);
    // This must not call ResetAnimation: that method calls back here while the flag is set and no
    // free time runs, and the two would never end.
    bHasOneFreeTime = true;
    if (HasOwnFreeClips(m_toolType)) Play(AnimationName(m_toolType, Role::Free_Use), true);
}
