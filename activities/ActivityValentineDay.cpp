// The ValentineDay pop-up and its template.
//
// Sections: opening · the centre · prizes · closing · template.
#include "activities/ActivityValentineDay.h"

#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityMonthKit.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;
namespace kit = ActivityMonthKit;

namespace {

// Bounds each loop over m_PrizeBtn and the index check in ClickPrize, so it must match the four
// entries of that array.
constexpr int kPrizes = 4;

// The reward-claim pop-up's kinds shown for the prizes.
enum ClaimKind : int {
    // These numbers leave as the plain int type of a RewardClaimLine, so renumbering one changes
    // what the claim pop-up is asked to show.
    Gold = 0,
    Lollipop = 1,
    Rocket = 2,
    FlyingSaucer = 3,
    FreeHeart = 5,
    Gifts = 15
};

// Hearts needed for prize i. There is no range check here; callers pass 0 to kPrizes - 1.
int Target(int i) {
    return M_GameData::m_ValentineDayTargetHeart[static_cast<std::size_t>(i)];
}

// A prize is ready when its hearts are reached and it is not yet taken. The pulse on the button
// and the looping effect both ask here, so they agree on which prizes wait.
bool Ready(int i) {
    return M_GameData::GetValentineDayPrize(i) != 1 &&
           M_GameData::GetValentineDayProgress() >= Target(i);
}

// Linear in the hearts: with a total of nine, 3 hearts give 3 / 9 * 1075, about 358. The casts
// matter, since integer division would give 0 for anything short of a full bar.
float BarWidth(int hearts) {
    return static_cast<float>(hearts) / static_cast<float>(M_GameData::m_ValentineDayTotalHeart) *
           ActivityValentineDay::kBarWidth;
}

// Gives null for an empty button as well as for a missing child, so callers have one test to make.
GameObject* Child(const engine::Ref<GameObject>& button, const std::string& name) {
    GameObject* b = button.get();
    if (!b) return nullptr;
    engine::Transform* t = b->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

} // namespace

// ---- opening --------------------------------------------------------------------------------

void ActivityValentineDay::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    UpdatePrizeBtn();
    const int p = M_GameData::GetValentineDayProgress();
    if (engine::Text* t = m_ProgressTxt.get())
        t->text = std::to_string(p) + "/" + std::to_string(M_GameData::m_ValentineDayTotalHeart);
    engine::Ref<ActivityValentineDay> self(this);
    // The delayed calls hold a Ref and test it when they fire, so nothing is spawned for a pop-up
    // that is gone by then.
    Common_Expand::delayCall(
        this,
        [self] {
            if (ActivityValentineDay* v = self.get())
                v->m_Effect = kit::Spawn(PoolType::FX_liwu_01, v->transform().position());
        },
        0.5f);
    // UpdatePrizeBtn above has already started the pulses of the ready prizes; their looping
    // effects join them here, 0.7 seconds after opening.
    Common_Expand::delayCall(
        this,
        [self] {
            if (ActivityValentineDay* v = self.get()) v->UpdatePrizeBtnEffect();
        },
        0.7f);
    // Hidden until UpdateCenterAniDefault has picked the look for the current hearts and switches
    // it on.
    if (engine::SkeletonGraphic* c = m_centerAni.get()) c->gameObject().SetActive(false);
    // Opened for a new heart, the bar starts one heart short and grows to it.
    const int q = M_GameData::m_bIsAutoOpenValentineUI ? p - 1 : p;
    // Opened by the chain with 4 hearts, q is 3: the bar starts at about 358 and the centre shows
    // the look of 3 hearts, while the text already reads 4.
    if (engine::RectTransform* bar = m_ProgressRect.get()) bar->sizeDelta.x = BarWidth(q);
    StartCoroutine(UpdateCenterAniDefault(q));
}

// ---- the centre -----------------------------------------------------------------------------

engine::Routine ActivityValentineDay::UpdateCenterAniDefault(int progress) {
    // The steps run on one clock: the centre appears at 0.3 seconds, the bar starts to grow at 1.3
    // and the unlock animation plays at 2.6. Opened by hand, the routine ends after the first two
    // waits.
    co_await engine::WaitForSeconds{0.3f};
    if (engine::SkeletonGraphic* c = m_centerAni.get()) {
        c->gameObject().SetActive(true);
        // Tested from the highest step down, so 8 hearts fail the first test and take the look of
        // step 7. The steps 1, 4, 7 and 9 are those of the prizes.
        if (progress >= 9)
            kit::SetLook(c, "jiesuo4_xunhuan1", false, 0.5f);
        else if (progress >= 7)
            kit::SetLook(c, "jiesuo3_xunhuan", false, 0.7f);
        else if (progress >= 4)
            kit::SetLook(c, "jiesuo2_xunhuan", false, 0.6f);
        else if (progress >= 1)
            kit::SetLook(c, "jiesuo1_xunhuan", false, 0.6f);
        else
            kit::SetLook(c, "weijiesuo", false);
    }
    co_await engine::WaitForSeconds{1.0f};
    // Read after the waits and not at the start: ClosePopupBase clears the flag, so a pop-up
    // closed within these first 1.3 seconds goes no further.
    if (!M_GameData::m_bIsAutoOpenValentineUI) co_return;
    // In a chain opening, progress is one heart short of the saved count, so progress + 1 is the
    // real one. With 4 hearts the bar grows from about 358 to about 478.
    if (engine::RectTransform* bar = m_ProgressRect.get()) {
        engine::Ref<engine::RectTransform> ref(bar);
        engine::Tweens::Float(bar->sizeDelta.x, BarWidth(progress + 1), 1.3f, [ref](float w) {
            if (engine::RectTransform* b = ref.get()) b->sizeDelta.x = w;
        }).SetLink(*this);
    }
    // As long as the bar's tween, so the unlock animation begins when the bar arrives. Change both
    // times together.
    co_await engine::WaitForSeconds{1.3f};
    UpdateCenterAniAuto();
}

// Plays an unlock when the saved hearts stand exactly on a step. The fourth heart plays the
// entrance of step 4 and then its loop; the fifth matches no entry, and the look set by
// UpdateCenterAniDefault stays.
void ActivityValentineDay::UpdateCenterAniAuto() {
    engine::SkeletonGraphic* c = m_centerAni.get();
    if (!c) return;
    c->gameObject().SetActive(true);
    struct Unlock {
        int hearts;
        const char* in;
        const char* loop;
        float speed;
    };
    static constexpr Unlock kUnlocks[] = {{9, "jiesuo4_ruchang", "jiesuo4_xunhuan1", 0.5f},
                                          {7, "jiesuo3_ruchang", "jiesuo3_xunhuan", 0.7f},
                                          {4, "jiesuo2_ruchang", "jiesuo2_xunhuan", 0.6f},
                                          {1, "jiesuo1_ruchang", "jiesuo1_xunhuan", 0.6f}};
    const int p = M_GameData::GetValentineDayProgress();
    for (const Unlock& u : kUnlocks)
        if (p == u.hearts) {
            kit::SetLook(c, u.in, false, u.speed);
            // Queued behind the entrance, so the loop takes over when that ends; setting it
            // directly would cut the entrance off.
            kit::AddLook(c, u.loop, true, 0, u.speed);
            return;
        }
}

// ---- prizes ---------------------------------------------------------------------------------

void ActivityValentineDay::UpdatePrizeBtn() {
    // Can be called again at any time: each pass derives the buttons from the saved flags and
    // hearts. It runs on opening and after each claim.
    for (int i = 0; i < kPrizes; ++i) {
        const engine::Ref<GameObject>& button = m_PrizeBtn[static_cast<std::size_t>(i)];
        const bool taken = M_GameData::GetValentineDayPrize(i) == 1;
        GameObject* prize = Child(button, "prize" + std::to_string(i + 1));
        if (GameObject* got = Child(button, "getprize" + std::to_string(i + 1)))
            got->SetActive(taken);
        // Without its picture there is nothing to pulse, so the loop moves on to the next button.
        if (!prize) continue;
        prize->SetActive(!taken);
        engine::Transform& t = prize->transform();
        // The endless tweens of an earlier pass must stop before the pose is reset, or they would
        // go on writing scale and rotation, and new ones would stack on top. A prize just taken or
        // not yet reached therefore ends upright at normal size.
        engine::Tweens::Kill(t);
        t.localScale = Vector3{1, 1, 1};
        t.localEulerAngles = Vector3{};
        if (!Ready(i)) continue;
        // A prize ready to take pulses and swings for as long as it waits.
        engine::Tweens::Scale(t, 1.1f, 1.0f)
            .SetEase(engine::Ease::InOutBounce)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(*prize);
        // The swing runs between the starting angle and the target. Beginning at -10 makes it lean
        // to both sides; from 0 it would lean to one side only.
        t.localEulerAngles = Vector3{0, 0, -10};
        engine::Tweens::LocalRotate(t, Vector3{0, 0, 10}, 1.0f)
            .SetEase(engine::Ease::InOutBounce)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(*prize);
    }
}

// Drops the old effects and builds the list anew. After a claim this removes the effect of the
// prize just taken, because Ready now refuses it, and gives the prizes still waiting a fresh one.
void ActivityValentineDay::UpdatePrizeBtnEffect() {
    for (engine::Ref<engine::Transform>& fx : m_LoopEffects)
        kit::Despawn(fx);
    // The handles are given back above, so they must leave the list before new ones are added, or
    // the next pass would despawn them again.
    m_LoopEffects.clear();
    for (int i = 0; i < kPrizes; ++i)
        if (Ready(i))
            if (GameObject* b = m_PrizeBtn[static_cast<std::size_t>(i)].get())
                m_LoopEffects.emplace_back(
                    kit::Spawn(PoolType::FX_looping, b->transform().position()));
}

void ActivityValentineDay::ClickPrize(int index) {
    // The saved prize flag guards repeated taps: it is written before any delay.
    if (index < 0 || index >= kPrizes) return;
    // Too few hearts or a prize already taken ends the tap quietly, before any effect or grant.
    if (M_GameData::GetValentineDayProgress() < Target(index)) return;
    if (M_GameData::GetValentineDayPrize(index) == 1) return;
    // m_OpenEffect holds a single handle. Giving back the effect of the previous prize first keeps
    // it from being lost when the next one is stored.
    kit::Despawn(m_OpenEffect);
    if (GameObject* b = m_PrizeBtn[static_cast<std::size_t>(index)].get())
        m_OpenEffect = kit::Spawn(PoolType::FX_open, b->transform().position());

    // Collects what the claim pop-up will show. These lines are for display and grant nothing, so
    // each one has to match the grant made beside it in the switch.
    std::vector<RewardClaimLine> shown;
    int gold = 0;
    const auto line = [&shown](int type, int number) { shown.push_back({type, number, 7}); };
    // The gift cases write a new total and not an increase, hence the earlier count is read first:
    // with 2 left, the second prize saves 5.
    const int freeGifts = M_GameData::GetValentineDayFreeToolTime();
    switch (index) {
    case 0:
        // The 1800 granted here and the 30 in the claim line are the same half hour in seconds and
        // in minutes, so they change together.
        M_GameData::SetUnlimitedLivesTimeStamp(1800, ResourceItemType::Activity);
        GameHooks::Map().CheckHeadTime();
        line(Gold, 10);
        line(FreeHeart, 30);
        gold = 10;
        break;
    case 1:
        M_GameData::SetValentineDayFreeToolTime(freeGifts + 3);
        line(Gold, 20);
        line(Gifts, 3);
        gold = 20;
        break;
    case 2:
        M_GameData::AddTool(M_Tool_Type::Hammer, 1, ResourceItemType::Activity);
        M_GameData::SetValentineDayFreeToolTime(freeGifts + 5);
        line(Lollipop, 1);
        line(Gifts, 5);
        break;
    // Stands for the fourth prize alone, as the index was checked against kPrizes above.
    default:
        M_GameData::AddTool(M_Tool_Type::MagicCap, 1, ResourceItemType::Activity);
        M_GameData::AddTool(M_Tool_Type::FlyBroom, 1, ResourceItemType::Activity);
        line(Gold, 50);
        line(Rocket, 1);
        line(FlyingSaucer, 1);
        gold = 50;
        break;
    }
    // The third prize pays no gold and skips this block.
    if (gold > 0) {
        // On the map the coins fly into the top bar, which saves them; elsewhere (or with no
        // top bar to fly to) they are saved at once.
        const bool onMap = engine::SceneManager::GetActiveScene().name == "MapSence";
        // AddGoldFly is tried on the map only, and its false answer leads to the direct saving
        // below. Each amount takes one of the two ways; taking both would pay it twice.
        if (!onMap || !GameHooks::Map().AddGoldFly(gold, ResourceItemType::Activity, 7)) {
            M_GameData::AddPlayerGold(gold, ResourceItemType::Activity);
            Aux_PlatformAndroid::umengBonus_Gold(7, gold, "default");
        }
    }
    // Has to come before the two updates, since both read this flag: only then does the button
    // switch to its taken picture and lose its pulse and effect.
    M_GameData::SetValentineDayPrize(index);
    UpdatePrizeBtn();
    UpdatePrizeBtnEffect();
    // The lines are captured by value, as the local vector is gone when the call fires a second
    // later.
    Common_Expand::delayCall(
        this, [shown] { GameHooks::Ui().ShowRewardClaimLines(shown, 0.5f, nullptr); }, 1.0f);
}

// ---- closing --------------------------------------------------------------------------------

void ActivityValentineDay::CloseButtonClick() {
    ActivityPopupKit::ButtonSound();
    // The spawned effects are handed back here, in the button's path, before the common closing
    // starts.
    kit::Despawn(m_Effect);
    kit::Despawn(m_OpenEffect);
    for (engine::Ref<engine::Transform>& fx : m_LoopEffects)
        kit::Despawn(fx);
    m_LoopEffects.clear();
    if (engine::SkeletonGraphic* c = m_centerAni.get()) c->color.a = 0.25f;
    ClosePopupBase();
}

void ActivityValentineDay::ClosePopupBase() {
    // Lets the closing run once, so a second call cannot move the chain on again.
    if (isEnd) return;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    // Only the chain's own opening goes on with the chain; one opened by its button does not.
    const bool fromChain = M_GameData::m_bIsAutoOpenValentineUI;
    // Cleared after its value is copied and before the chain goes on. Left set, it would make a
    // later opening by hand start one heart short and continue the chain on closing.
    M_GameData::m_bIsAutoOpenValentineUI = false;
    if (fromChain) ActivityManage::ContinueChain(ActivityChainStep::ValentineDay);
}

// ---- template -------------------------------------------------------------------------------

void ActivityPopups::RegisterValentineDay() {
    // The template is registered once; later calls leave it alone.
    if (engine::Resources::FindTemplate(kValentineDay)) return;
    engine::Resources::RegisterTemplate(kValentineDay, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityValentineDay>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {1080, 1500}, 200,
                                                        engine::Color{0.99f, 0.78f, 0.84f, 1});
        engine::Transform& t = panel.transform();
        WidgetKit::MakeText(t, "Title", "Valentine's Day", {0, 660}, {900, 90}, 64);

        GameObject& center = WidgetKit::MakeNode(t, "Center", {0, 180}, {700, 700});
        auto& sk = center.AddComponent<engine::SkeletonGraphic>();
        sk.skeletonData = engine::SkeletonData::Load("LevelRes/Skeletons/ValentineCenter");
        sk.color = engine::Color{0.9f, 0.2f, 0.35f, 1};
        // The picture covers a large part of the panel and must not catch taps.
        sk.raycastTarget = false;
        p.m_centerAni = &sk;

        // The heart bar grows from its left end.
        WidgetKit::MakeImage(t, "BarBack", {0, -260}, {ActivityValentineDay::kBarWidth, 60},
                             engine::Color{0, 0, 0, 0.25f});
        // Starts with no width; InitPopupBase sets the real one from the hearts.
        engine::Image& bar = WidgetKit::MakeImage(t, "Bar", {0, -260}, {0, 60},
                                                  engine::Color{0.95f, 0.25f, 0.4f, 1});
        if (auto* rt = bar.gameObject().GetComponent<engine::RectTransform>()) {
            // With the pivot on the left edge, a change of width moves the right end only. The
            // anchor goes to x -537.5, half the bar's width, to line that edge up with the back;
            // with a centred pivot the bar would spread both ways.
            rt->pivot = {0, 0.5f};
            rt->SetAnchoredPosition({-ActivityValentineDay::kBarWidth / 2, -260});
            p.m_ProgressRect = rt;
        }
        p.m_ProgressTxt = &WidgetKit::MakeText(t, "Progress", "0/9", {0, -260}, {300, 60}, 40);

        for (int i = 0; i < kPrizes; ++i) {
            // Gives -390, -130, 130 and 390, a row of four centred on the panel.
            const float x = -390 + 260 * static_cast<float>(i);
            engine::Ref<ActivityValentineDay> ref(&p);
            engine::Button& b =
                ActivityPopupKit::MakeButtonFn(t, "Prize" + std::to_string(i + 1), "", {x, -480},
                                               {220, 220}, engine::Color{1, 1, 1, 0.6f}, [ref, i] {
                                                   if (ActivityValentineDay* v = ref.get())
                                                       v->ClickPrize(i);
                                               });
            GameObject& go = b.gameObject();
            // UpdatePrizeBtn finds these two children by name. A renamed child is not reported:
            // the lookup gives null and its state is simply no longer updated.
            WidgetKit::MakeImage(go.transform(), "prize" + std::to_string(i + 1), {0, 0},
                                 {170, 170}, engine::Color{0.95f, 0.55f, 0.2f, 1});
            WidgetKit::MakeImage(go.transform(), "getprize" + std::to_string(i + 1), {0, 0},
                                 {170, 170}, engine::Color{0.6f, 0.6f, 0.6f, 1})
                .gameObject()
                .SetActive(false);
            // The label comes from the same Target that ClickPrize checks, so the number shown and
            // the number required stay equal.
            WidgetKit::MakeText(go.transform(), "Hearts", std::to_string(Target(i)), {0, -130},
                                {200, 50}, 36);
            p.m_PrizeBtn[static_cast<std::size_t>(i)] = &go;
        }
        ActivityPopupKit::MakeButton(t, "CloseButton", "X", {480, 680}, {90, 90},
                                     engine::Color{0.9f, 0.3f, 0.3f, 1}, p,
                                     &ActivityValentineDay::CloseButtonClick);
    });
}
