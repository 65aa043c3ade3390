// The Pearl pop-up:
//   steps       looks of the steps against the current one; the gift steps 4 and 7
//   opening     layout, then the payment or the won step's sequence, then the reset
//   sequences   payment, NewPopupProcess (a shell or a gift box opens), NewReset
//   previews    the prize previews (Play, close, the countdown and the return from the
//               background are the ladder's, SoloLadderPopup)
#include "activities/ActivityPearl.h"

#include <algorithm>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "activities/SoloPopupKit.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"

namespace {

using namespace SoloPopupKit;

ActivityManage* Hub() {
    return ActivityManage::instance();
}

const std::string kBoxSound = "Item_Machine_Create";
const std::string kShellSound = "Item_Machine_Create";

const ActivityInfo* Config() {
    return Activity_Config::Inst().GetActivityInfo(ActivityName::Pearl);
}

} // namespace

// ---- steps ----------------------------------------------------------------------------------

bool ActivityPearl::IsRewardLevel(int stepLevel) const {
    const ActivityInfo* info = Config();
    if (!info) return false;
    return std::any_of(
        info->rewardGroups.begin(), info->rewardGroups.end(),
        [stepLevel](const ActivityRewardGroup& g) { return g.RewardLevel == stepLevel; });
}

// Answers 0 both for the first group and for a step without a reward, so callers must first make
// sure that the step is a gift step.
int ActivityPearl::GetRewardIndexByLevel(int stepLevel) const {
    const ActivityInfo* info = Config();
    if (!info) return 0;
    for (std::size_t i = 0; i < info->rewardGroups.size(); ++i)
        if (info->rewardGroups[i].RewardLevel == stepLevel) return static_cast<int>(i);
    return 0;
}

engine::GameObject* ActivityPearl::OpenGift(int k) const {
    engine::Transform* t = StepTrans(k);
    engine::Transform* c = t ? t->Find("OpenGift") : nullptr;
    return c ? &c->gameObject() : nullptr;
}

// Null for a group out of range and for a skeleton that is gone or not valid. The sequences call
// this again after each wait instead of keeping the pointer, since the box may have been destroyed
// meanwhile.
engine::SkeletonGraphic* ActivityPearl::Box(int group) const {
    if (group < 0 || group >= static_cast<int>(giftBoxAnim.size())) return nullptr;
    engine::SkeletonGraphic* b = giftBoxAnim[static_cast<std::size_t>(group)].get();
    return b && b->valid() ? b : nullptr;
}

// Makes a shell skeleton over step k, in the layer that holds the step. The shell is recorded in
// shells_ even when its skeleton isn't valid, while the caller then gets null and leaves out the
// animation.
engine::SkeletonGraphic* ActivityPearl::NewShell(int k) {
    engine::Transform* t = StepTrans(k);
    engine::Transform* layer = t ? t->parent() : nullptr;
    if (!t || !layer) return nullptr;
    engine::SkeletonGraphic* sk = MakeOnStep(pearlAnimGo, *layer, *t);
    if (sk) shells_.emplace_back(sk);
    return sk && sk->valid() ? sk : nullptr;
}

// ---- opening --------------------------------------------------------------------------------

void ActivityPearl::InitPopupBase() {
    ActivityPopupBase::InitPopupBase();
    if (const ActivityInfo* info = Activity_Config::Inst().GetActivityInfo(ActivityName::Pearl))
        _activityConfigData = *info;
    ActivityManage* hub = Hub();
    // After a lost run the saved level is already back at the start, so the level reached before
    // comes from the hub; the layout and NewReset both begin from it.
    activityLevel = hub && hub->activityIsFail ? ActivityManage::LastActivityLevel()
                                               : M_GameData::GetActivityLevel();
    InitPopup();
    // The level can lie one past the last step once the path is walked, so the marker is held on
    // the last step.
    if (engine::Transform* marker = step.get())
        if (engine::Transform* on = StepTrans(std::min(activityLevel, StepCount())))
            PlaceMarker(*marker, *on);
    // A waiting prize goes before the won step's sequence, so the two never move the marker and
    // the boxes at once.
    if (M_GameData::GetActivityTakePrize())
        StartCoroutine(GetRewardsSequence());
    else if (M_GameData::GetActivityWin())
        NewPopupProcess(true);
    // Cleared once the sequence is chosen, so that opening the pop-up again doesn't replay the
    // win.
    M_GameData::SetActivityWin(false);
    // A run lost on step 1 has no steps to walk back, so no reset plays.
    if (hub && hub->activityIsFail && activityLevel != 1) StartCoroutine(NewReset());

    engine::Ref<ActivityPearl> self(this);
    // The list is built anew on each call because shells are added while the sequences run. The
    // lambda holds a reference, not this, and gives an empty list once the pop-up is gone.
    StartCoroutine(AlphaSync(m_Scaler, [self] {
        std::vector<engine::SkeletonGraphic*> out;
        if (ActivityPearl* p = self.get()) {
            for (const auto& s : p->shells_)
                out.push_back(s.get());
            for (const auto& b : p->giftBoxAnim)
                if (b && b->gameObject().activeSelf()) out.push_back(b.get());
        }
        return out;
    }));
    UpdateHeadFrameImage();
    InitHeadImg();
    StartCountdown();
}

// Dresses each step by its place against activityLevel. With rewards on steps 4 and 7, level 5 and
// next reward index 1, steps 1 to 3 get levelSprite[2], step 4 the opened box, step 5
// levelSprite[1], and steps 6 and 7 levelSprite[0].
void ActivityPearl::InitPopup() {
    const int c = activityLevel;
    const int next = M_GameData::GetActivityNextRewardIndex();
    const bool takePrize = M_GameData::GetActivityTakePrize();
    const engine::SpriteRef& opened = giftBoxSprite[1];
    auto openedBox = [&](int k) {
        if (engine::GameObject* o = Ornament(k)) o->SetActive(false);
        SetSprite(k, opened);
    };
    for (int s = 1; s <= StepCount(); ++s) {
        const bool gift = IsGiftStep(s);
        // Groups below the next reward index are paid. The index outlives a lost run, so a gift
        // step ahead of the player can already be paid and keeps its opened box.
        const bool paid = gift && GetRewardIndexByLevel(s) < next;
        if (s < c) {
            if (gift)
                openedBox(s);
            else
                SetSprite(s, levelSprite[2]);
        } else if (s > c) {
            SetSprite(s, levelSprite[0]);
            if (paid) openedBox(s);
        } else if (takePrize) {
            // While a prize waits to be paid, the current step looks like one still ahead;
            // GetRewardsSequence then sets the scene on the gift step.
            SetSprite(s, levelSprite[0]);
        } else if (!gift) {
            SetSprite(s, levelSprite[1]);
        } else if (paid) {
            openedBox(s);
        } else {
            // The next gift waits on the current step.
            if (engine::GameObject* o = Ornament(s)) o->SetActive(false);
            ShowImage(s, false);
            if (engine::SkeletonGraphic* box = Box(next)) {
                box->gameObject().SetActive(true);
                // The delayed call holds a reference, since the box can be destroyed before the
                // call runs.
                engine::Ref<engine::SkeletonGraphic> b(box);
                Common_Expand::delayCall(
                    this,
                    [b] {
                        if (engine::SkeletonGraphic* g = b.get())
                            Ready(*g).SetAnimation(0, "XH", true);
                    },
                    0.05f);
            }
        }
        if (engine::Transform* t = StepTrans(s)) Pulse(*t, snowAnimCurve);
    }
}

// ---- sequences ------------------------------------------------------------------------------

engine::Routine ActivityPearl::GetRewardsSequence() {
    const ActivityInfo* info = Config();
    const int group = M_GameData::GetActivityNextRewardIndex();
    // Without a config, or with an index past the last group, the last step stands in for the gift
    // step.
    const int g = info && group < static_cast<int>(info->rewardGroups.size())
                      ? info->rewardGroups[static_cast<std::size_t>(group)].RewardLevel
                      : StepCount();
    ShowPlay(false);
    // The step's own image makes way for the box skeleton that plays on the same step.
    ShowImage(g, false);
    engine::SkeletonGraphic* box = Box(group);
    if (box) box->gameObject().SetActive(true);
    canPlay = false;
    if (engine::Transform* marker = step.get())
        if (engine::Transform* on = StepTrans(std::clamp(g, 1, StepCount())))
            PlaceMarker(*marker, *on);
    co_await engine::WaitForSeconds{0.5f};
    if ((box = Box(group))) {
        std::shared_ptr<bool> done = Done(Ready(*box).SetAnimation(0, "TC", false));
        engine::WaitUntil until{[done] { return *done; }};
        co_await until;
    }
    if (engine::GameObject* gift = OpenGift(g)) {
        gift->SetActive(true);
        // Starts from nothing in x and y so that the tween can grow the opened gift to full size
        // in half a second.
        gift->transform().localScale = engine::Vector3{0, 0, 1};
        engine::Tweens::Scale(gift->transform(), 1.0f, 0.5f).SetLink(*gift);
    }
    if ((box = Box(group))) box->gameObject().SetActive(false);
    ActivityManage::OpenActivityRewards(ActivityName::Pearl, 1);
}

void ActivityPearl::NewPopupProcess(bool haveDelay) {
    StartCoroutine(NewProcess(haveDelay));
}

// Plays the arrival on the saved level c in one of three ways: an unpaid gift box rises, a paid
// gift step is merely walked onto, or a shell opens. Each way ends with canPlay set and the marker
// moving from c - 1 to c. haveDelay matters only to the shell.
engine::Routine ActivityPearl::NewProcess(bool haveDelay) {
    const int n = StepCount();
    const int c = M_GameData::GetActivityLevel();
    activityLevel = c;
    engine::Ref<engine::Transform> marker = step;
    if (engine::Transform* m = marker.get())
        if (engine::Transform* on = StepTrans(std::clamp(c - 1, 1, n))) PlaceMarker(*m, *on);
    ShowPlay(false);
    canPlay = false;
    if (c > n) co_return; // the path is walked: the last payment closes the run
    engine::Ref<ActivityPearl> self(this);
    // The move outlasts this coroutine, so its callbacks hold references and look the pop-up up
    // again. Play appears only when the marker arrives.
    auto moveOn = [self, c] {
        ActivityPearl* p = self.get();
        if (!p) return;
        engine::Transform* m = p->step.get();
        engine::Transform* to = p->StepTrans(c);
        if (!m || !to) return;
        MoveMarker(*m, *to, 0.5f, [self] {
            if (ActivityPearl* q = self.get()) q->ShowPlay(true);
        });
    };

    const int next = M_GameData::GetActivityNextRewardIndex();
    // With next at 0, reaching step 4 raises box 0. After a reset next is 1, so step 4 has index
    // 0, fails this test and takes the paid branch below.
    if (IsRewardLevel(c) && GetRewardIndexByLevel(c) == next) {
        // The next unpaid gift stands on the new step: its box rises out of the step.
        engine::SkeletonGraphic* box = Box(next);
        if (box) box->gameObject().SetActive(true);
        co_await engine::WaitForSeconds{0.1f};
        if ((box = Box(next))) SoundAtEvents(Freeze(*box, "zhenzhulihechuxian"), kBoxSound);
        ShowImage(c, false);
        if (engine::GameObject* o = Ornament(c)) o->SetActive(true);
        co_await engine::WaitForSeconds{0.4f};
        if (engine::GameObject* o = Ornament(c)) {
            bool shrunk = false;
            engine::Ref<engine::GameObject> ref(o);
            engine::Tweens::Scale(o->transform(), 0.0f, 0.5f).SetLink(*o).OnComplete([&shrunk] {
                shrunk = true;
            });
            // The tween is linked to the ornament and never completes if that is destroyed, so the
            // wait also ends when the reference empties.
            engine::WaitUntil until{[&shrunk, ref] { return shrunk || !ref.get(); }};
            co_await until;
        }
        if ((box = Box(next))) {
            engine::TrackEntry& rise = Ready(*box).SetAnimation(0, "zhenzhulihechuxian", false);
            SoundAtEvents(rise, kBoxSound);
            std::shared_ptr<bool> done = Done(rise);
            // The idle loop is queued behind the rise, while the wait below watches the rise
            // alone; a wait on the loop would have no natural end.
            Ready(*box).AddAnimation(0, "XH", true, 0);
            engine::WaitUntil until{[done] { return *done; }};
            co_await until;
        }
        canPlay = true;
        moveOn();
        co_return;
    }
    if (IsRewardLevel(c) && GetRewardIndexByLevel(c) < next) {
        // A gift paid before a reset: the marker only moves on.
        co_await engine::WaitForSeconds{0.5f};
        canPlay = true;
        moveOn();
        co_return;
    }

    // A shell opens on the new step.
    engine::SkeletonGraphic* shell = NewShell(c);
    // Kept in the member so that the shell can be looked up again after each wait.
    pearlAnim = shell;
    if (shell) Freeze(*shell, "2_open");
    // Both branches hide the step's image under the shell and open it after about half a second:
    // 0.1 + 0.4 s with the delay, one frame + 0.5 s without.
    if (haveDelay) {
        co_await engine::WaitForSeconds{0.1f};
        ShowImage(c, false);
        if ((shell = pearlAnim.get())) Freeze(*shell, "2_open");
        co_await engine::WaitForSeconds{0.4f};
    } else {
        co_await engine::NextFrame{};
        ShowImage(c, false);
        co_await engine::WaitForSeconds{0.5f};
    }
    if ((shell = pearlAnim.get())) {
        engine::TrackEntry& open = Ready(*shell).SetAnimation(0, "2_open", false);
        SoundAtEvents(open, kShellSound);
        std::shared_ptr<bool> done = Done(open);
        Ready(*shell).AddAnimation(0, "open_wait", true, 0);
        engine::WaitUntil until{[done] { return *done; }};
        co_await until;
    }
    canPlay = true;
    moveOn();
}

// Walks the path back from the lost step to step 1, closing the plain steps one by one, then
// brings the marker back on step 1. It needs activityLevel to still hold the lost level, and sets
// it to 1 only at the end.
engine::Routine ActivityPearl::NewReset() {
    const int n = StepCount();
    // A level past the last step has no step object, so the walk starts at the last one.
    const int lost = std::min(activityLevel, n);
    if (lost == 4 || lost == 7) {
        ShowImage(lost, false);
        if (engine::GameObject* o = Ornament(lost)) o->SetActive(false);
        if (engine::SkeletonGraphic* box = Box(lost == 4 ? 0 : 1)) {
            box->gameObject().SetActive(true);
            engine::Ref<engine::SkeletonGraphic> b(box);
            Common_Expand::delayCall(
                this,
                [b] {
                    if (engine::SkeletonGraphic* g = b.get()) Ready(*g).SetAnimation(0, "XH", true);
                },
                1);
        }
    }
    if (engine::Transform* m = step.get())
        if (engine::Transform* on = StepTrans(lost)) PlaceMarker(*m, *on);
    ShowPlay(false);
    canPlay = false;
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Transform* m = step.get())
        engine::Tweens::Scale(*m, 0.0f, 0.5f).SetLink(m->gameObject());
    co_await engine::WaitForSeconds{0.5f};
    co_await engine::WaitForSeconds{1.0f};

    engine::Ref<ActivityPearl> self(this);
    // Lays a new shell over step k and plays its closing. Only when that ends does the step get
    // its closed sprite and the shell go, so the change happens under the shell. The listener
    // fires later and therefore uses references only.
    auto closeWith = [this, self](int k, const char* animation) {
        engine::SkeletonGraphic* shell = NewShell(k);
        if (!shell) return;
        engine::Ref<engine::SkeletonGraphic> s(shell);
        Ready(*shell)
            .SetAnimation(0, animation, false)
            .Complete.AddListener([self, s, k](engine::TrackEntry&) {
                if (ActivityPearl* p = self.get()) p->SetSprite(k, p->levelSprite[0]);
                if (engine::SkeletonGraphic* g = s.get()) engine::Destroy(g->gameObject());
            });
    };
    // Lost on step 6: step 6 plays "3_close", 5, 3 and 2 play "zhenzhubihe", 4 is passed over, and
    // 1 closes and reopens. The waits after 6, 5, 3 and 2 add up to 2 s.
    for (int k = lost; k >= 1; --k) {
        // Leaving the round here also skips the pulse and the half-second wait, so step 3 follows
        // step 5 without a gap for step 4.
        if (k == 4) continue; // its gift box stays as it stands
        if (k == lost && k == 7) {
            ShowImage(7, false);
            if (engine::SkeletonGraphic* box = Box(1)) {
                Ready(*box)
                    .SetAnimation(0, "zhenzhulihexiaoshi", false)
                    .Complete.AddListener([self](engine::TrackEntry&) {
                        ActivityPearl* p = self.get();
                        if (!p) return;
                        p->SetSprite(7, p->levelSprite[0]);
                        if (engine::SkeletonGraphic* b = p->Box(1))
                            b->gameObject().SetActive(false);
                        engine::Ref<engine::GameObject> o(p->Ornament(7));
                        Common_Expand::delayCall(
                            p,
                            [o] {
                                engine::GameObject* g = o.get();
                                if (!g) return;
                                g->SetActive(true);
                                g->transform().localScale = engine::Vector3{0, 0, 1};
                                engine::Tweens::Scale(g->transform(), 1.0f, 0.5f).SetLink(*g);
                            },
                            0.5f);
                    });
            }
        } else if (k == lost) {
            closeWith(k, "3_close");
        } else if (k == 7) {
            // A paid gift step keeps its opened box.
        } else if (k > 1) {
            closeWith(k, "zhenzhubihe");
        } else if (engine::SkeletonGraphic* shell = NewShell(1)) {
            // Step 1 closes and opens again as the step to play.
            pearlAnim = shell;
            Ready(*shell).SetAnimation(0, "zhenzhubihe", false);
            engine::TrackEntry& open = Ready(*shell).AddAnimation(0, "2_open", false, 0.5f);
            SoundAtEvents(open, kShellSound);
            Ready(*shell).AddAnimation(0, "open_wait", true, 0);
            // This shell isn't destroyed like the others: it stays open on step 1 in place of the
            // step's image.
            ShowImage(1, false);
        }
        if (engine::Transform* t = StepTrans(k)) Pulse(*t, snowAnimCurve);
        if (k > 1) co_await engine::WaitForSeconds{0.5f};
    }
    if (engine::Transform* m = step.get()) {
        // The marker has shrunk to nothing by now, so its jump to step 1 isn't seen; Play returns
        // once it has grown back.
        if (engine::Transform* first = StepTrans(1)) PlaceMarker(*m, *first);
        m->localScale = engine::Vector3{0, 0, 1};
        engine::Tweens::Scale(*m, 1.0f, 0.5f).SetLink(m->gameObject()).OnComplete([self] {
            if (ActivityPearl* p = self.get()) p->ShowPlay(true);
        });
    }
    if (engine::GameObject* o = Ornament(n))
        engine::Tweens::Scale(o->transform(), 1.8f, 0.6f).SetLink(*o);
    canPlay = true;
    activityLevel = 1;
    // With the flag cleared, the next opening reads the saved level again and doesn't repeat the
    // reset.
    if (ActivityManage* hub = Hub()) hub->activityIsFail = false;
}

// ---- the prize previews -------------------------------------------------------------------------

void ActivityPearl::ShowPirzeUI(int index) {
    ShowGroupTips(ActivityName::Pearl, index, m_PrizeTrans, 70);
}
