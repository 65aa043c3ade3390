/*
 * Offers lives in three ways: a refill for gold, one life for a video, and half an hour of
 * unlimited lives from the store. Start chooses the buttons from the hearts, the video cooldown
 * and whether a video is available. Taps on the main panel go to OnButtonClick, which compares
 * objects that Start found by name, so the names in the template matter. Close and refill leave
 * through MoveOutPanel, a watched video through moveOut. CDTimeInSeconds must be set before ShowCD
 * and refreshAdsCDTime, which share it.
 */
#include "shop/GetMoreManager.h"

#include <memory>
#include <string>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "shop/ShopManager.h"
#include "foundation/tweens/TweenScale.h"
#include "ui/Aux_BtnAni.h"
#include "ui/RewardClaimPopup.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

void Sound() {
    if (LevelSounds* s = LevelSounds::Instance())
        s->PlayAudio(M_Functions::M_AudioName::UI_PushButton);
}

// Used when one of the two side-by-side buttons is hidden: the other moves from x -200 or 200 to 0
// and keeps its height. A null object or one without a rect is left alone.
void CenterX(engine::GameObject* go) {
    if (!go || !go->transform().isRect()) return;
    auto& rt = static_cast<engine::RectTransform&>(go->transform());
    rt.SetAnchoredPosition({0, rt.anchoredPosition().y});
}

} // namespace

void GetMoreManager::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 250);
        auto& p = root.AddComponent<GetMoreManager>();
        engine::Ref<GetMoreManager> ref(&p);
        const engine::Color dark{0.25f, 0.12f, 0.10f, 1};
        // Two nested objects carry the name Scaler. The paths in tap, Start and moveOut spell out
        // this nesting, so a renamed or moved panel is no longer found.
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& inner = WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 200},
                                                         {880, 800}, engine::Color{0, 0, 0, 0});
        p.m_transform = &inner;
        engine::GameObject& bg =
            WidgetKit::MakePanel(inner.transform(), "Background_Level", {0, 0}, {880, 800},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        p.Title = &WidgetKit::MakeText(bg.transform(), "Title", "", {0, 320}, {800, 100}, 64, dark);
        p.MSG = &WidgetKit::MakeText(bg.transform(), "MSG", "", {0, 150}, {800, 100}, 48, dark);
        // Makes a handler that finds its button by path at the moment of the tap and passes it on.
        // The captured path is a bare pointer, which holds because the callers give string
        // literals.
        auto tap = [ref](const char* path) {
            return [ref, path] {
                GetMoreManager* g = ref.get();
                if (!g) return;
                if (engine::Transform* t =
                        g->transform().Find(std::string("Scaler/Scaler/Background_Level/") + path))
                    g->OnButtonClick(&t->gameObject());
            };
        };
        WidgetKit::MakeButton(bg.transform(), "Button_Close", "X", {380, 340}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, tap("Button_Close"));
        engine::Button& refill =
            WidgetKit::MakeButton(bg.transform(), "RefillLives", "Refill", {-200, -120}, {360, 170},
                                  engine::Color{0.3f, 0.7f, 0.3f, 1}, tap("RefillLives"));
        // A child of the refill button, so the price disappears together with it.
        engine::GameObject& bar = WidgetKit::MakePanel(refill.transform(), "GoldBar", {0, -120},
                                                       {300, 60}, engine::Color{1, 0.85f, 0.3f, 1});
        p.Text_Count =
            &WidgetKit::MakeText(bar.transform(), "Text_Count", "", {0, 0}, {300, 60}, 40, dark);
        // Both names lead to one text. Start writes through Text_Count first, and the real refill
        // price then replaces it through Text_Golds.
        p.Text_Golds = p.Text_Count;
        p.GoldImg_Normal = &WidgetKit::MakePanel(bar.transform(), "Gold", {-120, 0}, {50, 50},
                                                 engine::Color{1, 0.8f, 0.1f, 1});
        // Lies on the same spot as the normal coin; Start swaps the two for a VIP player.
        p.GoldImg_VIP = &WidgetKit::MakePanel(bar.transform(), "GoldVIP", {-120, 0}, {50, 50},
                                              engine::Color{0.8f, 0.4f, 1, 1});
        p.GoldImg_VIP->SetActive(false);
        engine::Button& ads =
            WidgetKit::MakeButton(bg.transform(), "AdsButton", "Video", {200, -120}, {360, 170},
                                  engine::Color{0.3f, 0.5f, 0.9f, 1}, tap("AdsButton"));
        // The video button pulses once when its cooldown ends (and at each tap).
        auto& pulse = ads.gameObject().AddComponent<CommonCode::TweenScale>();
        pulse._from = engine::Vector3{1, 1, 1};
        pulse._to = engine::Vector3{1.15f, 1.15f, 1};
        pulse._duration = 0.4f;
        // The curve goes up and comes back: over 0.4 seconds the scale runs from 1 to 1.15 at 0.2
        // seconds and returns to 1.
        pulse._curve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve{
            engine::Keyframe(0, 0), engine::Keyframe(0.5f, 1), engine::Keyframe(1, 0)});
        // Kept off at first, so the pulse does not play just because the pop-up opened.
        pulse.SetEnabled(false);
        ads.gameObject().AddComponent<Aux_BtnAni>()._click = {
            engine::Ref<CommonCode::Tween>(&pulse)};
        // The video icon at the button's left, the caption in the room right of it.
        p.Ads_Img = &WidgetKit::MakePanel(ads.transform(), "AdsImg", {-115, 0}, {70, 70},
                                          engine::Color{1, 1, 1, 1});
        p.Ads_Img->GetComponent<engine::Image>()->sprite =
            engine::Sprite::Create("PackInMap_OpenVideo", {70, 70});
        // The icon covers x from -150 to -80. A caption 234 wide centred at 47 runs from -70 to
        // 164, which leaves a gap of 10 beside the icon and stays inside the button's right edge
        // at 180.
        if (engine::Transform* caption = ads.transform().Find("Text")) {
            auto& rt = static_cast<engine::RectTransform&>(*caption);
            rt.sizeDelta = engine::Vector2{234, rt.sizeDelta.y};
            rt.SetAnchoredPosition({47, 0});
        }
        engine::GameObject& cd = WidgetKit::MakePanel(ads.transform(), "CD_Ads", {0, 0}, {360, 170},
                                                      engine::Color{0, 0, 0, 0.3f});
        // Hidden until ShowCD finds a cooldown to display.
        cd.SetActive(false);
        p.CD_Ads = &cd;
        engine::GameObject& mask = WidgetKit::MakePanel(cd.transform(), "CD_Mask", {0, 0},
                                                        {160, 160}, engine::Color{0, 0, 0, 0.5f});
        p.CD_Mask = mask.GetComponent<engine::Image>();
        p.CDTimer = &WidgetKit::MakeText(cd.transform(), "CDTimer", "", {0, -60}, {300, 60}, 40);
        // The store panel stands on the screen's bottom edge, below the pop-up.
        engine::GameObject& ipa = WidgetKit::MakePanel(
            root.transform(), "IPA", {0, -2000}, {880, 300}, engine::Color{1, 0.95f, 0.7f, 1});
        auto& ipaRect = static_cast<engine::RectTransform&>(ipa.transform());
        // Anchor and pivot both sit at the bottom centre, so the y position is the distance of the
        // panel's lower edge from the screen's lower edge. The position is set again after this,
        // since it is now measured from a different anchor: -2000 is far off the screen, and Start
        // brings it to 30.
        ipaRect.anchorMin = ipaRect.anchorMax = engine::Vector2{0.5f, 0};
        ipaRect.pivot = engine::Vector2{0.5f, 0};
        ipaRect.SetAnchoredPosition({0, -2000});
        ipa.SetActive(false);
        p.m_IPAObj = &ipa;
        p.IPARectTrans = static_cast<engine::RectTransform*>(&ipa.transform());
        WidgetKit::MakeText(ipa.transform(), "Text", "30 min unlimited lives", {-150, 40},
                            {500, 80}, 40, dark);
        p.priceText =
            &WidgetKit::MakeText(ipa.transform(), "Price", "", {-150, -50}, {400, 80}, 44, dark);
        WidgetKit::MakeButton(ipa.transform(), "Buy", "Buy", {250, 0}, {260, 120},
                              engine::Color{0.9f, 0.6f, 0.2f, 1}, [ref] {
                                  if (GetMoreManager* g = ref.get()) g->OnHeartIPABuy();
                              });
        p._intoCur = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        // Open registers the shop's template before this one for the sake of this lookup. If it is
        // empty, OnButtonClick can only log an error when the gold is short.
        p.Shop = engine::Resources::FindTemplate(ShopManager::kTemplate);
    });
}

GetMoreManager* GetMoreManager::Open() {
    // Has to come before this pop-up's own template is built, because the builder looks the shop
    // template up and stores it.
    if (!engine::Resources::FindTemplate(ShopManager::kTemplate)) ShopManager::RegisterTemplate();
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{})
        .GetComponent<GetMoreManager>();
}

// Charges 40 gold for each missing life, with a fifth off for VIP players. With a limit of 5 and 2
// hearts left that is 3 * 40 = 120, or 96 for VIP.
int GetMoreManager::RefillPrice() {
    const int price = (M_GameData::GetHeartUpperLimitCount() - M_GameData::getHeart()) * 40;
    return M_GameData::IsVIPPlayer() ? static_cast<int>(price * 0.8f) : price;
}

void GetMoreManager::Start() {
    engine::Transform* bg = transform().Find("Scaler/Scaler/Background_Level");
    // These three objects are what OnButtonClick compares against; a button not found here is
    // never recognised there.
    if (bg) {
        if (engine::Transform* t = bg->Find("Button_Close")) Button_Close = &t->gameObject();
        if (engine::Transform* t = bg->Find("RefillLives")) Button_RefillLives = &t->gameObject();
        if (engine::Transform* t = bg->Find("AdsButton")) Button_Ads = &t->gameObject();
    }
    if (M_GameData::IsVIPPlayer()) {
        if (GoldImg_Normal) GoldImg_Normal->SetActive(false);
        if (GoldImg_VIP) GoldImg_VIP->SetActive(true);
        // Only a first value. When a refill can be bought, RefillPrice below computes the price
        // anew with its own discount, so the fifth is not taken off twice.
        GoldNeeds = static_cast<int>(GoldNeeds * 0.8f);
    }
    if (engine::Text* t = Text_Count.get()) t->text = std::to_string(GoldNeeds);
    // The argument true includes inactive children; the store panel is still switched off here and
    // its texts need the font too.
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        Common_Expand::SetFont(t);
    if (engine::Text* t = Title.get())
        t->text = LanguageManager::GetGameText(LanguageText::GetMore);
    if (!Aux_PlatformAndroid::Is4Ios)
        if (engine::Text* t = priceText.get()) {
            t->text = LanguageManager::GetGameText(LanguageText::DynamicPrice_offline);
            t->text = M_GameData::GetConsumePriceByID(kHeartProduct);
        }
    // The scene name is compared exactly as spelled here. In other scenes the top bar is not asked
    // for.
    if (engine::SceneManager::GetActiveScene().name == "MapSence")
        ShopSignals::topBarWanted().Invoke(m_headInMap);
    const int hearts = M_GameData::getHeart();
    const int cap = M_GameData::GetHeartUpperLimitCount();
    // For whole numbers this is the same as hearts >= cap. Unlimited lives hide the refill as
    // well, even when hearts are missing.
    if (hearts > cap - 1 || M_GameData::IsLifeUnlimited()) {
        if (Button_RefillLives) Button_RefillLives->SetActive(false);
        if (engine::Text* t = MSG.get())
            t->text = LanguageManager::GetGameText(LanguageText::LifeFull);
    } else {
        if (Button_RefillLives) Button_RefillLives->SetActive(true);
        CurrentHeart = hearts;
        // Stored once and used for both the label and the payment, so the player pays the price
        // that was shown.
        GoldNeeds = RefillPrice();
        if (engine::Text* t = Text_Golds.get()) t->text = std::to_string(GoldNeeds);
        if (engine::Text* t = MSG.get())
            t->text = LanguageManager::GetGameText(LanguageText::RefillLives);
    }
    // Depends on the heart count alone, so the store offer also slides in when the refill button
    // is hidden for unlimited lives.
    if (hearts <= 2) {
        Aux_PlatformAndroid::showAdBanner(false, false);
        engine::Ref<GetMoreManager> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                // By the time the 0.6 seconds are over the pop-up may be gone, so it and its store
                // panel are looked up again.
                GetMoreManager* g = self.get();
                if (!g || !g->m_IPAObj || !g->IPARectTrans) return;
                g->m_IPAObj->SetActive(true);
                engine::Tweens::AnchorPosY(*g->IPARectTrans, 30, 0.5f)
                    .SetEase(g->_intoCur)
                    .SetLink(*g);
            },
            0.6f);
    }
    CDTimeInSeconds = M_GameData::GetRewardAdsCDTime(AdsCDType::Ads_AddHeart);
    // Read only after the branch above has switched the refill button on or off, since the video
    // button is centred on the strength of it.
    const bool refillHidden = Button_RefillLives && !Button_RefillLives->activeSelf();
    // Three cases: a running cooldown shows the video button under its overlay, an available video
    // shows it ready, and with neither it is hidden and the refill button takes the middle.
    if (CDTimeInSeconds > 0) {
        if (Button_Ads) Button_Ads->SetActive(true);
        if (refillHidden) CenterX(Button_Ads.get());
        // The countdown waits a full second before its first update, so the opening values are
        // drawn here.
        ShowCD();
        // Two countdowns at once would each take a second off the same field, so an earlier one is
        // stopped by its name first.
        StopCoroutine("refreshAdsCDTime");
        StartCoroutine("refreshAdsCDTime", refreshAdsCDTime());
    } else if (Aux_PlatformAndroid::hasAdVideo(true)) {
        if (Button_Ads) Button_Ads->SetActive(true);
        if (refillHidden) CenterX(Button_Ads.get());
        Aux_PlatformAndroid::GAEvent("Ads:Video:AddHeart:Appear");
    } else {
        if (Button_Ads) Button_Ads->SetActive(false);
        CenterX(Button_RefillLives.get());
    }
    if (engine::GameObject* panel = m_transform.get()) UIMovement::GetInstance().UI_MoveIn(panel);
}

// Puts the video button into its waiting look and sets isAdsCDing, which makes OnButtonClick drop
// taps on it until the countdown ends.
void GetMoreManager::ShowCD() {
    if (CD_Mask) CD_Mask->gameObject().SetActive(true);
    if (CD_Ads) CD_Ads->SetActive(true);
    if (Ads_Img) Ads_Img->SetActive(false);
    isAdsCDing = true;
    // The fill is the share of the cooldown still left, so a quarter of the time gives 0.25. The
    // cast keeps the division from dropping the fraction.
    if (engine::Image* m = CD_Mask.get())
        m->SetFillAmount(static_cast<float>(CDTimeInSeconds) / M_Functions::AdsCDTimeInSeconds);
    if (engine::Text* t = CDTimer.get())
        t->text = M_Functions::IntToTimeType_Minute(CDTimeInSeconds);
}

// Counts its own field down and does not read the saved time again. Starting from 3 it waits three
// times and writes 2, 1 and 0, then turns the overlay back into a ready button.
engine::Routine GetMoreManager::refreshAdsCDTime() {
    while (CDTimeInSeconds > 0) {
        co_await engine::WaitForSeconds{1.0f};
        --CDTimeInSeconds;
        if (engine::Image* m = CD_Mask.get())
            m->SetFillAmount(static_cast<float>(CDTimeInSeconds) / M_Functions::AdsCDTimeInSeconds);
        if (engine::Text* t = CDTimer.get())
            t->text = M_Functions::IntToTimeType_Minute(CDTimeInSeconds);
    }
    if (engine::GameObject* img = Ads_Img.get()) {
        // Switched on before its images are collected, because the search below skips inactive
        // objects. From() turns the fade round, so the icon appears out of full transparency.
        img->SetActive(true);
        for (engine::Image* i : img->GetComponentsInChildren<engine::Image>(false))
            engine::Tweens::Fade(*i, 0.0f, 0.3f).From().SetLink(*this);
    }
    if (CD_Mask) CD_Mask->gameObject().SetActive(false);
    if (engine::GameObject* cd = CD_Ads.get()) {
        engine::Ref<engine::GameObject> cdRef(cd);
        // The group fades the overlay and everything on it as one. It is added the first time if
        // the object has none.
        auto& group = cd->GetComponent<engine::CanvasGroup>()
                          ? *cd->GetComponent<engine::CanvasGroup>()
                          : cd->AddComponent<engine::CanvasGroup>();
        group.alpha = 1;
        engine::Tweens::Fade(group, 0.0f, 0.3f).SetLink(*this).OnComplete([cdRef] {
            if (engine::GameObject* g = cdRef.get()) {
                // The overlay is hidden after the fade and its alpha put back to 1; ShowCD only
                // activates it, so otherwise it would come back invisible.
                g->SetActive(false);
                if (auto* c = g->GetComponent<engine::CanvasGroup>()) c->alpha = 1;
            }
        });
    }
    // Taps count again at once, without waiting for the 0.3 seconds of the fade.
    isAdsCDing = false;
    if (engine::GameObject* ads = Button_Ads.get())
        if (auto* ani = ads->GetComponent<Aux_BtnAni>()) ani->ui_onClick(nullptr, nullptr);
}

// The pop-up's panel fades out with its curtain and the whole pop-up goes 0.9 s later.
void GetMoreManager::MoveOutPanel() {
    if (engine::GameObject* panel = m_transform.get())
        UIMovement::GetInstance().UI_MoveOut(panel, true, 0.9f);
    else
        engine::Destroy(gameObject());
}

// Handles all three buttons of the main panel by comparing objects. A null object is refused
// first, as it would otherwise match a button reference that is empty.
void GetMoreManager::OnButtonClick(engine::GameObject* go) {
    if (isEnd || !go) return;
    Sound();
    if (go == Button_Close.get()) {
        isEnd = true;
        // The store panel hangs on the root and not on the main panel, so it has to be sent away
        // separately, and only if it was ever shown.
        if (m_IPAObj && m_IPAObj->activeSelf() && IPARectTrans) {
            engine::Ref<engine::GameObject> ipa = m_IPAObj;
            engine::Tweens::AnchorPosY(*IPARectTrans, -2000, 0.5f).SetLink(*this).OnComplete([ipa] {
                if (engine::GameObject* g = ipa.get()) g->SetActive(false);
            });
        }
        MoveOutPanel();
        return;
    }
    if (go == Button_RefillLives.get()) {
        // Having exactly the price is enough: 120 gold buys a refill for 120.
        if (M_GameData::GetPlayerGold() < GoldNeeds) {
            // Short of gold: the coin shop, nothing spent; the pop-up stays.
            if (Shop)
                engine::Instantiate(*Shop, engine::Vector3{}, engine::Vector3{});
            else
                engine::Debug::LogError("lives pop-up: no coin shop template");
            return;
        }
        // Set before any gold is spent, so a second press during the move out cannot pay again.
        isEnd = true;
        MoveOutPanel();
        const int cap = M_GameData::GetHeartUpperLimitCount();
        // Taken before the hearts are filled; afterwards the difference would be 0. With a limit
        // of 5 and 2 hearts the claim shows 3.
        const int add = cap - M_GameData::getHeart();
        // Spent and filled at the press; the claim pop-up only shows it.
        M_GameData::AddPlayerGold(-GoldNeeds, UseResourceType::BuyHeart);
        Aux_PlatformAndroid::umengGoldCost("BuyHeart", 1, GoldNeeds, "default");
        M_GameData::setHeart(cap);
        CurrentHeart = cap;
        GameHooks::Map().CheckHeadTime();
        // Sent once the gold and hearts are saved, so that listeners read the new amounts.
        ShopSignals::goldChanged().Invoke(0.0f);
        if (RewardClaimPopup* claim = RewardClaimPopup::Create()) {
            RewardClaimItemData line;
            line.type = RewardClaimItemType::Heart;
            line.number = add;
            claim->Init({line}, nullptr, 0.5f, false);
        }
        return;
    }
    if (go == Button_Ads.get()) {
        // The button stays active under the overlay during a cooldown, so the tap has to be turned
        // away here.
        if (isAdsCDing) return;
        // Asked again at the tap, because what Start found may have changed since the pop-up
        // opened.
        if (!Aux_PlatformAndroid::hasAdVideo(true)) {
            Aux_PlatformAndroid::ShowNoAdsTip(false); // the no-video notice
            return;
        }
        // Stands after the availability test, so a tap that found no video does not get as far as
        // the lock.
        if (Common_Expand::isTimeLock("ads", Vals::Inst()._adsVideoAwardDelay)) return;
        Aux_PlatformAndroid::GAEvent("Ads:Video:AddHeart:Show:Click");
        // Cleared for each new request; VideoEnd sets it again and so pays once per video.
        videoGranted_ = false;
        engine::Ref<GetMoreManager> self(this);
        Aux_PlatformAndroid::showAdVideo("Ads:Video:AddHeart:Show", {},
                                         [self] {
                                             if (GetMoreManager* g = self.get()) g->VideoEnd();
                                         },
                                         {});
    }
}

void GetMoreManager::VideoEnd() {
    if (videoGranted_) return;
    videoGranted_ = true;
    M_GameData::resetRewardAdsCDTime(AdsCDType::Ads_AddHeart);
    // The limit is tested at the end of the video, since the hearts may have changed while it
    // played; at the limit none is added.
    if (M_GameData::getHeart() < M_GameData::GetHeartUpperLimitCount()) M_GameData::AddHeart();
    moveOut();
}

// The way out after a video: the panel shrinks and flies to the heart on the screen, and the
// pop-up is destroyed when that ends.
void GetMoreManager::moveOut() {
    // The curtain is cleared at once, so the flight is seen over the open scene.
    if (engine::Transform* c = transform().Find("Scaler/Curtain"))
        if (auto* img = c->gameObject().GetComponent<engine::Image>()) img->color.a = 0;
    engine::GameObject* t = m_transform.get();
    if (!t) {
        engine::Destroy(&gameObject());
        return;
    }
    engine::Vector3 heart;
    bool found = false;
    // Whoever listens fills in the heart's position and sets found. With no answer the panel
    // simply shrinks where it stands.
    ShopSignals::heartWanted().Invoke(heart, found);
    if (found) engine::Tweens::Move(t->transform(), heart, 0.5f).SetLink(*this);
    engine::Tweens::Scale(t->transform(), 0.0f, 0.5f).SetLink(*this);
    engine::Ref<GetMoreManager> self(this);
    // Runs for the same 0.5 seconds as the move and the shrink, and it alone carries the end
    // callback, so its length decides when the pop-up is destroyed.
    engine::Tweens::Rotate(t->transform(), engine::Vector3{-1, 0, 0}, 0.5f)
        .SetLink(*this)
        .OnComplete([self] {
            Aux_PlatformAndroid::showAdBanner(false, false);
            if (GetMoreManager* g = self.get()) engine::Destroy(&g->gameObject());
        });
}

void GetMoreManager::OnHeartIPABuy() {
    // Two separate guards: iapPending holds while a purchase is open and is released by either
    // answer, while isIAPEnd stays set after a success, so one pop-up sells the offer once.
    if (isIAPEnd || iapPending) return;
    Sound();
    // Set before the store is called, so an answer that comes during the call can clear it again.
    iapPending = true;
    engine::Ref<GetMoreManager> self(this);
    Aux_PlatformAndroid::iapBuy(
        kHeartProduct, "leftheart_" + std::to_string(M_GameData::getHeart()),
        [self] {
            GetMoreManager* g = self.get();
            // Only the two flags need the pop-up. The lives below are given outside this test, so
            // a purchase still counts when the pop-up was closed in the meantime.
            if (g) {
                g->isIAPEnd = true;
                g->iapPending = false;
            }
            Aux_PlatformAndroid::GAEvent(M_Functions::IAP_HeartHalfHour);
            Aux_PlatformAndroid::showAdBanner(false, false);
            // 1800 seconds are the 30 minutes promised on the store panel. The map's header is
            // told afterwards, when the new time is already saved.
            M_GameData::SetUnlimitedLivesTimeStamp(1800, ResourceItemType::IAP);
            GameHooks::Map().CheckHeadTime();
        },
        [self] {
            // After a failed purchase nothing is granted; only the guard is released, so the
            // player can try again.
            if (GetMoreManager* g = self.get()) g->iapPending = false;
        });
    // Counts the attempt, whatever the store answers.
    Aux_PlatformAndroid::umengEvent_Count("TryBuyHeartHalfh");
}
