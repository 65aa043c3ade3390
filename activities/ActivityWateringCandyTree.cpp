// The watering event's pop-up and its template.
//
// Sections: opening · watering · the bar · the tree · the prize · closing · tests · template.
#include "activities/ActivityWateringCandyTree.h"

#include <array>
#include <cmath>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityMonthKit.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;
using WaterTree = M_GameData::WaterTree;
namespace kit = ActivityMonthKit;

namespace {

// The last stage, and the highest index used on kLooks, so that table needs an entry for each
// stage up to this one.
constexpr int kFruitTree = static_cast<int>(WaterTree::FruitTree);

struct TreeLook {
    const char* rest;
    const char* bone;
    const char* grow;
};
// By stage: the resting animation, the bubble's bone and the growth played when leaving it.
constexpr std::array<TreeLook, 6> kLooks{{{"1xh", "1qipao", "1cf"},
                                          {"2xh", "2qipao", "2cf"},
                                          {"3xh", "3qipao", "3cf"},
                                          {"4xh", "4qipao", "4cf"},
                                          {"5xh", "5qipao", "5cf"},
                                          {"6xh", "5qipao", "6cf"}}};

// Where the water flies, in the pop-up's units, by the stage it waters.
Vector3 WaterTarget(int stage) {
    // Five targets for the five stages that can be watered. The fruit tree takes no water, so its
    // stage, like any other number outside the table, gives the zero vector.
    static constexpr std::array<Vector3, 5> kTargets{
        {{-50, -100, 0}, {-30, 50, 0}, {90, 200, 0}, {35, 350, 0}, {90, 450, 0}}};
    return stage >= 0 && stage < 5 ? kTargets[static_cast<std::size_t>(stage)] : Vector3{};
}

// The bar's value for P growth points: 0.11 at the first point, full at the fruit tree.
float BarValue(float ratio) {
    // The offset keeps a small ratio visible: 0 gives 0.11, a half gives 0.555 and 1 gives 1. It
    // never yields an empty bar, so UpdateUIInfo handles that case before calling.
    return 0.11f + 0.89f * ratio;
}

} // namespace

// ---- opening --------------------------------------------------------------------------------

void ActivityWateringCandyTree::InitPopupBase() {
    // The height is needed before UpdateUIInfo runs below, because its tween places the sparkle by
    // it.
    if (engine::Image* bar = m_ExpProgress.get())
        if (auto* rt = bar->gameObject().GetComponent<engine::RectTransform>())
            progressHeight = rt->rect().height;
    ActivityPopupBase::InitPopupBase();
    m_TreeState = M_GameData::GetWateringTreeGrowthState();
    // A full-grown tree has no time limit left to show, so it gets a fixed text and no timer
    // routine.
    if (m_TreeState == WaterTree::FruitTree) {
        if (engine::Text* t = m_Timer.get())
            t->text = LanguageManager::GetGameText(LanguageText::Watering_Time);
    } else {
        StartCoroutine(Timer());
    }
    UpdateUIInfo();
    // Sets the resting look directly; the growth animations belong to a stage change made while
    // the pop-up is open.
    SetTreeAnimationState(m_TreeState);
    // The two test buttons show in test mode only.
    kit::Show(m_AddWater, M_Functions::IsTestMod());
    kit::Show(m_Clear, M_Functions::IsTestMod());
}

// Refreshes the countdown once a second. It looks at m_TreeState on each pass, which UpdateUIInfo
// renews after a watering, so when the tree reaches its last stage the next pass swaps in the
// fixed text and ends the routine.
engine::Routine ActivityWateringCandyTree::Timer() {
    for (;;) {
        if (m_TreeState == WaterTree::FruitTree) {
            if (engine::Text* t = m_Timer.get())
                t->text = LanguageManager::GetGameText(LanguageText::Watering_Time);
            co_return;
        }
        const int left = M_GameData::GetWateringTimeLeftInSeconds();
        if (engine::Text* t = m_Timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        // The loop does not end here and may call this again a second later; the isEnd test in
        // ClosePopupBase makes the repeat harmless.
        if (left <= 0) ClosePopupBase();
        co_await oneSecond;
    }
}

// ---- watering -------------------------------------------------------------------------------

void ActivityWateringCandyTree::OnWateringButtonClick() {
    // Swallows further taps for a second, so a quick double tap spends the drops once.
    if (Common_Expand::isTimeLock("WateringTreeButton", 1.0f)) return;
    ActivityPopupKit::ButtonSound();
    // Taken from the saved data and not from the last drawing. This value is the stage before the
    // watering, which the checks and the animation below rely on.
    m_TreeState = M_GameData::GetWateringTreeGrowthState();
    const int stage = static_cast<int>(m_TreeState);
    // BlossomTree is the last stage that takes water; a fruit tree ends the tap here.
    if (stage > static_cast<int>(WaterTree::BlossomTree)) return;
    const int drops = M_GameData::GetWateringDropCount();
    // With fewer drops than one watering costs, nothing is spent or changed.
    if (drops < M_GameData::m_NeedWateringDropOnce) return;
    // Drops turn into growth one for one. If a watering costs 100, then 250 drops become 150 and
    // the growth rises by 100.
    const int exp = M_GameData::GetWateringTreeTotalExp() + M_GameData::m_NeedWateringDropOnce;
    M_GameData::SetWateringTreeTotalExp(exp);
    M_GameData::SetWateringDropCount(drops - M_GameData::m_NeedWateringDropOnce);
    // One watering grows the tree one stage at most.
    const bool changed = exp >= M_GameData::GetNeedWateringExp(stage + 1);
    // The check above keeps stage at BlossomTree or below, so stage + 1 goes no further than
    // FruitTree.
    if (changed) M_GameData::SetWateringTreeGrowthState(static_cast<WaterTree>(stage + 1));
    // Reads everything back from the saved data, so it has to follow the writes above.
    UpdateUIInfo();
    engine::Ref<ActivityWateringCandyTree> self(this);
    // The result is already saved, so the animation is only a show and losing it costs the player
    // nothing. It is given the old stage by value, because the saved one may have moved on.
    Common_Expand::delayCall(
        this,
        [self, stage, changed] {
            if (ActivityWateringCandyTree* p = self.get()) p->WaterAnimation(stage, changed);
        },
        0.1f);
}

void ActivityWateringCandyTree::WaterAnimation(int preStage, bool stageChanged) {
    // A second watering may start while the last effect is still held; it is given back before its
    // handle is overwritten.
    kit::Despawn(m_FlyEffect);
    const Vector3 from =
        m_LoopParticalRect ? m_LoopParticalRect->position() : transform().position();
    m_FlyEffect = kit::Spawn(PoolType::FX_lizi_fly, from);
    const Vector3 target = WaterTarget(preStage);
    if (engine::Transform* fly = m_FlyEffect.get()) {
        // The targets are in the pop-up's own units, so the effect must be its child before the
        // local move starts.
        fly->SetParent(&transform(), true);
        engine::Tweens::LocalMove(*fly, target, 0.5f).SetLink(*this);
    }
    engine::Ref<ActivityWateringCandyTree> self(this);
    Common_Expand::delayCall(
        this,
        [self, target] {
            ActivityWateringCandyTree* p = self.get();
            if (!p) return;
            // The same target serves again, turned from the pop-up's units into a world position,
            // since the splash is spawned by world position.
            kit::Despawn(p->m_HitEffect);
            p->m_HitEffect =
                kit::Spawn(PoolType::FX_lizi_hit, p->transform().TransformPoint(target));
            Common_Expand::delayCall(
                p,
                [self] {
                    // The particles are stopped and not despawned here; the handle stays in
                    // m_FlyEffect until the next watering or the closing gives it back.
                    if (ActivityWateringCandyTree* q = self.get())
                        kit::StopParticles(q->m_FlyEffect.get());
                },
                0.2f);
        },
        0.5f);
    if (!stageChanged) return;
    kit::PlaySound(M_Functions::M_AudioName::VictoryCollectionsShow);
    // Gets the stage being left, because the growth animations are listed under that one.
    ChangeTreeAni(static_cast<WaterTree>(preStage));
    // The burst is spawned once and then kept. Switching it off and on again restarts it for later
    // stages.
    if (engine::Transform* fx = m_StateChangeEffect.get()) {
        fx->gameObject().SetActive(false);
        fx->gameObject().SetActive(true);
    } else {
        m_StateChangeEffect = kit::Spawn(PoolType::FX_lizi_bomb, transform().position());
    }
}

// ---- the bar --------------------------------------------------------------------------------

void ActivityWateringCandyTree::UpdateUIInfo() {
    // Renews m_TreeState from the saved data, which is also how the Timer routine learns of a new
    // stage.
    m_TreeState = M_GameData::GetWateringTreeGrowthState();
    const bool fruit = m_TreeState == WaterTree::FruitTree;
    // Water and Claim stand in the same place, so exactly one of them may show.
    kit::Show(m_WaterBtn, !fruit);
    kit::Show(m_ClaimBtn, fruit);
    kit::Show(m_HandEffectGo, fruit);
    if (engine::Text* t = m_CurWaterDrop.get())
        t->text = std::to_string(M_GameData::GetWateringDropCount()) + "/" +
                  std::to_string(M_GameData::m_NeedWateringDropOnce);
    // The bar grows from where it stood before the latest watering, also on opening.
    const float p = static_cast<float>(M_GameData::GetWateringTreeTotalExp());
    const float total = static_cast<float>(M_GameData::GetNeedWateringExp(kFruitTree));
    // If a watering costs 100 and the fruit tree needs 1000, then 300 points make the bar run from
    // 0.11 + 0.89 * 0.2 = 0.288 to 0.377. The first watering starts at 0.11, as before is exactly
    // 0. With no points before is negative and the bar starts empty.
    const float before = (p - static_cast<float>(M_GameData::m_NeedWateringDropOnce)) / total;
    barFrom = before < 0 ? 0 : BarValue(before);
    // No points must mean an empty bar, while BarValue would give 0.11, hence the separate case.
    barTo = std::fabs(p / total) < 1e-6f ? 0 : BarValue(p / total);
    // An empty bar has no tip for the sparkle to sit on.
    if (engine::Transform* sparkle = m_LoopParticalRect.get())
        sparkle->gameObject().SetActive(barTo > 0);
    engine::Ref<ActivityWateringCandyTree> self(this);
    engine::Tweens::Float(barFrom, barTo, 0.5f, [self](float v) {
        ActivityWateringCandyTree* w = self.get();
        if (!w) return;
        if (engine::Image* bar = w->m_ExpProgress.get()) bar->fillAmount = v;
        if (engine::Transform* s = w->m_LoopParticalRect.get()) {
            // Measured from the middle of the bar: with a height of 900, a value of 0 puts the
            // sparkle at -450, 0.5 at 0 and 1 at 450, so it rides on the filled edge.
            const float h = w->progressHeight;
            s->localPosition = Vector3{s->localPosition.x, h * v - h / 2, 0};
        }
    }).SetLink(*this);
}

// ---- the tree -------------------------------------------------------------------------------

void ActivityWateringCandyTree::SetTreeAnimationState(WaterTree state) {
    const int s = static_cast<int>(state);
    // These stand for a stage outside the table: the first stage's look and no bone. An empty bone
    // name is stored but not passed to SetBone.
    std::string rest = "1xh", bone;
    if (s >= 0 && s <= kFruitTree) {
        rest = kLooks[static_cast<std::size_t>(s)].rest;
        bone = kLooks[static_cast<std::size_t>(s)].bone;
    } else {
        engine::Debug::Log("浇水活动动画error");
    }
    kit::SetLook(m_TreeAni.get(), rest, true);
    if (engine::BoneFollower* f = m_BoneFollow.get()) {
        f->boneName = bone;
        if (!bone.empty()) f->SetBone(bone);
    }
}

// Plays the growth out of the given stage once. The step into the next resting look is left to the
// Complete listener, which is added on the first call.
void ActivityWateringCandyTree::ChangeTreeAni(WaterTree preTreeState) {
    const int s = static_cast<int>(preTreeState);
    std::string grow = "1cf";
    if (s >= 0 && s <= kFruitTree)
        grow = kLooks[static_cast<std::size_t>(s)].grow;
    else
        engine::Debug::Log("浇水活动切换动画error");
    engine::SkeletonAnimation* tree = m_TreeAni.get();
    if (!tree) return;
    kit::SetLook(tree, grow, false);
    // One listener serves all later growths. Without this test each stage change would add
    // another, and a finished growth would then be handled several times.
    if (treeCompleteId_ != 0) return;
    engine::Ref<ActivityWateringCandyTree> self(this);
    // After "1cf" to "5cf" the tree rests in the next stage; other animations end as they are.
    treeCompleteId_ = tree->state().Complete.AddListener([self](engine::TrackEntry& e) {
        ActivityWateringCandyTree* p = self.get();
        if (!p) return;
        // The listener hears the end of every animation on the tree and picks out growths by name.
        // The end of "3cf" matches i = 2 and sets stage 3, whose rest is "4xh"; the end of a
        // resting loop matches nothing.
        const std::string& name = e.animationName();
        for (int i = 0; i < kFruitTree; ++i)
            if (name == kLooks[static_cast<std::size_t>(i)].grow) {
                p->SetTreeAnimationState(static_cast<WaterTree>(i + 1));
                return;
            }
    });
}

// ---- the prize ------------------------------------------------------------------------------

void ActivityWateringCandyTree::OnClaimPrizeBtnClick() {
    // The claim is guarded in three ways: the time lock stops quick taps, isGetRewarding stops a
    // second opening while the first is pending, and the saved prize flag stops a claim after the
    // payout.
    if (Common_Expand::isTimeLock("OnClaimPrizeBtnClick", 1.0f)) return;
    if (isGetRewarding || M_GameData::GetWateringPrize()) return;
    // Only the last stage has a prize to claim.
    if (M_GameData::GetWateringTreeGrowthState() < WaterTree::FruitTree) return;
    ActivityPopupKit::ButtonSound();
    // Set before the rewards open and lowered again in CallBack, so the button stays dead for as
    // long as the claim is pending.
    isGetRewarding = true;
    // The map's gift box opens and its pack pays reward step 0; the pack marks the prize taken
    // as it grants, and its claim comes back through the hub to CallBack.
    ActivityManage::OpenActivityRewards(ActivityName::Watering, 2);
}

// Runs when the claim comes back. It saves the prize as taken, switches the event off in the hub,
// marks it finished for the month, reports it and then closes the pop-up by the same path as the
// close button.
void ActivityWateringCandyTree::CallBack() {
    isGetRewarding = false;
    M_GameData::SetWateringPrize(true);
    // The hub may be absent, in which case the saved flags alone record the end.
    if (ActivityManage* hub = ActivityManage::instance()) hub->SetWateringTreeActivityOpen(false);
    M_GameData::FinishActivityForMonth(ActivityName::Watering);
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity +
                                 EnumName(ActivityName::Watering) + ":Complete");
    CloseButtonClick();
}

// ---- closing --------------------------------------------------------------------------------

void ActivityWateringCandyTree::CloseButtonClick() {
    if (Common_Expand::isTimeLock("WateringUIClose", 1.0f)) return;
    ActivityPopupKit::ButtonSound();
    // The tree is a skeleton with its own colour, so it gets a fade of its own while the pop-up
    // closes.
    if (engine::SkeletonAnimation* tree = m_TreeAni.get())
        engine::Tweens::Fade(*tree, 0.0f, 0.5f).SetLink(*tree);
    kit::Show(m_HandEffectGo, false);
    ClosePopupBase();
}

void ActivityWateringCandyTree::ClosePopupBase() {
    // Both the Timer routine and the close button lead here. The flag lets the first call through,
    // so the effects go back once and the chain moves on once.
    if (isEnd) return;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    kit::Despawn(m_HitEffect);
    kit::Despawn(m_FlyEffect);
    kit::Despawn(m_StateChangeEffect);
    ActivityManage::ContinueChain(ActivityChainStep::WateringTree);
}

// ---- tests ----------------------------------------------------------------------------------

void ActivityWateringCandyTree::Test_AddWater() {
    // Adds to the drops and leaves the growth alone, so the Water button still has to be tapped to
    // use them.
    M_GameData::SetWateringDropCount(M_GameData::GetWateringDropCount() + 500);
    UpdateUIInfo();
}

void ActivityWateringCandyTree::Test_Clear() {
    // Puts the event back to its start: lowers the pending claim, then resets stage, drops, prize
    // flag and growth before anything is redrawn from them.
    isGetRewarding = false;
    M_GameData::SetWateringTreeGrowthState(WaterTree::Sapling);
    M_GameData::SetWateringDropCount(0);
    M_GameData::SetWateringPrize(false);
    M_GameData::SetWateringTreeTotalExp(0);
    // The old timer may still be running, or may have ended at the fruit tree. Stopping all
    // routines and starting one leaves a single countdown in both cases.
    StopAllCoroutines();
    m_TreeState = WaterTree::Sapling;
    StartCoroutine(Timer());
    UpdateUIInfo();
    SetTreeAnimationState(m_TreeState);
}

// ---- template -------------------------------------------------------------------------------

void ActivityPopups::RegisterWateringTree() {
    // A repeated call leaves the registered template untouched.
    if (engine::Resources::FindTemplate(kWateringTree)) return;
    engine::Resources::RegisterTemplate(kWateringTree, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityWateringCandyTree>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {960, 1560}, 200,
                                                        engine::Color{0.62f, 0.86f, 0.98f, 1});
        engine::Transform& t = panel.transform();
        WidgetKit::MakeText(t, "Title", "Candy Tree", {0, 700}, {800, 90}, 64);
        p.m_Timer = &WidgetKit::MakeText(t, "Timer", "", {0, 610}, {600, 60}, 40);

        // The tree with its speech bubble riding on the bubble bone.
        GameObject& treeGo = WidgetKit::MakeNode(t, "Tree", {60, -120}, {600, 900});
        auto& tree = treeGo.AddComponent<engine::SkeletonAnimation>();
        tree.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/WateringTree");
        p.m_TreeAni = &tree;
        GameObject& bubble = WidgetKit::MakeNode(treeGo.transform(), "Bubble", {0, 0}, {220, 120});
        WidgetKit::MakeImage(bubble.transform(), "Back", {0, 0}, {220, 120},
                             engine::Color{1, 1, 1, 0.9f});
        auto& follow = bubble.AddComponent<engine::BoneFollower>();
        // The bubble follows a bone of this tree. Which bone is set by SetTreeAnimationState, as
        // it changes with the stage.
        follow.skeletonRenderer = &tree;
        p.m_BoneFollow = &follow;

        // The growth bar on the left, filled from the bottom, the sparkle on its tip.
        WidgetKit::MakeImage(t, "BarBack", {-400, -80}, {70, 900}, engine::Color{0, 0, 0, 0.25f});
        engine::Image& bar = WidgetKit::MakeImage(t, "Bar", {-400, -80}, {70, 900},
                                                  engine::Color{0.3f, 0.8f, 0.3f, 1});
        // A filled image shows the part given by fillAmount, which the tween in UpdateUIInfo
        // drives from 0 to 1; the rectangle keeps its full height, so that height can be read once
        // on opening.
        bar.type = engine::Image::Type::Filled;
        bar.fillMethod = engine::Image::FillMethod::Vertical;
        bar.fillAmount = 0;
        p.m_ExpProgress = &bar;
        // A child of the bar, placed at its lower end: -450 is half of the height 900, the same
        // spot the tween computes for a value of 0.
        engine::Image& sparkle = WidgetKit::MakeImage(bar.transform(), "Sparkle", {0, -450},
                                                      {90, 90}, engine::Color{1, 1, 0.6f, 1});
        p.m_LoopParticalRect = &sparkle.transform();

        // A placeholder until UpdateUIInfo writes the real drops and cost.
        p.m_CurWaterDrop = &WidgetKit::MakeText(t, "Drops", "0/100", {0, -600}, {400, 60}, 44);
        p.m_WaterBtn =
            &ActivityPopupKit::MakeButton(t, "WaterButton", "Water", {0, -690}, {360, 110},
                                          engine::Color{0.2f, 0.55f, 0.95f, 1}, p,
                                          &ActivityWateringCandyTree::OnWateringButtonClick)
                 .gameObject();
        p.m_ClaimBtn =
            &ActivityPopupKit::MakeButton(t, "ClaimButton", "Claim", {0, -690}, {360, 110},
                                          engine::Color{0.95f, 0.6f, 0.15f, 1}, p,
                                          &ActivityWateringCandyTree::OnClaimPrizeBtnClick)
                 .gameObject();
        p.m_HandEffectGo = &WidgetKit::MakeImage(t, "Hand", {150, -740}, {90, 90},
                                                 engine::Color{1, 0.85f, 0.7f, 1})
                                .gameObject();
        ActivityPopupKit::MakeButton(t, "CloseButton", "X", {420, 720}, {90, 90},
                                     engine::Color{0.9f, 0.3f, 0.3f, 1}, p,
                                     &ActivityWateringCandyTree::CloseButtonClick);
        p.m_AddWater = &ActivityPopupKit::MakeButton(t, "TestAddWater", "+500", {-330, -760},
                                                     {180, 70}, engine::Color{0.5f, 0.5f, 0.5f, 1},
                                                     p, &ActivityWateringCandyTree::Test_AddWater)
                            .gameObject();
        p.m_Clear = &ActivityPopupKit::MakeButton(t, "TestClear", "Clear", {330, -760}, {180, 70},
                                                  engine::Color{0.5f, 0.5f, 0.5f, 1}, p,
                                                  &ActivityWateringCandyTree::Test_Clear)
                         .gameObject();
        // Claim and its hand start hidden, so the template shows Water alone; UpdateUIInfo then
        // decides by the saved stage.
        p.m_ClaimBtn->SetActive(false);
        p.m_HandEffectGo->SetActive(false);
    });
}
