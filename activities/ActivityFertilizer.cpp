// The fertilizer event's pop-up, its flowers and its template.
//
// Sections: a flower · opening · a use · lines and their pay · closing · tests · template.
#include "activities/ActivityFertilizer.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityMonthKit.h"
#include "activities/ActivityPopupKit.h"
#include "activities/ActivityPopups.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

using engine::GameObject;
using engine::Vector3;
namespace kit = ActivityMonthKit;

namespace {

// Flower and line numbers are 1-based in the saved data, so the loops here run from 1 to these
// counts. The eight lines are the three rows, three columns and two diagonals of a 3 by 3 grid.
constexpr int kFlowers = 9;
constexpr int kLines = 8;
// Uses that bring a flower to full bloom. Bloomed() and Arrive() test the same threshold as "more
// than 2", and the growth looks are a table of three, so a change here must be made in those
// places too.
constexpr int kBloom = 3;
constexpr int kBloomGold = 15;

int Fertilizer() {
    return M_GameData::GetFertilizerCount();
}

// The flower indexes a line object's name lists ("1_5_9").
std::vector<int> FlowersOf(std::string_view name) {
    // "1_5_9" gives 1, 5, 9. An empty name gives an empty list, which LineMatch must reject
    // itself, since std::all_of is true for an empty range.
    std::vector<int> out;
    std::stringstream in{std::string(name)};
    std::string part;
    while (std::getline(in, part, '_')) {
        try {
            out.push_back(std::stoi(part));
        } catch (const std::exception&) {
            out.push_back(0); // no flower: the line never lights
        }
    }
    return out;
}

bool Bloomed(int flower) {
    return M_GameData::GetFlowersFertilizerCount(flower) > 2;
}

} // namespace

// ---- a flower -------------------------------------------------------------------------------

void ActivityFlowerItem::Init(int idx, ActivityFertilizer* mgr) {
    m_kCurrentIdx = idx;
    m_kFertilezerManager = mgr;
}

// Read from the saved data on every call, with no copy kept in the item, so a change made
// elsewhere shows at the next refresh.
int ActivityFlowerItem::Count() const {
    return M_GameData::GetFlowersFertilizerCount(m_kCurrentIdx);
}

void ActivityFlowerItem::OnFertilizerFlower() {
    // A flower in full bloom takes no more fertilizer, so the click ends here before anything is
    // charged.
    if (Count() == kBloom) return;
    if (ActivityFertilizer* mgr = m_kFertilezerManager.get()) mgr->OnFlowerFertilizerClick(*this);
}

int ActivityFlowerItem::OnAddOneFertilizerCount() {
    const int n = Count() + 1;
    // The new count is saved before the refresh, because RefreshFlowerIcon reads it back to pick
    // the look. The returned count tells Arrive whether this use made the flower bloom.
    M_GameData::SetFlowersFertilizerCount(m_kCurrentIdx, n);
    RefreshFlowerIcon(false);
    return n;
}

// Two modes: false plays the one-off growth into the present count, true sets the look the flower
// rests in. The first leads to the second through the Complete listener below.
void ActivityFlowerItem::RefreshFlowerIcon(bool bEndState) {
    const int n = Count();
    engine::SkeletonGraphic* sk = m_flowerAni.get();
    if (!bEndState) {
        static constexpr const char* kGrow[] = {"1_2", "2_3", "3_4"};
        // Keeps the table index in range: count 1 plays "1_2", count 3 plays "3_4", and a count of
        // 0 has no growth to show.
        if (n < 1 || n > kBloom) return;
        kit::SetLook(sk, kGrow[n - 1], false);
        // The listener is added once per flower and stays for later growths; completeId_ marks
        // that it is there. Adding it on each use would run the refresh several times for one
        // completed animation.
        if (sk && completeId_ == 0) {
            engine::Ref<ActivityFlowerItem> self(this);
            completeId_ = sk->state().Complete.AddListener([self](engine::TrackEntry& e) {
                ActivityFlowerItem* f = self.get();
                if (!f) return;
                // Only a finished growth look moves on to the resting look. The resting looks play
                // on the same skeleton, and their own completions must not start another refresh.
                const std::string& name = e.animationName();
                if (name == "1_2" || name == "2_3" || name == "3_4") f->RefreshFlowerIcon(true);
            });
        }
        return;
    }
    // A count of 0 matches no branch, so the flower keeps the "1_DJ" look given by the template.
    if (n == 1)
        kit::SetLook(sk, "2_DJ", true);
    else if (n == 2)
        kit::SetLook(sk, "3_DJ", true);
    else if (n >= kBloom) {
        // Through the pop-up, every flower in full bloom gets its final look in the same pass;
        // without a pop-up the flower sets only its own.
        if (ActivityFertilizer* mgr = m_kFertilezerManager.get())
            mgr->RefreshAllMaxState();
        else
            RefreshMaxState();
    }
}

void ActivityFlowerItem::RefreshMaxState() {
    // The test lets RefreshAllMaxState call this on every flower without changing those still
    // growing.
    if (Count() != kBloom) return;
    kit::SetLook(m_flowerAni.get(), "4dj", true);
    kit::Show(m_flowerShadow, true);
    kit::Show(m_flowerLight, true);
    Shine(m_flowerLight.get(), 0, 0);
    kit::Show(m_flowerbg, false);
}

void ActivityFlowerItem::Shine(GameObject* m_item, float, float) {
    if (!m_item) return;
    engine::Image* img = m_item->GetComponent<engine::Image>();
    if (!img) return;
    img->material = m_showMaterial;
    // A tween still running on the material would go on writing over the fixed brightness set
    // next, so it is stopped first.
    engine::Tweens::Kill(img->material);
    img->material.SetFloat("_Bright", 0.45f);
}

void ActivityFlowerItem::FadeAnimObj() {
    // Only the skeleton fades over half a second; the light and shadow have no fade and are
    // switched off at once.
    if (engine::SkeletonGraphic* sk = m_flowerAni.get())
        engine::Tweens::Fade(*sk, 0.0f, 0.5f).SetLink(*sk);
    kit::Show(m_flowerLight, false);
    kit::Show(m_flowerShadow, false);
}

// ---- opening --------------------------------------------------------------------------------

void ActivityFertilizer::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    for (std::size_t i = 0; i < m_kFlowerItemArray.size(); ++i)
        if (ActivityFlowerItem* f = m_kFlowerItemArray[i].get()) {
            // The pop-up and the number must be set before the refresh, which uses the number to
            // read the count and the pop-up to show a bloom. Item 0 of the array is flower 1.
            f->m_kFertilezerManager = this;
            f->m_kCurrentIdx = static_cast<int>(i) + 1;
            f->RefreshFlowerIcon(true);
        }
    UpdateUIInfo();
    // Lines completed in an earlier visit appear at once, without the fade used for a new one.
    LineMatch(false);
    StartCoroutine(Timer());
    kit::Show(m_AddWater, M_Functions::IsTestMod());
    kit::Show(m_Clear, M_Functions::IsTestMod());
    // A completed line whose pack was never received is offered again now, rather than
    // waiting for the next bloom (which may never come once every flower has bloomed).
    if (CheckPrizeCount()) ActivityManage::OpenActivityRewards(ActivityName::Fertilizer, 2);
}

engine::Routine ActivityFertilizer::Timer() {
    for (;;) {
        const int left = M_GameData::GetFertilizerTimeLeftInSeconds();
        if (engine::Text* t = m_Timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        // The loop does not end itself at zero. Later ticks may call the close again, which
        // returns at its isEnd test.
        if (left <= 0) ClosePopupBase();
        co_await oneSecond;
    }
}

// ---- a use ----------------------------------------------------------------------------------

void ActivityFertilizer::OnFlowerFertilizerClick(ActivityFlowerItem& flowerItem) {
    // One lock serves all the flowers and lasts 1 second, longer than the 0.5 second flight. The
    // count rises only on landing, so a quicker second click would still read the old count.
    if (Common_Expand::isTimeLock("FlowerButton", 1.0f)) return;
    ActivityPopupKit::ButtonSound();
    const int have = Fertilizer();
    if (have < M_GameData::m_NeedFertilizerOnce) return;
    // The cost is taken at the click, not on landing, so the stock shown and the next click's test
    // already allow for this use.
    M_GameData::SetFertilizerCount(have - M_GameData::m_NeedFertilizerOnce);
    UpdateUIInfo();
    // The flight starts at the number of uses left, or at the pop-up's own position if that text
    // is absent.
    const Vector3 from =
        m_EnergyCount ? m_EnergyCount->gameObject().transform().position() : transform().position();
    engine::Ref<engine::Transform> fx = kit::Spawn(PoolType::fx_jiemian_lizituowei, from);
    if (engine::Transform* t = fx.get()) {
        // Listed while it flies so that ClosePopupBase can return it to the pool if the pop-up
        // closes first.
        m_FlyEffectList.push_back(fx);
        engine::Tweens::Move(*t, flowerItem.transform().position(), 0.5f).SetLink(*this);
    }
    // The use lands when the flight ends (timed on the pop-up, so it lands with or without
    // an effect to show it); the effect goes back to its pool a little later.
    engine::Ref<ActivityFertilizer> self(this);
    engine::Ref<ActivityFlowerItem> flower(&flowerItem);
    // The 0.5 second delay equals the length of the flight tween above; change the two together,
    // or the flower will grow before or after the effect reaches it.
    Common_Expand::delayCall(
        this,
        [self, flower, fx] {
            if (ActivityFertilizer* p = self.get()) p->Arrive(flower, fx);
        },
        0.5f);
    Common_Expand::delayCall(
        this,
        [self, fx] {
            ActivityFertilizer* p = self.get();
            if (!p) return;
            auto& list = p->m_FlyEffectList;
            // Takes this effect off the list before it is returned, so closing the pop-up later
            // does not return it a second time. References that have gone null are dropped in the
            // same pass.
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const engine::Ref<engine::Transform>& e) {
                                          return !e || e.get() == fx.get();
                                      }),
                       list.end());
            // Inside this lambda the captured fx is const, so Despawn is given a copy that it can
            // change.
            engine::Ref<engine::Transform> gone = fx;
            kit::Despawn(gone);
        },
        0.7f);
}

void ActivityFertilizer::Arrive(engine::Ref<ActivityFlowerItem> flower,
                                engine::Ref<engine::Transform> effect) {
    // Done before the flower is checked, so the effect stops even if its flower is gone. The
    // remaining 0.2 seconds before it is returned let the last particles die away.
    kit::StopParticles(effect.get());
    ActivityFlowerItem* f = flower.get();
    if (!f) return;
    // The first and second uses end here with only the growth look; the third makes the bloom,
    // which may complete lines and pays gold.
    if (f->OnAddOneFertilizerCount() <= 2) return;
    LineMatch(true);
    // The bloom's gold is shown, and saved as the claim flies it in; then any completed line
    // still unpaid opens its pack.
    engine::Ref<ActivityFertilizer> self(this);
    GameHooks::Ui().ShowRewardClaimLines({RewardClaimLine{0, kBloomGold, 7}}, 0.5f, [self] {
        // If the map does not take the gold for its flight, it is added to the player directly.
        // This comes before the pop-up is checked, so the gold is paid even when the pop-up has
        // gone by the time of the claim.
        if (!GameHooks::Map().AddGoldFly(kBloomGold, ResourceItemType::Activity, 7))
            M_GameData::AddPlayerGold(kBloomGold, ResourceItemType::Activity);
        ActivityFertilizer* p = self.get();
        if (p && p->CheckPrizeCount())
            ActivityManage::OpenActivityRewards(ActivityName::Fertilizer, 2);
    });
}

// ---- lines and their pay --------------------------------------------------------------------

bool ActivityFertilizer::CheckPrizeCount() {
    // A saved value of 1 means the line has been paid. The first line that is complete but not
    // paid is enough for true; which line it was is not reported.
    for (int l = 1; l <= kLines; ++l)
        if (M_GameData::GetFlowersCombinationReward(l) != 1 && M_GameData::IsFlowerLineComplete(l))
            return true;
    return false;
}

void ActivityFertilizer::LineMatch(bool haveAni) {
    for (const engine::Ref<GameObject>& ref : m_lineObj) {
        GameObject* line = ref.get();
        if (!line) continue;
        // The object's name is the data that ties a highlight to its flowers, so renaming a line
        // object changes when it lights. With flowers 1 and 9 in bloom, a bloom of flower 5 lights
        // "1_5_9".
        const std::vector<int> flowers = FlowersOf(line->name);
        if (flowers.empty() || !std::all_of(flowers.begin(), flowers.end(), Bloomed)) continue;
        const bool wasHidden = !line->activeSelf();
        line->SetActive(true);
        // Only a line that was hidden until now fades in; those already lit would otherwise flash
        // again at each later bloom.
        if (!haveAni || !wasHidden) continue;
        if (auto* img = line->GetComponent<engine::Image>()) {
            img->color = engine::Color{1, 1, 1, 0};
            engine::Tweens::Fade(*img, 1.0f, 1.5f).SetLink(*line);
        }
    }
}

void ActivityFertilizer::CallBack() {
    bool all = true;
    for (int l = 1; l <= kLines; ++l) {
        // One unpaid line is enough to keep the event open, but the loop goes on so that the paid
        // lines after it still get their look.
        if (M_GameData::GetFlowersCombinationReward(l) != 1) {
            all = false;
            continue;
        }
        if (static_cast<std::size_t>(l) > m_RewardItem.size()) continue;
        engine::SkeletonGraphic* sk = m_RewardItem[static_cast<std::size_t>(l - 1)].get();
        // Rewards paid before this visit were hidden by UpdateUIInfo and are passed over, leaving
        // those paid while the pop-up is open.
        if (!sk || !sk->gameObject().activeInHierarchy()) continue;
        std::string look = kit::CurrentLook(sk);
        // The new look's name is made from the present one: "DJ" becomes "TC", with the rest of
        // the name kept, and is played once.
        if (const auto at = look.find("DJ"); at != std::string::npos) look.replace(at, 2, "TC");
        kit::SetLook(sk, look, false);
    }
    // Reached only when all eight lines are paid: the event is then switched off in the hub,
    // finished for the month and reported.
    if (!all) return;
    if (ActivityManage* hub = ActivityManage::instance()) hub->SetFertilizerActivityOpen(false);
    M_GameData::FinishActivityForMonth(ActivityName::Fertilizer);
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_Activity +
                                 EnumName(ActivityName::Fertilizer) + ":Complete");
}

void ActivityFertilizer::UpdateUIInfo() {
    const int have = Fertilizer();
    // Used as a divisor below, so it must not be zero. If a use cost 60 and the player had 130,
    // the texts would read "2" and "10/60" and the bar would fill a sixth of its width.
    const int once = M_GameData::m_NeedFertilizerOnce;
    if (engine::Text* t = m_EnergyCount.get()) t->text = std::to_string(have / once);
    if (engine::Text* t = m_Count.get())
        t->text = std::to_string(have % once) + "/" + std::to_string(once);
    if (engine::RectTransform* bar = m_ProgressRect.get())
        bar->sizeDelta.x = static_cast<float>(have % once) / static_cast<float>(once) * kBarWidth;
    if (engine::Text* t = m_tips.get())
        t->text = LanguageManager::GetGameText(LanguageText::Flower_Tip);
    // Hides the rewards of paid lines. Each use of fertilizer also runs this, so a reward paid
    // during the visit disappears at the next use at the latest.
    for (int l = 1; l <= kLines && static_cast<std::size_t>(l) <= m_RewardItem.size(); ++l)
        if (M_GameData::GetFlowersCombinationReward(l) == 1)
            if (engine::SkeletonGraphic* sk = m_RewardItem[static_cast<std::size_t>(l - 1)].get())
                sk->gameObject().SetActive(false);
}

void ActivityFertilizer::RefreshAllMaxState() {
    for (const auto& f : m_kFlowerItemArray)
        if (ActivityFlowerItem* flower = f.get()) flower->RefreshMaxState();
}

// ---- closing --------------------------------------------------------------------------------

void ActivityFertilizer::CloseButtonClick() {
    if (Common_Expand::isTimeLock("FlowerUIClose", 1.0f)) return;
    ActivityPopupKit::ButtonSound();
    // The rewards fade only when the player closes the pop-up; when the time runs out, Timer calls
    // ClosePopupBase directly and skips this.
    for (const auto& r : m_RewardItem)
        if (engine::SkeletonGraphic* sk = r.get())
            engine::Tweens::Fade(*sk, 0.0f, 0.5f).SetLink(*sk);
    ClosePopupBase();
}

void ActivityFertilizer::ClosePopupBase() {
    // Both the timer and the close button can arrive here. Without this test a second call would
    // move the hub's chain of pop-ups on twice.
    if (isEnd) return;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    // Returns the effects still in flight, then empties the list so that no reference to a pooled
    // effect is kept.
    for (engine::Ref<engine::Transform>& fx : m_FlyEffectList)
        kit::Despawn(fx);
    m_FlyEffectList.clear();
    for (const auto& f : m_kFlowerItemArray)
        if (ActivityFlowerItem* flower = f.get()) flower->FadeAnimObj();
    for (const auto& line : m_lineObj)
        kit::Show(line, false);
    // Comes last, once this pop-up's own close is under way, to let the hub go on to its next
    // step.
    ActivityManage::ContinueChain(ActivityChainStep::Fertilizer);
}

// ---- tests ----------------------------------------------------------------------------------

void ActivityFertilizer::Test_AddFertilizer() {
    // Saved first, since UpdateUIInfo reads the stock back from the saved data.
    M_GameData::SetFertilizerCount(Fertilizer() + 500);
    UpdateUIInfo();
}

void ActivityFertilizer::Test_Clear() {
    for (int f = 1; f <= kFlowers; ++f)
        M_GameData::SetFlowersFertilizerCount(f, 0);
    for (int l = 1; l <= kLines; ++l)
        M_GameData::SetFlowersCombinationReward(l, 0);
    UpdateUIInfo();
    LineMatch(false);
}

// ---- template -------------------------------------------------------------------------------

void ActivityPopups::RegisterFertilizer() {
    // A second call leaves the template already registered in place.
    if (engine::Resources::FindTemplate(kFertilizer)) return;
    engine::Resources::RegisterTemplate(kFertilizer, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityFertilizer>();
        GameObject& panel = ActivityPopupKit::MakeShell(root, p, {1060, 1640}, 200,
                                                        engine::Color{0.98f, 0.9f, 0.72f, 1});
        engine::Transform& t = panel.transform();
        WidgetKit::MakeText(t, "Title", "Flowers", {0, 740}, {800, 90}, 64);
        p.m_Timer = &WidgetKit::MakeText(t, "Timer", "", {0, 660}, {600, 60}, 40);

        // The grid: flower f at row (f - 1) / 3, column (f - 1) % 3.
        constexpr float kCell = 280;
        // Loaded once and shared by all nine flowers.
        const engine::SkeletonDataRef flowerData =
            engine::SkeletonData::Load("LevelRes/Skeletons/FertilizerFlower");
        for (int f = 1; f <= kFlowers; ++f) {
            // Flower 1 is at (-280, 440), flower 5 at the centre (0, 160) and flower 9 at (280,
            // -120).
            const float x = static_cast<float>((f - 1) % 3 - 1) * kCell;
            const float y = 160 - static_cast<float>((f - 1) / 3 - 1) * kCell;
            GameObject& cell =
                WidgetKit::MakeNode(t, "Flower" + std::to_string(f), {x, y}, {240, 240});
            auto& item = cell.AddComponent<ActivityFlowerItem>();
            item.m_flowerbg = &WidgetKit::MakeImage(cell.transform(), "Bg", {0, 0}, {230, 230},
                                                    engine::Color{0.55f, 0.4f, 0.25f, 1})
                                   .gameObject();
            item.m_flowerShadow = &WidgetKit::MakeImage(cell.transform(), "Shadow", {0, -90},
                                                        {200, 50}, engine::Color{0, 0, 0, 0.3f})
                                       .gameObject();
            item.m_flowerLight = &WidgetKit::MakeImage(cell.transform(), "Light", {0, 0},
                                                       {240, 240}, engine::Color{1, 1, 0.7f, 0.5f})
                                      .gameObject();
            // Light and shadow belong to the full bloom and stay hidden until RefreshMaxState
            // shows them.
            item.m_flowerShadow->SetActive(false);
            item.m_flowerLight->SetActive(false);
            GameObject& ani = WidgetKit::MakeNode(cell.transform(), "Ani", {0, 0}, {200, 200});
            auto& sk = ani.AddComponent<engine::SkeletonGraphic>();
            sk.skeletonData = flowerData;
            // The look of a flower with no fertilizer, which RefreshFlowerIcon leaves alone at a
            // count of 0.
            sk.animationName = "1_DJ";
            sk.loop = true;
            sk.color = engine::Color{0.95f, 0.45f, 0.6f, 1};
            sk.raycastTarget = false;
            item.m_flowerAni = &sk;
            item.m_showMaterial.name = "FlowerGlow";
            // The button holds a reference rather than a bare pointer and checks it at each click,
            // so a click after the flower is gone does nothing.
            engine::Ref<ActivityFlowerItem> ref(&item);
            ActivityPopupKit::MakeButtonFn(cell.transform(), "Button", "", {0, 0}, {240, 240},
                                           engine::Color{1, 1, 1, 0}, [ref] {
                                               if (ActivityFlowerItem* i = ref.get())
                                                   i->OnFertilizerFlower();
                                           });
            // The order matters: InitPopupBase numbers the flowers by their place in this array,
            // so they must be added from 1 to 9.
            p.m_kFlowerItemArray.emplace_back(&item);
        }

        // The lines' highlights and their rewards, in the order of the lines.
        static constexpr const char* kLineNames[kLines] = {"1_2_3", "4_5_6", "7_8_9", "1_4_7",
                                                           "2_5_8", "3_6_9", "1_5_9", "3_5_7"};
        const engine::SkeletonDataRef rewardData =
            engine::SkeletonData::Load("LevelRes/Skeletons/FertilizerLineReward");
        // Here l counts from 0, while the saved data counts lines from 1: entry l of the names and
        // rewards belongs to saved line l + 1. Reordering the names would pair rewards with the
        // wrong lines.
        for (int l = 0; l < kLines; ++l) {
            // A band over the line's three flowers: rows across, columns down, the diagonals
            // turned a quarter of the way round.
            const float k = static_cast<float>(l % 3 - 1) * kCell;
            const engine::Vector2 at = l < 3   ? engine::Vector2{0, 160 - k}
                                       : l < 6 ? engine::Vector2{k, 160}
                                               : engine::Vector2{0, 160};
            const engine::Vector2 size = l < 3   ? engine::Vector2{860, 250}
                                         : l < 6 ? engine::Vector2{250, 860}
                                                 : engine::Vector2{1150, 120};
            engine::Image& line =
                WidgetKit::MakeImage(t, kLineNames[l], at, size, engine::Color{1, 1, 1, 0.18f});
            // "1_5_9" runs from top left to bottom right, a turn of -45 degrees; "3_5_7" mirrors
            // it with 45.
            if (l >= 6) line.transform().localEulerAngles = Vector3{0, 0, l == 6 ? -45.f : 45.f};
            line.gameObject().SetActive(false);
            p.m_lineObj.emplace_back(&line.gameObject());
            // Rows end on the right, columns below, the diagonals in the lower corners.
            const float x = l < 3   ? 480.f
                            : l < 6 ? static_cast<float>(l - 4) * kCell
                                    : (l == 6 ? 480.f : -480.f);
            const float y = l < 3 ? 160 - static_cast<float>(l - 1) * kCell : -300.f;
            GameObject& rewardGo =
                WidgetKit::MakeNode(t, "Reward" + std::to_string(l + 1), {x, y}, {90, 90});
            auto& sk = rewardGo.AddComponent<engine::SkeletonGraphic>();
            sk.skeletonData = rewardData;
            // CallBack builds the name of the paid look by replacing the "DJ" in this one, so a
            // new name here must keep those letters.
            sk.animationName = "DJ";
            sk.loop = true;
            sk.color = engine::Color{1, 0.75f, 0.2f, 1};
            sk.raycastTarget = false;
            p.m_RewardItem.emplace_back(&sk);
        }

        // Besides showing the uses left, this text marks where the fertilizer effect starts its
        // flight.
        p.m_EnergyCount = &WidgetKit::MakeText(t, "Uses", "0", {-430, -470}, {120, 80}, 56);
        WidgetKit::MakeImage(t, "BarBack", {0, -560}, {ActivityFertilizer::kBarWidth, 50},
                             engine::Color{0, 0, 0, 0.25f});
        // The bar grows from its left end.
        engine::Image& bar =
            WidgetKit::MakeImage(t, "Bar", {-ActivityFertilizer::kBarWidth / 2, -560}, {0, 50},
                                 engine::Color{0.4f, 0.75f, 0.25f, 1});
        if (auto* rt = bar.gameObject().GetComponent<engine::RectTransform>()) {
            // With the pivot on the left edge, x is the bar's left end and matches that of its
            // back, so a change of width moves only the right end. The bar starts at width 0 and
            // UpdateUIInfo sets the rest.
            rt->pivot = {0, 0.5f};
            rt->SetAnchoredPosition({-ActivityFertilizer::kBarWidth / 2, -560});
        }
        // The text here is only a start value; UpdateUIInfo replaces it when the pop-up opens.
        p.m_Count = &WidgetKit::MakeText(t, "Count", "0/60", {0, -560}, {300, 50}, 36);
        p.m_tips = &WidgetKit::MakeText(t, "Tips", "", {0, -650}, {900, 70}, 34);
        ActivityPopupKit::MakeButton(t, "CloseButton", "X", {470, 760}, {90, 90},
                                     engine::Color{0.9f, 0.3f, 0.3f, 1}, p,
                                     &ActivityFertilizer::CloseButtonClick);
        // The objects of the two test buttons are kept so that InitPopupBase can hide them outside
        // test mode.
        p.m_AddWater = &ActivityPopupKit::MakeButton(t, "TestAdd", "+500", {-330, -760}, {180, 70},
                                                     engine::Color{0.5f, 0.5f, 0.5f, 1}, p,
                                                     &ActivityFertilizer::Test_AddFertilizer)
                            .gameObject();
        p.m_Clear = &ActivityPopupKit::MakeButton(t, "TestClear", "Clear", {330, -760}, {180, 70},
                                                  engine::Color{0.5f, 0.5f, 0.5f, 1}, p,
                                                  &ActivityFertilizer::Test_Clear)
                         .gameObject();
        p.m_ProgressRect = bar.gameObject().GetComponent<engine::RectTransform>();
    });
}
