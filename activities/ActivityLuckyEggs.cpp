// The LuckyEggs pop-up, its quit tip and their templates.
//
// Sections: opening and closing | cracking an egg | the reward | the chest | the board |
// buttons | templates.
#include "activities/ActivityLuckyEggs.h"

#include <algorithm>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/ActivityPopups.h"
#include "activities/ActivityTips.h"
#include "activities/Activity_Config.h"
#include "activities/CollectEventParts.h"
#include "activities/LuckyEgg.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/enums/M_Tool_Type.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/helpers/GameHooks.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tweens/TweenScale.h"
#include "foundation/widgets/WidgetKit.h"
#include "platform/Aux_PlatformAndroid.h"

namespace Parts = CollectEventParts;
using engine::GameObject;
using RT = RewardClaimItemType;

namespace {

// Runs an egg-cracking board: a ready hammer opens one of sixteen eggs, which gives either one of
// six items or an ordinary reward, and a chest waits to be claimed when its saved flag is set. The
// saved data holds the truth, and refreshUIState redraws the board from it after each change and
// finishes the activity once the eggs and the chest are done. A crack goes from OpenEgg, which
// saves the outcome, through the hammer animation to ClaimEggReward, whose callback grants the
// goods. Delayed callbacks hold a Ref to the pop-up and test it, because it may be gone by then.
constexpr const char* kQuitTips = "LevelRes/Activity/ActivityLuckyEggsQuitTips";

void Fade(engine::Graphic* g, float to, float duration) {
    if (g) engine::Tweens::Fade(*g, to, duration).SetLink(*g);
}

// Null when the panel or its group is absent, so callers test the result before they switch the
// input on or off.
engine::CanvasGroup* GroupOf(ActivityPopupBase& p) {
    GameObject* panel = p.m_Scaler.get();
    return panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
}

std::string Event(const char* what) {
    return M_Functions::Event_Count_Activity + EnumName(ActivityName::LuckyEggs) + what;
}

} // namespace

// ---- opening and closing --------------------------------------------------------------------

void ActivityLuckyEggs::InitPopupBase() {
    // The board is drawn before the pending reward is looked up, so the claim appears over a board
    // that already matches the saved data.
    ActivityPopupBase::InitPopupBase();
    Parts::SetText(TitleText.get(), LanguageManager::GetGameText(LanguageText::Month_LuckEggs));
    if (GameObject* add = textAddCount.get()) add->SetActive(M_Functions::IsTestMod());
    StartCoroutine(timerCountDown());
    refreshUIState(true);
    // An ordinary egg cracked earlier whose reward was never claimed: it is claimed now.
    const int pending = M_GameData::LuckyEggsPendingRewardType();
    // A negative type means nothing is pending. Otherwise it is the number OpenEgg saved from the
    // reward type, cast back here and sent down the same claim path as a fresh egg.
    if (pending >= 0) {
        RewardClaimItemData line;
        line.type = static_cast<RT>(pending);
        line.number = M_GameData::LuckyEggsPendingRewardNumber();
        rewardClaimItemDatas = {line};
        ClaimEggReward(rewardClaimItemDatas);
    }
}

void ActivityLuckyEggs::ClosePopupBase() {
    // The timer, the buttons, the quit tip and the finished board can each ask to close; the first
    // one wins. The flag goes up before the rest, and claim callbacks that arrive later read
    // closed_ to leave the board alone while still granting the goods.
    if (closed_) return;
    closed_ = true;
    isEnd = true;
    ActivityPopupBase::ClosePopupBase();
    Fade(_giftAnim.get(), 0, 0.5f);
    Fade(eggAnim.get(), 0, 0.5f);
    Fade(hammerAnim.get(), 0, 0.5f);
    M_GameData::IsLuckyEggReady(false); // a hammer not used is lost
    ActivityManage::ContinueChain(ActivityChainStep::LuckyEggs);
}

// The time is tested on the first pass too, so a pop-up opened after the end closes at once
// instead of waiting a second. The loop does not look at closed_; a late call to ClosePopupBase
// returns at its guard.
engine::Routine ActivityLuckyEggs::timerCountDown() {
    for (;;) {
        const int left = M_GameData::GetLuckyEggsTimeLeftInSeconds();
        if (engine::Text* t = Text_timer.get()) t->text = M_Functions::GetTimerInHMS(left);
        if (left <= 0) {
            ClosePopupBase();
            co_return;
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

// ---- cracking an egg ------------------------------------------------------------------------

bool ActivityLuckyEggs::HoldsItem(int opened, int found, const std::function<int()>& draw) {
    // Decides whether the next egg holds an item, from the eggs opened and the items found before
    // it. The fixed rules come first and the draw is used when none applies. The draw is passed in
    // as a function, so it is not made when a fixed rule has answered.
    if (opened == 2 && found == 0) return true;            // the third egg brings the first item
    // This rule makes sure that all six items come out within sixteen eggs: with 12 opened and 2
    // found, 4 eggs are left for 4 items, so the rest all hold one. It also protects the divisions
    // below, since past this line at least one egg is left.
    if (kEggs - opened <= kItems - found) return true;     // as many eggs left as items missing
    // With 5 found and 12 opened the answer is no; with 13 opened the draw decides at 1 in 3, and
    // with 15 opened the rule above forces the item.
    if (found == kItems - 1 && opened <= 12) return false; // the last item not before egg 14
    engine::Debug::Log(std::to_string((600 - 100 * found) / (kEggs - opened)));
    // The chance in percent is the missing items over the eggs left. With 5 opened and 1 found it
    // is 5 * 100 / 11, about 45.5, so a draw of 45 or lower wins and 46 loses.
    const float chance =
        static_cast<float>(kItems - found) * 100.0f / static_cast<float>(kEggs - opened);
    return chance > static_cast<float>(draw());
}

void ActivityLuckyEggs::OpenEgg(int index) {
    // The hammer flag is what stops a second crack: it is cleared below as soon as the outcome is
    // saved, long before the animation has ended.
    if (!M_GameData::IsLuckyEggReady()) return;
    if (index < 0 || index >= static_cast<int>(eggs.size())) return;
    const std::vector<int> states = M_GameData::GetLuckyEggsState();
    if (index < static_cast<int>(states.size()) && states[static_cast<std::size_t>(index)] != 0)
        return; // opened already
    Parts::ButtonSound();
    // Both counts are read before this egg is recorded, because HoldsItem and GetItemRewardData
    // work from the eggs opened so far, without this one.
    const int opened = M_GameData::LuckyEggsLevel();
    const int found = M_GameData::LuckyEggsRewardsCount();
    const bool isItem = HoldsItem(opened, found, [] { return M_Functions::RandomInt(100); });
    const RewardClaimItemData reward = GetItemRewardData(isItem);
    rewardClaimItemDatas = {reward};
    // Redrawn while the hammer still counts as ready, so the Play button stays hidden during the
    // animation. It also has to come before the egg animation is shown below, as a refresh hides
    // that object.
    refreshUIState(false);
    // Kept until its claim, so a claim that never happens loses nothing; an item is kept by
    // the saved item rule instead.
    if (!isItem)
        M_GameData::SetLuckyEggsPendingReward(static_cast<int>(reward.type), reward.number);
    // The egg is recorded and the hammer spent before any animation starts, so closing the pop-up
    // midway does not give the crack back. The pending reward is saved ahead of both.
    M_GameData::OpenLuckyEgg(index);
    M_GameData::IsLuckyEggReady(false);

    engine::Image* egg = eggs[static_cast<std::size_t>(index)].get();
    if (!egg) return;
    // The still picture gives way to the animated egg; the next refreshUIState turns it on again
    // with the broken sprite.
    egg->gameObject().SetActive(false);
    if (engine::SkeletonGraphic* e = eggAnim.get()) {
        e->gameObject().SetActive(true);
        // The animated egg is one object shared by the whole board, so it takes the position and
        // scale of the holder around the cracked egg. The x scale is used for all three axes.
        if (engine::Transform* parent = egg->transform().parent()) {
            e->transform().SetPosition(parent->position());
            const float s = parent->localScale.x;
            e->transform().localScale = {s, s, s};
        }
        const int colour = index < static_cast<int>(eggsColors.size())
                               ? eggsColors[static_cast<std::size_t>(index)]
                               : 0;
        Parts::Skin(e, colour == 1 ? "fen" : "huang");
        Parts::Play(e, "EGG_XH", true);
    }
    const engine::Vector3 at = egg->transform().position();
    StartCoroutine(OpenEggEffect({at.x, at.y}));
}

// Input is blocked on the panel, then the hammer flies to the egg while its strike animation
// plays. The animation's own event bursts the egg and leads to the claim; its completion hides the
// hammer and gives the input back.
engine::Routine ActivityLuckyEggs::OpenEggEffect(engine::Vector2 endPos) {
    if (engine::CanvasGroup* g = GroupOf(*this)) g->interactable = false;
    {
        // refreshUIState brings the hammer in after a delay of half a second, so an egg pressed
        // earlier waits here until it is visible. A hammer that no longer exists also ends the
        // wait, and the branch below handles it.
        engine::WaitUntil shown{[this] {
            engine::SkeletonGraphic* h = hammerAnim.get();
            return !h || h->gameObject().activeSelf();
        }};
        co_await shown;
    }
    engine::SkeletonGraphic* hammer = hammerAnim.get();
    engine::Ref<ActivityLuckyEggs> self(this);
    // With no hammer to animate there will be no strike event, so the input is given back and the
    // reward claimed directly; otherwise the player would be left waiting.
    if (!hammer || !hammer->valid()) {
        if (engine::CanvasGroup* g = GroupOf(*this)) g->interactable = true;
        ClaimEggReward(rewardClaimItemDatas);
        co_return;
    }
    try {
        engine::TrackEntry& za = hammer->state().SetAnimation(0, "HAMMER_ZA", false);
        za.Complete.AddListener([self](engine::TrackEntry&) {
            ActivityLuckyEggs* p = self.get();
            if (!p) return;
            engine::Debug::Log("za end");
            if (engine::SkeletonGraphic* h = p->hammerAnim.get()) h->gameObject().SetActive(false);
            if (engine::CanvasGroup* g = GroupOf(*p)) g->interactable = true;
        });
        // Other events of the animation are ignored. The claim hangs on the one named \"za\", so a
        // replacement hammer animation must keep that event name, or the egg never bursts and no
        // claim follows.
        za.Event.AddListener([self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
            ActivityLuckyEggs* p = self.get();
            if (!p || e.name != "za") return;
            Parts::Play(p->eggAnim.get(), "EGG_baozha", false);
            if (LevelSounds* s = LevelSounds::Instance())
                s->PlayAudio(M_Functions::M_AudioName::MultyItemCreate, true, "multyitemcreate", 1);
            // The delay leaves the burst visible before the claim covers it. The call is linked to
            // the pop-up; a reward dropped with it is still in the saved data.
            engine::Tweens::DelayedCall(0.75f, [self] {
                if (ActivityLuckyEggs* q = self.get()) q->ClaimEggReward(q->rewardClaimItemDatas);
            }).SetLink(*p);
        });
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
    const engine::Vector3 to{endPos.x + hammerOffsetPos.x, endPos.y + hammerOffsetPos.y, 0};
    // The flight takes 0.7 seconds and runs alongside the strike animation, not after it, so the
    // two lengths have to fit each other.
    engine::Tweens::Move(hammer->transform(), to, 0.7f).SetEase(curve_HammerMove).SetLink(*hammer);
}

// ---- the reward -----------------------------------------------------------------------------

RewardClaimItemData ActivityLuckyEggs::GetItemRewardData(bool isItem) {
    RewardClaimItemData line;
    if (isItem) {
        // A negative number means there is no item to give, and 10 gold takes its place. Otherwise
        // the number is added to Item_0, and the claim later subtracts Item_0 to get it back; the
        // item types must therefore stay consecutive.
        const int k = M_GameData::GetLuckyEggsRandomRewards();
        if (k < 0) {
            line.type = RT::Gold;
            line.number = 10;
        } else {
            line.type = static_cast<RT>(static_cast<int>(RT::Item_0) + k);
            line.number = 0;
        }
    } else {
        // Ordinary eggs opened before this one: with 5 opened and 2 items found it is 3, and that
        // number picks the reward step. Items do not use up a step.
        const int ordinary = M_GameData::LuckyEggsLevel() - M_GameData::LuckyEggsRewardsCount();
        const std::vector<ActivityReward> rewards = Activity_Config::Inst().GetRewards(
            ActivityName::LuckyEggs, M_GameData::GetNormalEggRewardID(ordinary));
        // Ten gold is the default, kept when the step has no rewards or its first one is of a type
        // not listed below. Further rewards of the step are not read.
        line.type = RT::Gold;
        line.number = 10;
        if (!rewards.empty()) {
            switch (rewards.front().type) {
            case ActivityRewardType::Gold:
                line.type = RT::Gold;
                break;
            case ActivityRewardType::Lollipop:
                line.type = RT::Lollipop;
                break;
            case ActivityRewardType::Rocket:
                line.type = RT::Rocket;
                break;
            case ActivityRewardType::FlyingSaucer:
                line.type = RT::FlyingSaucer;
                break;
            case ActivityRewardType::Heart:
                line.type = RT::Heart;
                break;
            default:
                break;
            }
            // The configured number is taken only when its type was recognised. For an unlisted
            // type the line is still gold, and a number meant for something else must not be paid
            // out as gold.
            if (line.type != RT::Gold || rewards.front().type == ActivityRewardType::Gold)
                line.number = rewards.front().number;
        }
    }
    engine::Debug::Log(std::to_string(static_cast<int>(line.type)));
    return line;
}

void ActivityLuckyEggs::GrantEggReward(const RewardClaimItemData& line) {
    switch (line.type) {
    case RT::Gold:
        // When the map does not take over the flying gold, the amount is added to the player
        // directly and reported here instead.
        if (!GameHooks::Map().AddGoldFly(line.number, ResourceItemType::Activity, 7)) {
            M_GameData::AddPlayerGold(line.number, ResourceItemType::Activity);
            Aux_PlatformAndroid::umengBonus_Gold(7, line.number, "default");
        }
        break;
    case RT::Lollipop:
        M_GameData::AddTool(M_Tool_Type::Hammer, line.number, ResourceItemType::Activity);
        break;
    case RT::Rocket:
        M_GameData::AddTool(M_Tool_Type::FlyBroom, line.number, ResourceItemType::Activity);
        break;
    case RT::FlyingSaucer:
        M_GameData::AddTool(M_Tool_Type::MagicCap, line.number, ResourceItemType::Activity);
        break;
    case RT::Heart:
        M_GameData::AddHeart();
        break;
    case RT::FreeHeart:
        M_GameData::SetUnlimitedLivesTimeStamp(line.number, ResourceItemType::Activity);
        break;
    default: {
        // Item types carry their index as the distance from Item_0; a type outside the six is
        // ignored. The item is saved as found first and then handed to the hub, if there is one.
        const int k = static_cast<int>(line.type) - static_cast<int>(RT::Item_0);
        if (k >= 0 && k < kItems) {
            M_GameData::SetLuckyEggsRewardsOpen(k);
            if (ActivityManage* hub = ActivityManage::instance()) hub->AddLuckyItem(k);
        }
        break;
    }
    }
}

// Shows the lines in the claim window and grants them in its callback. The callback owns a copy of
// the data, because rewardClaimItemDatas belongs to the pop-up and may be gone or replaced by
// then.
void ActivityLuckyEggs::ClaimEggReward(const std::vector<RewardClaimItemData>& datas) {
    engine::Ref<ActivityLuckyEggs> self(this);
    std::vector<RewardClaimLine> lines;
    for (const RewardClaimItemData& d : datas)
        lines.push_back(RewardClaimLine{static_cast<int>(d.type), d.number, d.id});
    GameHooks::Ui().ShowRewardClaimLines(lines, 0.5f, [self, datas] {
        // The goods are granted whether or not the pop-up is still there.
        M_GameData::ClearLuckyEggsPendingReward();
        for (const RewardClaimItemData& line : datas) {
            GrantEggReward(line);
            ActivityLuckyEggs* p = self.get();
            // Tested again for each line, since refreshing the board after one line can close the
            // pop-up; the remaining lines are still granted, just without any display.
            if (!p || p->closed_) continue;
            const int k = static_cast<int>(line.type) - static_cast<int>(RT::Item_0);
            if (k >= 0 && k < kItems) p->ShowItem(k);
            // Read after the grant, so the board reacts to the state the grant has left. The chest
            // takes precedence over a plain refresh, because its own routine refreshes the board
            // when it ends.
            if (M_GameData::IsLuckyEggsGiftReady())
                p->OpenGiftChest();
            else
                p->refreshUIState(false);
        }
    });
}

void ActivityLuckyEggs::ShowItem(int k) {
    Parts::Sound(M_Functions::M_AudioName::SpecialItemDrop_Start_GemBox);
    if (k >= static_cast<int>(targets.size())) return;
    if (engine::Image* img = targets[static_cast<std::size_t>(k)].get()) {
        img->gameObject().SetActive(true);
        // The picture starts at zero size and grows past full size before settling. It must be
        // active first, as items not yet found are kept hidden.
        img->transform().localScale = engine::Vector3{};
        engine::Tweens::Scale(img->transform(), 1.0f, 0.6f)
            .SetEase(engine::Ease::OutBack)
            .SetLink(*img);
    }
}

// ---- the chest ------------------------------------------------------------------------------

void ActivityLuckyEggs::OpenGiftChest() {
    // The flag stays up until DoOpenGiftChest is through, so pressing Claim again meanwhile opens
    // no second gift box.
    if (chestOpening_) return; // one chest, one box
    chestOpening_ = true;
    Parts::Sound(M_Functions::M_AudioName::JokerDropChest);
    Parts::Play(_giftAnim.get(), "libaonotag_open", false);
    StartCoroutine(DoOpenGiftChest());
}

engine::Routine ActivityLuckyEggs::DoOpenGiftChest() {
    co_await engine::WaitForSeconds{0.5f};
    // The map's gift box; its pack pays reward step 10.
    ActivityManage::OpenActivityRewards(ActivityName::LuckyEggs, 3);
    // The box gets one frame to appear; tested at once, the wait below could find nothing showing
    // and end before the box was ever seen.
    co_await engine::NextFrame{};
    {
        engine::WaitWhile gone{[] { return GameHooks::Map().IsGiftShowing(); }};
        co_await gone;
    }
    // Cleared before the refresh, which would otherwise still find a chest waiting. With all
    // sixteen eggs opened, that refresh is the one that finishes the activity and closes the
    // pop-up.
    M_GameData::IsLuckyEggsGiftReady(false);
    chestOpening_ = false;
    refreshUIState(false);
}

// ---- the board ------------------------------------------------------------------------------

void ActivityLuckyEggs::refreshUIState(bool isResetHammer) {
    const int opened = M_GameData::LuckyEggsLevel();
    const bool chestWaiting = M_GameData::IsLuckyEggsGiftReady();
    // Sixteen opened eggs alone do not finish the activity: a waiting chest keeps the pop-up open
    // until it has been claimed. The finished state is saved before the close and the return skips
    // the redraw.
    if (opened >= kEggs && !chestWaiting) {
        Aux_PlatformAndroid::GAEvent(Event(":Complete"));
        M_GameData::IsLuckyEggsComplete(true);
        M_GameData::FinishActivityForMonth(ActivityName::LuckyEggs);
        ClosePopupBase();
        ActivityManage::RefreshAllActivityNew();
        return;
    }
    const bool hammer = M_GameData::IsLuckyEggReady();
    const std::vector<int> states = M_GameData::GetLuckyEggsState();
    eggsColors = M_GameData::GetLuckyEggsColor();
    // Missing colours are filled with 0 so the loop can index the list for each of the sixteen
    // eggs. The clamp below keeps a saved value within the two sprites, so a 3 is drawn as colour
    // 1.
    eggsColors.resize(kEggs, 0);
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        engine::Image* egg = eggs[i].get();
        if (!egg) continue;
        egg->gameObject().SetActive(true);
        const bool open = i < states.size() && states[i] != 0;
        const std::size_t colour = static_cast<std::size_t>(std::clamp(eggsColors[i], 0, 1));
        const auto& sprites = open ? spr_breakedeggs : spr_eggs;
        if (colour < sprites.size()) egg->sprite = sprites[colour];
        // An egg can be pressed when it is unopened and a hammer is ready; the button and the
        // LuckyEgg component are switched together so they agree.
        const bool canCrack = !open && hammer;
        if (auto* b = egg->gameObject().GetComponent<engine::Button>()) b->interactable = canCrack;
        if (auto* e = egg->gameObject().GetComponent<LuckyEgg>()) e->SetEnabled(canCrack);
        if (egg->sprite) egg->SetNativeSize();
    }
    // Passed as true on opening and by the test button, when the hammer has to make its entrance.
    // Refreshes after a crack pass false and leave the hammer as it is.
    if (isResetHammer && hammer) {
        engine::Ref<ActivityLuckyEggs> self(this);
        engine::Tweens::DelayedCall(0.5f, [self] {
            ActivityLuckyEggs* p = self.get();
            engine::SkeletonGraphic* h = p ? p->hammerAnim.get() : nullptr;
            if (!h) return;
            h->gameObject().SetActive(true);
            h->transform().localPosition = {p->hammerOrigPos.x, p->hammerOrigPos.y, 0};
            Parts::Sound(M_Functions::M_AudioName::Skill_fly);
            Parts::Play(h, "HAMMER_RC", false);
            Parts::Queue(h, "HAMMER_XH", true);
        }).SetLink(*this);
    }
    if (engine::SkeletonGraphic* e = eggAnim.get()) e->gameObject().SetActive(false);
    const std::array<int, 6> found = M_GameData::GetLuckyEggsRewards();
    int foundCount = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        foundCount += found[k] != 0 ? 1 : 0;
        if (k < targets.size())
            if (engine::Image* img = targets[k].get()) img->gameObject().SetActive(found[k] != 0);
    }
    GameObject* play = PlayButton.get();
    if (!play) return;
    if (hammer) {
        // Play shrinks away while a hammer is ready. Its scale is put back to one after it is
        // hidden, so the object is not left at zero size. Returning here also means that the Claim
        // label waits until the hammer is used.
        if (play->activeSelf()) {
            engine::Ref<GameObject> ref(play);
            engine::Tweens::Scale(play->transform(), 0.0f, 0.5f)
                .SetEase(engine::Ease::InBack)
                .SetLink(*play)
                .OnComplete([ref] {
                    if (GameObject* g = ref.get()) {
                        g->SetActive(false);
                        g->transform().localScale = engine::Vector3::one();
                    }
                });
        } else {
            play->SetActive(false);
        }
        return;
    }
    // The pop-in runs just when the button was hidden; a refresh with Play already on screen
    // changes its label without replaying the effect.
    if (!play->activeSelf()) {
        play->SetActive(true);
        play->transform().localScale = engine::Vector3{};
        engine::Tweens::Scale(play->transform(), 1.0f, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetLink(*play);
    }
    if (chestWaiting) {
        if (engine::Text* t = Text_Play.get()) t->text = "Claim";
        Parts::Play(_giftAnim.get(), "libaonotag_XH", true);
    } else {
        if (engine::Text* t = Text_Play.get()) t->text = "Play";
        if (foundCount == kItems) Parts::Play(_giftAnim.get(), "libaonotag_XH2", true);
    }
}

// ---- buttons --------------------------------------------------------------------------------

void ActivityLuckyEggs::PlayButtonClick() {
    // A quick second press is dropped before it makes a sound. What the button does depends on the
    // chest: it claims a waiting one and otherwise leaves the pop-up.
    if (Common_Expand::isTimeLock("PlayButtonClick", 1)) return;
    Parts::ButtonSound();
    if (isEnd) return;
    if (M_GameData::IsLuckyEggsGiftReady())
        OpenGiftChest();
    else
        TryClosePopup();
}

void ActivityLuckyEggs::CloseButtonClick() {
    Parts::ButtonSound();
    if (!isEnd) TryClosePopup();
}

// Closing throws away an unused hammer, so the player is asked first when one is ready. If the
// question's template cannot be found, the pop-up closes unasked rather than refusing to close.
void ActivityLuckyEggs::TryClosePopup() {
    if (!M_GameData::IsLuckyEggReady()) {
        ClosePopupBase();
        return;
    }
    if (tip_) return; // asked already
    const engine::Template* t = quitTips ? quitTips : engine::Resources::FindTemplate(kQuitTips);
    if (!t) {
        ClosePopupBase();
        return;
    }
    GameObject& go = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    tip_ = &go;
    if (auto* tip = go.GetComponentInChildren<ActivityTips>(true)) {
        engine::Ref<ActivityLuckyEggs> self(this);
        // The answer goes straight to ClosePopupBase; through TryClosePopup the hammer would still
        // be ready and the close would not go ahead.
        tip->callBack = [self] {
            if (ActivityLuckyEggs* p = self.get()) p->ClosePopupBase();
        };
    }
}

void ActivityLuckyEggs::ShowPirzeUI() {
    // The tip sits 70 units above the chest marker, or above the pop-up's own position when there
    // is no marker. It lists reward step 10, the pack the chest pays.
    engine::Vector3 at = m_PrizeTrans ? m_PrizeTrans->position() : transform().position();
    at.y += 70;
    GameHooks::Ui().ShowRewardTips(Activity_Config::Inst().GetRewards(ActivityName::LuckyEggs, 10),
                                   at);
}

void ActivityLuckyEggs::AddCount() {
    // Tested here as well as when the button is shown, so the free hammer depends on test mode
    // even if the button becomes visible some other way.
    if (!M_Functions::IsTestMod()) return;
    M_GameData::IsLuckyEggReady(true);
    refreshUIState(true);
}

// ---- templates ------------------------------------------------------------------------------

namespace {

void RegisterQuitTips() {
    if (engine::Resources::FindTemplate(kQuitTips)) return;
    engine::Resources::RegisterTemplate(kQuitTips, [](GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 260);
        WidgetKit::MakePanel(root.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.5f});
        GameObject& panel = WidgetKit::MakePanel(root.transform(), "Panel", {0, 0}, {760, 480},
                                                 engine::Color{1, 0.95f, 0.85f, 1});
        auto& tip = root.AddComponent<ActivityTips>();
        // The answer shrinks the panel away, then the tip is gone.
        auto& out = panel.AddComponent<CommonCode::TweenScale>();
        out._trans = &panel.transform();
        out._from = engine::Vector3::one();
        out._to = engine::Vector3{};
        out._isRelative = false;
        out._duration = 0.25f;
        engine::Ref<ActivityTips> ref(&tip);
        out._onEnd.AddListener([ref] {
            if (ActivityTips* t = ref.get()) t->ui_destroy();
        });
        // Off at first, or the panel would shrink as soon as the tip appeared; it is handed to the
        // tip's _out list to be run on leaving.
        out.SetEnabled(false);
        tip._out.emplace_back(&out);
        WidgetKit::MakeText(panel.transform(), "Question",
                            "Your hammer is still ready. Leave it unused?", {0, 90}, {680, 200}, 40,
                            engine::Color{0.3f, 0.2f, 0.15f, 1});
        Parts::Bind(panel.transform(), "Yes", "Yes", {-160, -140}, {240, 110},
                    engine::Color{0.85f, 0.3f, 0.3f, 1}, tip, &ActivityTips::ui_btnYes);
        Parts::Bind(panel.transform(), "No", "No", {160, -140}, {240, 110},
                    engine::Color{0.3f, 0.75f, 0.35f, 1}, tip, &ActivityTips::ui_btnNo);
    });
}

} // namespace

void ActivityPopups::RegisterLuckyEggs() {
    // Registered first because the pop-up's template looks the tip up by name when it is built.
    RegisterQuitTips();
    if (engine::Resources::FindTemplate(kLuckyEggs)) return;
    engine::Resources::RegisterTemplate(kLuckyEggs, [](GameObject& root) {
        auto& p = root.AddComponent<ActivityLuckyEggs>();
        GameObject& panel =
            Parts::MakeShell(root, p, {940, 1320}, engine::Color{0.75f, 0.88f, 0.98f, 1});
        engine::Transform& t = panel.transform();
        p.TitleText = &WidgetKit::MakeText(t, "Title", "", {0, 590}, {820, 100}, 60);
        p.Text_timer = &WidgetKit::MakeText(t, "Timer", "", {0, 510}, {600, 60}, 40);
        p.quitTips = engine::Resources::FindTemplate(kQuitTips);

        // The six items in a row under the chest.
        p._giftAnim = &Parts::MakeSkeleton(t, "Chest", Parts::kGiftBoxSkeleton, {0, 390},
                                           {200, 170}, engine::Color{0.95f, 0.7f, 0.2f, 1});
        p.m_PrizeTrans = &WidgetKit::MakeNode(t, "PrizePos", {0, 390}, {10, 10}).transform();
        Parts::Bind(t, "Prize", "?", {150, 420}, {80, 80}, engine::Color{0.95f, 0.85f, 0.3f, 1}, p,
                    &ActivityLuckyEggs::ShowPirzeUI);
        // The slot stays visible as an empty place and the item over it is hidden until found.
        // Positions run from -325 to 325 in steps of 130. The order of targets is the item number
        // that ShowItem and refreshUIState index by.
        for (int k = 0; k < ActivityLuckyEggs::kItems; ++k) {
            WidgetKit::MakeImage(t, "ItemSlot" + std::to_string(k),
                                 {-325.0f + 130.0f * static_cast<float>(k), 240}, {100, 100},
                                 engine::Color{0.5f, 0.6f, 0.7f, 0.5f});
            engine::Image& item = WidgetKit::MakeImage(
                t, "Item" + std::to_string(k), {-325.0f + 130.0f * static_cast<float>(k), 240},
                {90, 90}, engine::Color{1, 1, 1, 1});
            item.sprite = engine::Sprite::Create("LuckyItem " + std::to_string(k), {90, 90});
            item.gameObject().SetActive(false);
            p.targets.emplace_back(&item);
        }

        // Four rows of four eggs; each egg sits in a holder (its parent) of its own.
        p.spr_eggs = {engine::Sprite::Create("Egg", {140, 170}),
                      engine::Sprite::Create("BirdEgg", {140, 170})};
        // Both sprite lists are indexed by the saved colour, 0 or 1, so their order must match;
        // OpenEgg picks the skin of the animated egg from the same number.
        p.spr_breakedeggs = {engine::Sprite::Create("Egg Broken", {140, 170}),
                             engine::Sprite::Create("Egg Pink Broken", {140, 170})};
        const engine::AnimationClipSet wobbles({engine::AnimationClip::Create("EggLoop0", 0.6f),
                                                engine::AnimationClip::Create("EggLoop1", 0.6f)});
        for (int i = 0; i < ActivityLuckyEggs::kEggs; ++i) {
            // The column is the remainder and the row the quotient: egg 6 is in column 2 of row 1,
            // at x 100 and y -70. The same index goes to OpenEgg and names the egg in the saved
            // states.
            const float x = -300.0f + 200.0f * static_cast<float>(i % 4);
            const float y = 100.0f - 170.0f * static_cast<float>(i / 4);
            GameObject& holder =
                WidgetKit::MakeNode(t, "EggPos" + std::to_string(i), {x, y}, {150, 180});
            engine::Ref<ActivityLuckyEggs> ref(&p);
            engine::Button& button = Parts::MakeButton(
                holder.transform(), "Egg", "", {0, 0}, {140, 170},
                i % 2 ? engine::Color{1, 0.7f, 0.8f, 1} : engine::Color{1, 0.9f, 0.5f, 1},
                [ref, i] {
                    if (ActivityLuckyEggs* q = ref.get()) q->OpenEgg(i);
                });
            auto* img = button.gameObject().GetComponent<engine::Image>();
            // The eggs list holds images whose sprites are swapped, so one is added if the button
            // came without it.
            if (!img) img = &button.gameObject().AddComponent<engine::Image>();
            button.gameObject().AddComponent<engine::Animation>().AddClips(wobbles);
            button.gameObject().AddComponent<LuckyEgg>();
            p.eggs.emplace_back(img);
        }
        p.eggAnim = &Parts::MakeSkeleton(t, "EggAnim", Parts::kEggSkeleton, {0, 0}, {160, 190},
                                         engine::Color{1, 0.9f, 0.6f, 1});
        p.eggAnim->gameObject().SetActive(false);
        p.hammerOrigPos = {330, -560};
        // Added to the egg's position at the end of the flight, so the hammer stops up and to the
        // right of the egg instead of covering it.
        p.hammerOffsetPos = {60, 60};
        p.hammerAnim = &Parts::MakeSkeleton(t, "Hammer", Parts::kHammerSkeleton, p.hammerOrigPos,
                                            {160, 160}, engine::Color{0.6f, 0.45f, 0.3f, 1});
        p.hammerAnim->gameObject().SetActive(false);

        engine::Button& play = Parts::Bind(t, "Play", "Play", {0, -580}, {380, 120},
                                           engine::Color{0.3f, 0.75f, 0.35f, 1}, p,
                                           &ActivityLuckyEggs::PlayButtonClick);
        p.PlayButton = &play.gameObject();
        // The label is found inside the button because refreshUIState changes it between Play and
        // Claim.
        p.Text_Play = play.gameObject().GetComponentInChildren<engine::Text>(true);
        Parts::Bind(t, "Close", "X", {410, 610}, {90, 90}, engine::Color{0.85f, 0.3f, 0.3f, 1}, p,
                    &ActivityLuckyEggs::CloseButtonClick);
        p.textAddCount =
            &Parts::Bind(t, "AddCount", "+1", {-330, -580}, {140, 90},
                         engine::Color{0.5f, 0.5f, 0.9f, 1}, p, &ActivityLuckyEggs::AddCount)
                 .gameObject();
    });
}
