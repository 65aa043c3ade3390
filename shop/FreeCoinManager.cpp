/*
 * Pays gold for watched videos and opens a chest of unlimited lives once the saved count reaches
 * m_AdsMaxCount. The saved state decides what is shown: UpdateUIInfo reads it again at the start,
 * after a paid video and whenever TimerCount finds the wait at zero. A tap runs from
 * AdsButtonClick through the platform's video to VideoEnd, which saves the gold, the wait and the
 * count before it redraws. The chest goes through RewardButtonClick, which checks the same saved
 * values. Once isEnd_ is set by closing, the buttons do nothing more.
 */
#include "shop/FreeCoinManager.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "ui/RewardClaimPopup.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Only shows a prize and grants nothing. Both callers save the prize first, so it is kept even
// when no claim pop-up can be created.
void ShowClaim(RewardClaimItemType type, int number) {
    RewardClaimItemData line;
    line.type = type;
    line.number = number;
    if (RewardClaimPopup* claim = RewardClaimPopup::Create())
        claim->Init({line}, nullptr, 0.5f, false);
}

} // namespace

void FreeCoinManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 250);
        auto& f = root.AddComponent<FreeCoinManager>();
        // The button handlers hold this reference and test it at the tap, so a tap that outlives
        // the component does nothing.
        engine::Ref<FreeCoinManager> ref(&f);
        const engine::Color dark{0.3f, 0.18f, 0.1f, 1};
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& panel = WidgetKit::MakePanel(
            outer.transform(), "Scaler", {0, 100}, {960, 900}, engine::Color{0.96f, 0.9f, 0.8f, 1});
        f.m_Scaler = &panel;
        WidgetKit::MakeText(panel.transform(), "Title", "Free coins", {0, 360}, {900, 110}, 64,
                            dark);
        WidgetKit::MakeText(panel.transform(), "Gold", "+20", {0, 200}, {400, 100}, 56, dark);
        // The width has to equal kBarWidth, because UpdateUIInfo scales the bar to that constant.
        // The bar's x follows from it too: -60 - 824 / 2 = -472.
        WidgetKit::MakePanel(panel.transform(), "ProgressBg", {-60, 40}, {824, 60},
                             engine::Color{0.5f, 0.4f, 0.3f, 1});
        // The bar grows from the left end of its background.
        engine::GameObject& bar =
            WidgetKit::MakePanel(panel.transform(), "ProgressBar", {-472, 40}, {0, 60},
                                 engine::Color{0.3f, 0.75f, 0.3f, 1});
        f.m_ProgressBar = static_cast<engine::RectTransform*>(&bar.transform());
        // With the pivot on the left edge a wider sizeDelta extends the bar to the right only; a
        // centred pivot would make it grow both ways.
        f.m_ProgressBar->pivot = {0, 0.5f};
        f.m_ProgressText =
            &WidgetKit::MakeText(panel.transform(), "ProgressText", "", {-60, 40}, {300, 60}, 40);
        engine::Button& chest =
            WidgetKit::MakeButton(panel.transform(), "RewardImg", "30m", {400, 40}, {130, 130},
                                  engine::Color{0.9f, 0.6f, 0.2f, 1}, [ref] {
                                      if (FreeCoinManager* c = ref.get()) c->RewardButtonClick();
                                  });
        // UpdateUIInfo swings this image's transform; the glow is its child and so moves along
        // with it.
        f.m_RewardImg = chest.gameObject().GetComponent<engine::Image>();
        // The glow lies over the chest but leaves its taps to it.
        engine::GameObject& glow =
            WidgetKit::MakeImage(chest.transform(), "Effect", {0, 0}, {170, 170},
                                 engine::Color{1, 0.95f, 0.5f, 0.4f})
                .gameObject();
        glow.SetActive(false);
        f.m_ParticalEffect = &glow;
        f.m_AdsButton = &WidgetKit::MakeButton(panel.transform(), "AdsButton", "Watch", {0, -200},
                                               {420, 150}, engine::Color{0.3f, 0.5f, 0.9f, 1},
                                               [ref] {
                                                   if (FreeCoinManager* c = ref.get())
                                                       c->AdsButtonClick();
                                               })
                             .gameObject();
        // A plain panel in the same place and size as the watch button. UpdateUIInfo switches
        // exactly one of the two on, and this one has no tap handler.
        engine::GameObject& cd =
            WidgetKit::MakePanel(panel.transform(), "CdButton", {0, -200}, {420, 150},
                                 engine::Color{0.6f, 0.6f, 0.6f, 1});
        f.m_CdButton = &cd;
        f.m_CdTimer = &WidgetKit::MakeText(cd.transform(), "CdTimer", "", {0, 0}, {400, 140}, 48);
        WidgetKit::MakeButton(panel.transform(), "CloseButton", "X", {430, 400}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (FreeCoinManager* c = ref.get()) c->CloseButtonClick();
                              });
    });
}

FreeCoinManager* FreeCoinManager::Open() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<FreeCoinManager>();
}

void FreeCoinManager::Start() {
    Init();
}

void FreeCoinManager::Init() {
    Sound(M_Functions::M_AudioName::PopShow);
    UpdateUIInfo();
    // The handle is kept so that CloseButtonClick can stop the countdown.
    timer_ = StartCoroutine(TimerCount());
}

// Safe to repeat: it sets everything from the saved state and starts the chest's animation only if
// it is not already running. TimerCount relies on this, calling it once a second while the wait
// stands at zero.
void FreeCoinManager::UpdateUIInfo() {
    const bool ready = M_GameData::IsGoldAdsReady();
    if (engine::GameObject* a = m_AdsButton.get()) a->SetActive(ready);
    if (engine::GameObject* c = m_CdButton.get()) c->SetActive(!ready);
    const int count = M_GameData::GetGoldAdsCount();
    if (engine::Text* t = m_ProgressText.get())
        t->text = std::to_string(count) + "/" + std::to_string(m_AdsMaxCount);
    // The cast comes before the division, otherwise whole numbers would give 0 for every count
    // below five. Three videos give 3 / 5 * 824 = 494.4 units.
    if (engine::RectTransform* bar = m_ProgressBar.get())
        bar->sizeDelta = {static_cast<float>(count) / m_AdsMaxCount * kBarWidth, bar->sizeDelta.y};
    // The glow and the swing below are for a chest that is earned but not yet taken, the same
    // condition RewardButtonClick tests.
    if (count < m_AdsMaxCount || M_GameData::HasGoldAdsPrizeGot()) return;
    if (engine::GameObject* glow = m_ParticalEffect.get()) glow->SetActive(true);
    engine::Image* img = m_RewardImg.get();
    // Without the IsActive test each repeated call would put another pair of endless tweens on the
    // same transform.
    if (!img || m_kRewardImgTweener1.IsActive()) return;
    engine::Transform& t = img->transform();
    m_kRewardImgTweener1 = engine::Tweens::Scale(t, 1.2f, 1.0f)
                               .SetEase(engine::Ease::InOutBounce)
                               .SetLoops(-1, engine::LoopType::Yoyo)
                               .SetLink(*this);
    // The start angle is set before the rotation tween is made, so the yoyo swings between -10 and
    // 10 degrees and not from upright.
    t.localEulerAngles = engine::Vector3{0, 0, -10};
    m_kRewardImgTweener2 = engine::Tweens::LocalRotate(t, engine::Vector3{0, 0, 10}, 1.0f)
                               .SetEase(engine::Ease::InOutBounce)
                               .SetLoops(-1, engine::LoopType::Yoyo)
                               .SetLink(*this);
}

engine::Routine FreeCoinManager::TimerCount() {
    while (!isEnd_) {
        const int left = M_GameData::GoldAdsTimeCountDownInSeconds();
        if (engine::Text* t = m_CdTimer.get()) t->text = M_Functions::GetTimerInHMS(left);
        // At zero the saved state is read again, so the waiting panel can give way to the watch
        // button while the pop-up stays open.
        if (left == 0) UpdateUIInfo();
        co_await engine::WaitForSeconds{1.0f};
    }
}

void FreeCoinManager::AdsButtonClick() {
    if (isEnd_ || !M_GameData::IsGoldAdsReady()) return;
    // UpdateUIInfo picks the button by readiness alone, so the limit is tested here: at 5 of 5 the
    // tap ends before a video is asked for.
    if (M_GameData::GetGoldAdsCount() >= m_AdsMaxCount) return;
    if (!Aux_PlatformAndroid::hasAdVideo(true)) {
        Aux_PlatformAndroid::ShowNoAdsTip(false); // the no-video notice
        return;
    }
    // Set before the request, so that VideoEnd finds it even if the callback comes during the
    // call.
    videoPending_ = true;
    engine::Ref<FreeCoinManager> self(this);
    Aux_PlatformAndroid::showAdVideo("Ads:Video:GoldAds:Show", {},
                                     [self] {
                                         if (FreeCoinManager* f = self.get()) f->VideoEnd();
                                     },
                                     {});
}

void FreeCoinManager::VideoEnd() {
    // Granted when the video ends, all at once: a scene change during the claim pop-up's show
    // cannot lose it, and no second video fits in before the count and the wait are saved.
    if (!videoPending_) return;
    // Cleared before anything is paid, so a second end callback for the same video grants nothing.
    videoPending_ = false;
    // The map is asked first. Only when it returns false is the gold added and reported here,
    // which keeps one video from being paid by both ways.
    if (!GameHooks::Map().AddGoldFly(kGoldPerVideo, ResourceItemType::GoldAds, 10)) {
        M_GameData::AddPlayerGold(kGoldPerVideo, ResourceItemType::GoldAds);
        Aux_PlatformAndroid::umengBonus_Gold(10, kGoldPerVideo, "default");
    }
    // With an argument this call sets the flag that the same name reads without one. It must come
    // before UpdateUIInfo, which would otherwise still show the watch button.
    M_GameData::IsGoldAdsReady(false);
    // The count stops at the maximum: 4 becomes 5, and 5 stays 5.
    if (M_GameData::GetGoldAdsCount() < m_AdsMaxCount)
        M_GameData::SetGoldAdsCount(M_GameData::GetGoldAdsCount() + 1);
    UpdateUIInfo();
    // Sent after the saving, so listeners that read the state see the new count and wait.
    ShopSignals::goldAdsChanged().Invoke();
    ShowClaim(RewardClaimItemType::Gold, kGoldPerVideo);
}

void FreeCoinManager::RewardButtonClick() {
    if (isEnd_ || M_GameData::GetGoldAdsCount() < m_AdsMaxCount || M_GameData::HasGoldAdsPrizeGot())
        return;
    // Marked before the rest, so a second tap fails the test above and the lives are given once.
    M_GameData::SetGoldAdsPrizeGot(1);
    m_kRewardImgTweener1.Kill();
    m_kRewardImgTweener2.Kill();
    if (engine::Image* img = m_RewardImg.get())
        img->transform().localEulerAngles = engine::Vector3{0, 0, -10};
    // The lives come with the mark that the chest was taken, so neither goes without the other.
    M_GameData::SetUnlimitedLivesTimeStamp(30 * 60, ResourceItemType::GoldAds);
    GameHooks::Map().CheckHeadTime();
    // The claim line counts minutes, 30, while the time stamp above was given the same span in
    // seconds: 30 * 60 = 1800.
    ShowClaim(RewardClaimItemType::FreeHeart, 30);
}

void FreeCoinManager::CloseButtonClick() {
    if (isEnd_) return;
    // Set first: while the panel moves out, further taps on the close, watch and chest buttons
    // return at once.
    isEnd_ = true;
    StopCoroutine(timer_);
    // Without a panel there is nothing to animate, so the pop-up is destroyed directly and does
    // not stay on the screen.
    if (engine::GameObject* s = m_Scaler.get())
        UIMovement::GetInstance().UI_MoveOut(s, true, 0.9f);
    else
        engine::Destroy(&gameObject());
    Sound(M_Functions::M_AudioName::UI_PushButton);
}
