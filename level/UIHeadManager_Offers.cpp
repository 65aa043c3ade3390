// The top bar's extra-move offers: the five-moves warning, the video button that gives three
// moves once a level, and the holiday gift's one-move label.
#include <string>

#include "board/M_GamePlay.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Ease.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/EffectLook.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Callers cast the result's transform() straight to RectTransform with no check, so the component
// has to be added before the object is handed back.
GameObject& Part(engine::Transform& parent, const char* name) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>();
    return go;
}

// Without a LevelSounds instance the call does nothing, so the offers also run silently.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Accepts null, so the result of SpawnItem can be passed straight in. The reference is looked up
// again when the delay ends, and an effect that is gone by then is skipped.
void DespawnLater(engine::Transform* fx, float delay) {
    if (!fx) return;
    engine::Ref<engine::Transform> ref(fx);
    engine::Tweens::DelayedCall(delay, [ref] {
        if (engine::Transform* f = ref.get()) PoolMaster::GetInstance().DespawnItem(f);
    });
}

} // namespace

// Builds three parts and leaves each one inactive: the warning, the video button and the gift are
// switched on later by their own methods, which reach them through the references stored here.
void UIHeadManager::BuildOffers(engine::Transform& bar) {
    // The joker pops up below the moves counter; it takes no touches from the board.
    GameObject& joker = Part(bar, "Joker");
    static_cast<engine::RectTransform&>(joker.transform()).sizeDelta = {180, 180};
    joker.transform().localPosition = Vector3{-400, -260, 0};
    auto& jokerAnim = joker.AddComponent<engine::SkeletonGraphic>();
    jokerAnim.raycastTarget = false;
    // FiveMovesWarning looks the animation up by this exact name. If the two names differ, the
    // joker is hidden at once and the video button comes in without the wait.
    jokerAnim.skeletonData = engine::SkeletonData::Make("Joker", {{"5moves", 1.5f, {}}});
    jokerAnim.Initialize(true);
    joker.SetActive(false);
    _jokerAni = &joker;
    // The video button waits out of sight left of the bar, turned, and slides in to the
    // screen's left edge.
    GameObject& ads = Part(bar, "AdsButton");
    auto& adsRect = static_cast<engine::RectTransform&>(ads.transform());
    // With both anchors and the pivot on the left edge, the anchored x is the distance from the
    // bar's left edge to the button's left edge. At -300, turned by 90 degrees about that pivot,
    // the 150-wide button covers about -375 to -225. ShowAdsButton brings it upright to -7, where
    // it covers -7 to 143.
    adsRect.anchorMin = adsRect.anchorMax = engine::Vector2{0, 0.5f};
    adsRect.pivot = engine::Vector2{0, 0.5f};
    adsRect.sizeDelta = {150, 150};
    adsRect.SetAnchoredPosition({-300, -135});
    adsRect.localEulerAngles = Vector3{0, 0, 90};
    ads.AddComponent<engine::Image>().color = engine::Color{0.3f, 0.5f, 0.9f, 1};
    ads.AddComponent<engine::Button>();
    // The button's pivot is its left edge: its caption and burst sit on its centre.
    GameObject& caption = Part(ads.transform(), "Text");
    auto& captionRect = static_cast<engine::RectTransform&>(caption.transform());
    captionRect.sizeDelta = {150, 150};
    captionRect.SetAnchoredPosition({0, 0});
    auto& captionText = caption.AddComponent<engine::Text>();
    captionText.text = "+3";
    captionText.fontSize = 60;
    captionText.alignment = engine::TextAnchor::MiddleCenter;
    captionText.raycastTarget = false;
    ads.SetActive(false);
    adsButton = &ads;
    GameObject& bomb = Part(ads.transform(), "EffectAdsBomb");
    static_cast<engine::RectTransform&>(bomb.transform()).SetAnchoredPosition({0, 0});
    EffectLook::Sparks(bomb.AddComponent<engine::ParticleSystem>(), engine::Color{1, 0.9f, 0.4f, 1},
                       36, 90);
    bomb.SetActive(false);
    effectAdsBomb = &bomb;
    GameObject& gift = Part(bar, "AddOneMove");
    GameObject& picture = Part(gift.transform(), "Image");
    picture.AddComponent<engine::Image>();
    // UpdateGift waits for this clip to stop before it opens the gift, so the clip's length sets
    // how long the closed gift is seen.
    picture.AddComponent<engine::Animation>().AddClip(engine::AnimationClip::Create("Gift", 1.0f),
                                                      "Gift");
    GameObject& label = Part(gift.transform(), "Text");
    label.AddComponent<engine::Text>().text = "+1";
    label.AddComponent<engine::Image>();
    // The label starts hidden while its sibling picture stays active inside the inactive gift.
    // UpdateGift reads that active picture as a gift not yet opened.
    label.SetActive(false);
    gift.SetActive(false);
    addOneMove = &gift;
    addOneMoveImage = &picture;
    addOneMoveText = &label;
}

void UIHeadManager::BindAdsButton() {
    GameObject* ads = adsButton.get();
    auto* button = ads ? ads->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    engine::Ref<UIHeadManager> self(this);
    // ShowAdsButton binds at each slide-in, so old listeners go first. Otherwise a second slide-in
    // would make one tap call AdsButtonClick twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self] {
        if (UIHeadManager* h = self.get()) h->AdsButtonClick();
    });
}

// ---- the five-moves warning ------------------------------------------------------------------

void UIHeadManager::FiveMovesWarning() {
    Sound("Hint_5");
    isFiveJokerAniShow = true;
    ++fiveMovesWarnings;
    if (engine::Text* t = m_stepText.get()) t->color = StepColor;
    GameObject* joker = _jokerAni.get();
    // The joker may carry either kind of skeleton component. Both are driven through the common
    // SkeletonPlayer, with the UI one preferred.
    engine::SkeletonPlayer* sk = nullptr;
    if (joker) {
        if (auto* g = joker->GetComponent<engine::SkeletonGraphic>())
            sk = g;
        else if (auto* a = joker->GetComponent<engine::SkeletonAnimation>())
            sk = a;
    }
    if (joker) joker->SetActive(true);
    // A missing joker, skeleton or animation must not cost the player the offer, so the joker is
    // hidden and the button is brought in directly.
    if (!sk || !sk->valid() || !sk->skeletonData->FindAnimation("5moves")) {
        if (joker) joker->SetActive(false);
        CheckAddStepAdsShow(); // nothing to wait for
        return;
    }
    engine::Ref<UIHeadManager> self(this);
    // Played without looping, so Complete marks the single end of the warning. The listener sits
    // on this track entry and so belongs to this play only.
    engine::TrackEntry& e = sk->state().SetAnimation(0, "5moves", false);
    e.Complete.AddListener([self](engine::TrackEntry&) {
        UIHeadManager* h = self.get();
        if (!h) return;
        if (GameObject* j = h->_jokerAni.get()) j->SetActive(false);
        h->CheckAddStepAdsShow();
    });
}

// ---- the video button ------------------------------------------------------------------------

void UIHeadManager::CheckAddStepAdsShow() {
    if (hasAddStepAdsAwarded) return;
    // ShowAdsButton returns at once while adsIsShow is set. To repeat the slide-in, the old
    // routine and the button's tweens are stopped and the flag is cleared before the routine
    // starts again.
    if (adsIsShow) {
        StopCoroutine("ShowAdsButton");
        if (GameObject* ads = adsButton.get()) engine::Tweens::Kill(ads->transform());
        adsIsShow = false;
    }
    // Started under a name so that CloseAddOneMoves and a repeated check can stop it by the same
    // name.
    StartCoroutine("ShowAdsButton", ShowAdsButton());
}

// The body contains no wait: it sets the scene and ends, and the tweens carry the slide on by
// themselves. Stopping the routine therefore does not stop a slide under way; the tweens on the
// button's transform must be killed as well.
engine::Routine UIHeadManager::ShowAdsButton() {
    engine::Debug::Log("展示广告图标");
    if (adsIsShow) co_return;
    adsIsShow = true;
    GameObject* ads = adsButton.get();
    if (!ads) co_return;
    ads->SetActive(true);
    BindAdsButton();
    engine::Transform* fx =
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_ui_ruchang, ruchangPos, Vector3{});
    // Kept in a field so that the end of the turn can give the effect back to the pool.
    effectAdsRuChang = fx;
    engine::Tweens::Kill(ads->transform());
    if (ads->transform().isRect())
        engine::Tweens::AnchorPosX(static_cast<engine::RectTransform&>(ads->transform()), -7, 1.0f)
            .SetEase(engine::Ease::OutExpo);
    engine::Ref<UIHeadManager> self(this);
    // The turn from 90 degrees to 0 lasts one second, the same as the slide, so its end also marks
    // the button's arrival and is used to clear the entry effect.
    engine::Tweens::LocalRotate(ads->transform(), Vector3{0, 0, 0}, 1.0f).OnComplete([self] {
        UIHeadManager* h = self.get();
        if (!h) return;
        if (engine::Transform* f = h->effectAdsRuChang.get())
            PoolMaster::GetInstance().DespawnItem(f);
        h->effectAdsRuChang = {};
    });
    // The flag keeps a repeated slide-in from reporting the appearance again.
    if (!isAdsAppeared) {
        Aux_PlatformAndroid::GAEvent("Ads:Video:Add1Step:Appear");
        isAdsAppeared = true;
    }
}

void UIHeadManager::AdsButtonClick() {
    engine::Debug::Log("点击广告加步数");
    // Sent before the time lock, so taps that the lock drops are counted here too. The Show_ event
    // further down counts only the taps that get past it.
    ZQ_SDKAgent::Instance().FirebaseEvent(ZQ_SDKConfig::Event_Count_Ads_Video_ButtonClick,
                                          "location", "Ads:Video:Add1Step:Show");
    if (GameObject* bomb = effectAdsBomb.get()) bomb->SetActive(true);
    // One value serves twice: as the lock time for repeated taps and as the wait before the reward
    // in the first video callback.
    const float delay = Vals::Inst()._adsVideoAwardDelay;
    if (Common_Expand::isTimeLock("ads", delay)) return;
    const LevelManager* lm = m_levelManager.get();
    // The moves left become part of the event name: with 5 left it ends in Show_5, and without a
    // level manager in Show_0.
    Aux_PlatformAndroid::GAEvent("Ads:Video:Add1Step:Show_" +
                                 std::to_string(lm ? lm->StepLeft : 0));
    engine::Ref<UIHeadManager> self(this);
    // The first callback gives the reward after the delay, the second at once. Should both run,
    // hasAddStepAdsAwarded lets only the first reward through. Both hold a reference and check it,
    // since the bar may be gone when the video ends.
    Aux_PlatformAndroid::showAdVideo(
        "Ads:Video:Add1Step:Show",
        [self, delay] {
            if (UIHeadManager* h = self.get())
                Common_Expand::delayCall(
                    h,
                    [self] {
                        if (UIHeadManager* k = self.get()) k->AddStepAdsReward();
                    },
                    delay);
        },
        [self] {
            if (UIHeadManager* h = self.get()) h->AddStepAdsReward();
        },
        {});
}

// Gives the moves through three flying trails, each adding one move when it lands, so the count
// rises during the flight and not here. The flag is set before anything else, so a second call
// cannot start three more.
void UIHeadManager::AddStepAdsReward() {
    if (hasAddStepAdsAwarded) return;
    hasAddStepAdsAwarded = true;
    GameObject* ads = adsButton.get();
    engine::Button* button = ads ? ads->GetComponent<engine::Button>() : nullptr;
    // Blocks further taps during the 0.3 second fade, when the button is still on screen.
    if (button) button->interactable = false;
    // The tap already switched the burst on. Turning it off here and on again below restarts it
    // for the reward.
    if (GameObject* bomb = effectAdsBomb.get()) bomb->SetActive(false);

    // Read once, so all three trails share one target even if the bar moves during the flight.
    // Without a counter text they end at the world origin.
    const Vector3 end = m_stepText ? m_stepText->transform().position() : Vector3{};
    // The upper bound is passed as hi + 1 so that hi itself can be drawn: r(0, 49) is meant to
    // cover 0 to 49.
    const auto r = [](int lo, int hi) {
        return static_cast<float>(engine::Random::Range(lo, hi + 1));
    };
    // These values shape only the middle trail, which varies from one reward to the next; the
    // outer two follow fixed points.
    const float a = r(324, 423), b = r(571, 770), c = r(85, 184), d = r(467, 666);
    const float e = r(31, 130), f = r(714, 913), g = r(0, 49), h = r(993, 1192);
    const std::vector<Vector3> paths[3] = {
        {{-424, 671, 0}, {-185, 567, 0}, {31, 814, 0}, {-49, 1093, 0}, end},
        {{-a, b, 0}, {-c, d, 0}, {e, f, 0}, {g, h, 0}, end},
        {{-365, 565, 0}, {-50, 417, 0}, {231, 614, 0}, {151, 1093, 0}, end},
    };

    if (GameObject* bomb = effectAdsBomb.get()) {
        bomb->SetActive(true);
        if (auto* ps = bomb->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    if (ads)
        if (auto* img = ads->GetComponent<engine::Image>()) {
            engine::Ref<GameObject> ref(ads);
            engine::Tweens::Fade(*img, 0.0f, 0.3f).OnComplete([ref] {
                GameObject* go = ref.get();
                if (!go) return;
                // Restored before the button is hidden, so it is not left in the blocked state.
                if (auto* bt = go->GetComponent<engine::Button>()) bt->interactable = true;
                go->SetActive(false);
            });
        }
    // after is the wait before the flight; lo and hi bound the random flight time, all in seconds.
    struct Trail {
        float after, lo, hi;
    };
    // Wait plus flight gives landings at 0.45 to 0.55, 0.55 to 0.65 and 0.75 to 0.85 seconds. The
    // trails thus land in index order, which lets index 2 stand for the last one below. Keep that
    // order when changing the times.
    const Trail trails[3] = {{0.1f, 0.35f, 0.45f}, {0.1f, 0.45f, 0.55f}, {0.2f, 0.55f, 0.65f}};
    engine::Ref<UIHeadManager> self(this);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* trail = PoolMaster::GetInstance().SpawnItem(PoolType::fx_guanggao_tuowei,
                                                                       tuoweiStartPos, Vector3{});
        const float time = engine::Random::Range(trails[i].lo, trails[i].hi);
        // When the pool gives no trail, the move is still added at the moment the trail would have
        // landed.
        if (!trail) {
            Common_Expand::delayCall(
                this,
                [self] {
                    if (UIHeadManager* k = self.get()) k->AddOneStep();
                },
                trails[i].after + time);
            continue;
        }
        std::vector<Vector3> path(paths[i].begin(), paths[i].end());
        engine::Ref<engine::Transform> ref(trail);
        engine::Tweens::Path(*trail, path, time, engine::PathType::CatmullRom,
                             engine::PathMode::Full3D, 10)
            .SetLookAt(0.5f)
            .SetDelay(trails[i].after)
            .OnComplete([self, ref, i, end] {
                UIHeadManager* k = self.get();
                if (!k) return;
                k->AddOneStep();
                if (i == 1)
                    DespawnLater(PoolMaster::GetInstance().SpawnItem(PoolType::fx_guanggao_hit, end,
                                                                     Vector3{}),
                                 1.0f);
                // The last landing closes the reward with the sound and the longer-lasting hit
                // effect.
                if (i == 2) {
                    Sound("+3moves");
                    DespawnLater(PoolMaster::GetInstance().SpawnItem(PoolType::fx_guanggao_hit01,
                                                                     end, Vector3{}),
                                 5.0f);
                }
                // The trail rests at the counter for 0.2 seconds before it returns to the pool.
                DespawnLater(ref.get(), 0.2f);
            });
    }
}

// The text is taken from StepLeft after the addition, so with 5 moves left the three landings show
// 6, 7 and 8. Without a level manager nothing is added or shown.
void UIHeadManager::AddOneStep() {
    LevelManager* lm = m_levelManager.get();
    if (!lm) return;
    lm->AddSteps(1);
    if (engine::Text* t = m_stepText.get()) t->text = std::to_string(lm->StepLeft);
}

void UIHeadManager::CloseAddOneMoves() {
    ++closeAddOneMovesCalls;
    StopCoroutine("ShowAdsButton");
    if (GameObject* ads = adsButton.get()) {
        // Ends a slide or turn still running on the button. The reward trails are tweens on their
        // own transforms, so this leaves them flying.
        engine::Tweens::Kill(ads->transform());
        ads->SetActive(false);
    }
}

// ---- the holiday gift ------------------------------------------------------------------------

void UIHeadManager::StartGift() {
    // Both conditions are needed: the award must be the one-move kind and a chance must remain.
    // The gift then appears three seconds later.
    if (M_GameData::SantaClausAward() != SantaClausAwardType::AddOneMove ||
        M_GameData::AddOneMoveChance() <= 0)
        return;
    engine::Ref<UIHeadManager> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            UIHeadManager* h = self.get();
            if (!h) return;
            // The gift is activated before its clip is played, because an Animation does not play
            // on an inactive object.
            if (GameObject* gift = h->addOneMove.get()) gift->SetActive(true);
            if (GameObject* pic = h->addOneMoveImage.get())
                if (auto* anim = pic->GetComponent<engine::Animation>()) anim->Play("Gift");
        },
        3.0f);
}

void UIHeadManager::UpdateGift() {
    GameObject* gift = addOneMove.get();
    GameObject* pic = addOneMoveImage.get();
    // The two active flags serve as the state: gift and picture both active means shown but not
    // opened. ShowEffect hides the picture, so this test then fails and the gift opens once.
    if (!gift || !pic || !gift->activeSelf() || !pic->activeSelf()) return;
    auto* anim = pic->GetComponent<engine::Animation>();
    // With no Animation component there is nothing to wait for, and the gift opens on the first
    // check.
    if (anim && anim->isPlaying()) return;
    ShowEffect();
}

void UIHeadManager::ShowEffect() {
    GameObject* pic = addOneMoveImage.get();
    GameObject* label = addOneMoveText.get();
    if (!pic || !label) return;
    const Vector3 at = pic->transform().position();
    if (giftOpenEffect) {
        GameObject& fx = engine::Instantiate(*giftOpenEffect, at, Vector3{});
        engine::Ref<GameObject> ref(&fx);
        // This effect is instantiated, not taken from the pool, so it is destroyed after a second
        // instead of despawned.
        engine::Tweens::DelayedCall(1.0f, [ref] {
            if (GameObject* g = ref.get()) engine::Destroy(*g);
        });
    }
    pic->SetActive(false);
    label->SetActive(true);
    if (auto* text = label->GetComponent<engine::Text>())
        if (engine::Text* counter = m_stepText.get()) text->color = counter->color;
    // Without a counter the label flies to the picture's place instead, so the move still
    // completes and its end can close the gift.
    const Vector3 to = m_stepText ? m_stepText->transform().position() : at;
    if (auto* img = label->GetComponent<engine::Image>()) {
        engine::Ref<engine::Image> ref(img);
        // The fade waits 0.5 seconds and lasts 0.5, so it ends together with the one-second
        // flight.
        engine::Tweens::DelayedCall(0.5f, [ref] {
            if (engine::Image* i = ref.get()) engine::Tweens::Fade(*i, 0.0f, 0.5f);
        });
    }
    engine::Ref<UIHeadManager> self(this);
    engine::Tweens::Move(label->transform(), to, 1.0f).OnComplete([self] {
        UIHeadManager* h = self.get();
        if (!h) return;
        // The level reader gave this award's move and used its chance at the load: the
        // label only brings it to the counter, which shows the moves left.
        if (M_GameData::AddOneMoveChance() <= 0)
            M_GameData::SantaClausAward(SantaClausAwardType::Empty);
        if (engine::Text* t = h->m_stepText.get())
            if (const LevelManager* lm = h->m_levelManager.get())
                t->text = std::to_string(lm->StepLeft);
        // Hiding the parent also takes the landed label off the screen.
        if (GameObject* gift = h->addOneMove.get()) gift->SetActive(false);
    });
}
