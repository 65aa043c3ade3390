/*
 * Builds and runs the bar at the top of the map: the gold count, the lives with their timer, and
 * the columns of offer buttons. Build makes the nodes and looks up the popup templates; Start then
 * finds some of those nodes again by path, so the names in the two must agree. checkTime redraws
 * the lives area from M_GameData and picks the mode, and Update counts down between its calls.
 * Gold is drawn by refreshGold, from the saved balance or, while AddGoldFly's coins are landing,
 * from the running figure in shownGold_.
 */
#include "map/HeadInMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/tweens/TweenScale.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "map/MapsManager.h"
#include "map/SkinManager.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/GetMoreManager.h"
#include "shop/GoldCoinFly.h"
#include "shop/ShopManager.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// Does nothing when there is no LevelSounds instance, so the bar also works without sound.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

// Accepts null, so callers can pass a node that wasn't found or an empty reference.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

// Creates the bar under root and wires its buttons. Templates are registered only if the lookup
// doesn't find them, so building another bar doesn't register them twice. The click handlers hold
// references, not raw pointers, and do nothing once the reference is empty.
void HeadInMap::Build(engine::GameObject& root) {
    if (!engine::Resources::FindTemplate(ShopManager::kTemplate)) ShopManager::RegisterTemplate();
    if (!engine::Resources::FindTemplate(GetMoreManager::kTemplate))
        GetMoreManager::RegisterTemplate();
    auto& head = root.AddComponent<HeadInMap>();
    engine::Ref<HeadInMap> ref(&head);
    // Looks the node up at tap time and hands it to OnButtonClick, which tells buttons apart by
    // node. The inner function keeps the bare pointer, so path must be a string literal or
    // otherwise outlive the button.
    auto tap = [ref](const char* path) {
        return [ref, path] {
            HeadInMap* h = ref.get();
            if (!h) return;
            if (engine::Transform* t = h->transform().Find(path))
                h->OnButtonClick(&t->gameObject());
        };
    };
    engine::GameObject& scaler = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                      {1080, 200}, engine::Color{0, 0, 0, 0});
    // The panel is an invisible container; as a raycast target it would catch touches meant for
    // what lies behind it.
    scaler.GetComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject& bar = WidgetKit::MakePanel(scaler.transform(), "Head", {0, 0}, {1080, 160},
                                                   engine::Color{0.2f, 0.15f, 0.35f, 0.85f});
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    engine::Button& golds =
        WidgetKit::MakeButton(bar.transform(), "Golds", "", {-300, 0}, {360, 110},
                              engine::Color{0.45f, 0.35f, 0.15f, 1}, tap("Scaler/Head/Golds"));
    head._goldTrans = &golds.gameObject();
    head._goldImgTrans = &WidgetKit::MakePanel(golds.transform(), "GoldIcon", {-140, 0}, {80, 80},
                                               engine::Color{1, 0.82f, 0.2f, 1});
    {
        // The icon's punch as a coin lands in it.
        auto& punch = head._goldImgTrans->AddComponent<CommonCode::TweenScale>();
        punch._from = engine::Vector3{1, 1, 1};
        punch._to = engine::Vector3{1.25f, 1.25f, 1};
        punch._duration = 0.25f;
        *punch._curve = engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
        // The curve climbs to 1 at its midpoint and returns to 0, so the icon peaks at 1.25 times
        // its size after 0.125 s and ends as it began.
        punch._curve->AddKey(1, 0);
        // Left off, so that building the bar doesn't play the punch.
        punch.SetEnabled(false);
    }
    // MakeButton must have given the button a child named Text, because the result of Find is used
    // directly.
    head.m_Gold = golds.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    WidgetKit::MakeText(golds.transform(), "Add", "+", {150, 0}, {60, 80}, 64);
    engine::Button& heart =
        WidgetKit::MakeButton(bar.transform(), "Heart", "", {150, 0}, {420, 110},
                              engine::Color{0.5f, 0.15f, 0.25f, 1}, tap("Scaler/Head/Heart"));
    head._heartTrans = &heart.gameObject();
    head.m_heart = heart.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    // The count moves onto the heart icon at x -150 and takes its 90 by 90 size, which leaves the
    // middle of the button to the timer.
    static_cast<engine::RectTransform&>(head.m_heart->transform()).SetAnchoredPosition({-150, 0});
    static_cast<engine::RectTransform&>(head.m_heart->transform()).sizeDelta = {90, 90};
    engine::GameObject& heartImage = WidgetKit::MakePanel(
        heart.transform(), "Heart_Image", {-150, 0}, {90, 90}, engine::Color{0.95f, 0.3f, 0.4f, 1});
    // Siblings are drawn in order, so the icon has to come first to stay behind the count, which
    // was created before it.
    heartImage.transform().SetSiblingIndex(0);
    WidgetKit::MakeText(heartImage.transform(), "Image", "∞", {0, 0}, {90, 90}, 64)
        .gameObject()
        .SetActive(false);
    // Timer and Full share one place; checkTime shows one and hides the other.
    head.m_Timer = &WidgetKit::MakeText(heart.transform(), "Timer", "", {40, 0}, {240, 90}, 48);
    head._timerFullTxt =
        &WidgetKit::MakeText(heart.transform(), "Full", "", {40, 0}, {240, 90}, 48);
    WidgetKit::MakeText(heart.transform(), "Add_button", "+", {180, 0}, {60, 80}, 64);
    engine::Button& offer =
        WidgetKit::MakeButton(scaler.transform(), "SpecialOffer", "VIP", {440, -170}, {160, 120},
                              engine::Color{0.8f, 0.5f, 0.9f, 1}, tap("Scaler/SpecialOffer"));
    head.SpecialOfferButton = &offer.gameObject();
    engine::Ref<HeadInMap> self(&head);
    WidgetKit::MakeButton(scaler.transform(), "SkinSystem", "Skins", {-440, -170}, {160, 120},
                          engine::Color{0.4f, 0.7f, 0.9f, 1}, [self] {
                              if (HeadInMap* h = self.get()) h->ClickSkinSystemEntranceButton();
                          });
    // The column of offer and feature buttons: left the skins, free coins and calendar; right
    // the special offer, the piggy bank, the novice or weekly pack and the skin sale.
    auto call = [self](void (HeadInMap::*fn)()) {
        return [self, fn] {
            if (HeadInMap* h = self.get()) (h->*fn)();
        };
    };
    engine::GameObject& pigSlot = WidgetKit::MakePanel(
        scaler.transform(), "GoldPigSlot", {440, -300}, {160, 120}, engine::Color{0, 0, 0, 0});
    pigSlot.GetComponent<engine::Image>()->raycastTarget = false;
    engine::Button& pig = WidgetKit::MakeButton(pigSlot.transform(), "GoldPig", "Pig", {0, 0},
                                                {160, 120}, engine::Color{0.95f, 0.75f, 0.3f, 1},
                                                call(&HeadInMap::ClickGoldenPigBtn));
    head._goldPig = &pig.gameObject();
    engine::GameObject& pigBar = WidgetKit::MakePanel(pig.transform(), "Bar", {0, -75}, {240, 36},
                                                      engine::Color{0.2f, 0.1f, 0.05f, 1});
    pigBar.transform().SetSiblingIndex(0);
    pigBar.GetComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject& fill = WidgetKit::MakePanel(pigBar.transform(), "fill", {-120, 0}, {0, 36},
                                                    engine::Color{1, 0.85f, 0.2f, 1});
    // The pivot is on the left edge, and that edge sits at -120, half of the bar's 240. Raising
    // the width from 0 to 240 therefore fills the bar from left to right.
    static_cast<engine::RectTransform&>(fill.transform()).pivot = {0, 0.5f};
    fill.GetComponent<engine::Image>()->raycastTarget = false;
    WidgetKit::MakeText(pigBar.transform(), "Num", "", {0, 0}, {240, 36}, 28);
    // Makes a button with a time label under it and hands the label back through timeText. It
    // captures Build's locals by reference, so it must not be kept after Build returns; the click
    // handler it installs holds copies.
    auto offerButton = [&](const char* name, const char* caption, engine::Vector2 pos,
                           engine::Color color, void (HeadInMap::*fn)(),
                           engine::Ref<engine::Text>& timeText) -> engine::GameObject& {
        engine::Button& b = WidgetKit::MakeButton(scaler.transform(), name, caption, pos,
                                                  {160, 120}, color, call(fn));
        timeText = &WidgetKit::MakeText(b.transform(), "Time", "", {0, -75}, {200, 40}, 30);
        return b.gameObject();
    };
    // Novice and Weekly occupy the same spot, so showing one requires hiding the other.
    head.noviceButton = &offerButton("Novice", "Novice", {440, -430}, {0.5f, 0.8f, 0.4f, 1},
                                     &HeadInMap::ClickNoviceButton, head.noviceTimeText);
    head.weeklyButton = &offerButton("Weekly", "Weekly", {440, -430}, {0.4f, 0.6f, 0.9f, 1},
                                     &HeadInMap::ClickWeeklyButton, head.weeklyTimeText);
    head.skinButtonSummer =
        &offerButton("SkinSaleSummer", "Sale", {440, -560}, {0.95f, 0.5f, 0.5f, 1},
                     &HeadInMap::ClickSkinSaleSummerButton, head.saleSkinTimeText);
    engine::Button& ads =
        WidgetKit::MakeButton(scaler.transform(), "GoldAds", "Free", {-440, -300}, {160, 120},
                              engine::Color{0.9f, 0.8f, 0.3f, 1}, call(&HeadInMap::GoldAdsClick));
    head.GoldAdsButton = &ads.gameObject();
    engine::GameObject& adsTime = WidgetKit::MakePanel(ads.transform(), "TimeGo", {0, -75},
                                                       {200, 40}, engine::Color{0, 0, 0, 0.5f});
    adsTime.GetComponent<engine::Image>()->raycastTarget = false;
    head.goldAdsTimeGo = &adsTime;
    head.goldAdsTimeText =
        &WidgetKit::MakeText(adsTime.transform(), "Time", "", {0, 0}, {200, 40}, 30);
    engine::GameObject& red = WidgetKit::MakePanel(ads.transform(), "RedPoint", {65, 45}, {30, 30},
                                                   engine::Color{0.95f, 0.1f, 0.1f, 1});
    red.GetComponent<engine::Image>()->raycastTarget = false;
    red.SetActive(false);
    head.AdsRedPoint = &red;
    head.MonthlyActivityCalendarBtn =
        &WidgetKit::MakeButton(scaler.transform(), "MonthlyActivityCalendar", "Month", {-440, -430},
                               {160, 120}, engine::Color{0.6f, 0.5f, 0.9f, 1},
                               call(&HeadInMap::ClickMonthlyActivityCalendarBtn))
             .gameObject();
    // The fly-in of a won level's piggy-bank coins lands on the pig.
    head._flyAddItemPosTrans.resize(2);
    head._addCountPosTrans.resize(2);
    // Index 1 is the piggy bank's; index 0 stays empty after the resize.
    head._flyAddItemPosTrans[1] = &pig.transform();
    head._addCountPosTrans[1] = &pigBar.transform();
    head.goldenPigButtonCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    head.goldenPigButtonScaleAppear = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    head._MoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    head._ColorCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    head._ScaleCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Registration has to come before the lookup in the next statement, which would otherwise find
    // no template.
    if (!engine::Resources::FindTemplate(SkinManager::kTemplate)) SkinManager::RegisterTemplate();
    head.SkinSystem = engine::Resources::FindTemplate(SkinManager::kTemplate);
    head.Shop = engine::Resources::FindTemplate(ShopManager::kTemplate);
    head.GetMore = engine::Resources::FindTemplate(GetMoreManager::kTemplate);
    // Without this template GoldFly still adds the coins to the label, just with no flight.
    head._FlyGold = engine::Resources::FindTemplate(ShopManager::kFlyGold);
    head._FlyGoldCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
}

// OnButtonClick compares taps with AddGold and AddHeart, which are set here, so taps on gold and
// lives open nothing until this has run.
void HeadInMap::Start() {
    auto find = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    m_transform = find("Scaler");
    m_head = find("Scaler/Head");
    refreshGold();
    LifeUnlimitedImage = find("Scaler/Head/Heart/Heart_Image/Image");
    Show(SpecialOfferButton.get(), M_GameData::rwHasCheapOffer());
    AddHeart_Image = find("Scaler/Head/Heart/Add_button");
    AddGold = find("Scaler/Head/Golds");
    AddHeart = find("Scaler/Head/Heart");
    // Comes after the lookups because it switches LifeUnlimitedImage and AddHeart_Image, and Show
    // silently skips references that are still empty.
    checkTime();
    StartButtons();
}

void HeadInMap::ShowHeart() {
    Show(m_heart ? &m_heart->gameObject() : nullptr, true);
    Show(LifeUnlimitedImage.get(), false);
}

// Chooses between two modes. With limited lives it shows the count and either the full label or
// the time left; with unlimited lives it shows the ∞ sign and the remaining time. It also sets the
// flags that tell Update what to count, so a change of mode takes effect through this call.
void HeadInMap::checkTime() {
    ++checkTimeCalls;
    if (!M_GameData::IsLifeUnlimited()) {
        isLifeUnlimited = false;
        ShowHeart();
        // Has to precede getHeart and getTimer, so that both read the updated state.
        M_GameData::UpdateHeart();
        const int hearts = M_GameData::getHeart();
        if (hearts == M_GameData::GetHeartUpperLimitCount()) {
            Show(m_Timer ? &m_Timer->gameObject() : nullptr, false);
            if (engine::Text* t = _timerFullTxt.get()) {
                t->gameObject().SetActive(true);
                t->text = LanguageManager::GetGameText(LanguageText::Full);
            }
            Show(AddHeart_Image.get(), false);
            // Nothing is left to wait for, so Update stays idle until checkTime is called from
            // elsewhere.
            isTimerStart = false;
        } else {
            Show(m_Timer ? &m_Timer->gameObject() : nullptr, true);
            Show(_timerFullTxt ? &_timerFullTxt->gameObject() : nullptr, false);
            isTimerStart = true;
            // From here Update counts m_time down by itself and doesn't ask M_GameData again until
            // it falls below zero.
            m_time = static_cast<float>(M_GameData::getTimer());
            if (engine::Text* t = m_Timer.get()) t->text = TimerText(static_cast<int>(m_time));
            Show(AddHeart_Image.get(), true);
        }
        if (engine::Text* t = m_heart.get()) t->text = std::to_string(hearts);
        return;
    }
    isLifeUnlimited = true;
    Show(m_heart ? &m_heart->gameObject() : nullptr, false);
    Show(LifeUnlimitedImage.get(), true);
    Show(AddHeart_Image.get(), false);
    Show(_timerFullTxt ? &_timerFullTxt->gameObject() : nullptr, false);
    if (engine::Text* t = m_Timer.get()) {
        t->gameObject().SetActive(true);
        t->text = M_GameData::GetLifeUnlimitedTime().value_or("00:00:00");
    }
    isTimerStart = true;
    const int left = std::min(M_GameData::GetLifeUnlimitedTimeLeft(), 8640000);
    // Under an hour gives 0, under a day 1, otherwise 2: 5400 seconds gives 1 and 90000 gives 2.
    // Update draws its own countdown for 0 alone.
    TimeUnit = left < 3600 ? 0 : (left < 86400 ? 1 : 2);
}

// With unlimited lives it calls checkTime about twice a second, which keeps the text current and
// also notices the end of the unlimited time. With limited lives it counts m_time down frame by
// frame and turns to checkTime when that runs out.
void HeadInMap::Update() {
    const float dt = engine::Time::deltaTime();
    if (isLifeUnlimited) {
        refreshTime -= dt;
        if (refreshTime < 0) {
            refreshTime = 0.5f;
            checkTime();
        }
        return;
    }
    if (!isTimerStart) return;
    m_time -= dt;
    if (m_time < 0) checkTime();
    // isTimerStart is tested again because the checkTime call just above may have found the lives
    // full and hidden the timer.
    if (TimeUnit == 0 && isTimerStart) {
        // The fraction is cut off, so 59.9 shows as 00:59, and a value below zero shows as 00:00.
        const int whole = std::max(0, static_cast<int>(m_time));
        minutes = whole / 60;
        seconds = whole % 60;
        if (engine::Text* t = m_Timer.get()) t->text = CountdownText(whole);
    }
}

// Doesn't pad: 65 gives 1:5. checkTime uses it for the first text, which Update replaces with
// CountdownText's while TimeUnit is 0.
std::string HeadInMap::TimerText(int seconds) {
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

// Pads both parts to two digits: 65 gives 01:05. Under 600 seconds the minutes have a single
// digit, hence the extra zero. There is no hour part, so 3600 gives 60:00. The input must not be
// negative, which Update sees to.
std::string HeadInMap::CountdownText(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    return (seconds < 600 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") +
           std::to_string(s);
}

// m_time is a running count that Update lowers by frame time, so on return from the background it
// is read afresh from M_GameData.
void HeadInMap::OnApplicationPause(bool paused) {
    if (paused) return;
    // A failure here keeps the lives area's last drawing.
    try {
        checkTime();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("top bar: lives redraw failed: ") + e.what());
    }
}

// With a positive delay it calls itself later with 0, so the figures are read when the delay ends,
// not when it starts.
void HeadInMap::refreshGold(float timeDelay) {
    if (timeDelay > 0) {
        engine::Ref<HeadInMap> self(this);
        Common_Expand::delayCall(
            this,
            [self] {
                if (HeadInMap* h = self.get()) h->refreshGold(0);
            },
            timeDelay);
        return;
    }
    // A shownGold_ of 0 or more replaces the balance, so an animation can lag behind what is
    // saved; a negative one means no override. Otherwise flyingGold is taken off: 500 saved and 30
    // flying shows 470.
    if (engine::Text* t = m_Gold.get())
        t->text =
            std::to_string(shownGold_ >= 0 ? shownGold_ : M_GameData::GetPlayerGold() - flyingGold);
}

void HeadInMap::ShowGold() {
    Show(_goldTrans.get(), true);
}

// Falls back to the bar's own position when there is no lives label.
engine::Vector3 HeadInMap::GetHeartPos() {
    return m_heart ? m_heart->transform().position() : transform().position();
}

// The sound comes before the checks, so a tap that opens nothing is still heard.
void HeadInMap::OnButtonClick(engine::GameObject* node) {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // Nothing opens while the marker steps to a newly opened level.
    if (const MapsManager* maps = MapsManager::_inst.get(); maps && maps->isGoingNextLevel) return;
    // Must stay ahead of the comparisons, since a null node would match a button reference that is
    // empty.
    if (!node) return;
    if (node == AddGold.get()) {
        if (Shop) {
            engine::Instantiate(*Shop, engine::Vector3{}, engine::Vector3{});
            ++shopOpened;
        }
    } else if (node == AddHeart.get()) {
        // The flag dates from the last checkTime, and with full lives Update doesn't call that
        // again, so the saved state is asked as well.
        if (isLifeUnlimited || M_GameData::IsLifeUnlimited()) return;
        if (GetMore) {
            engine::Instantiate(*GetMore, engine::Vector3{}, engine::Vector3{});
            ++getMoreOpened;
        }
    } else if (node == SpecialOfferButton.get()) {
        ClickSpecialOfferButton();
    }
}

void HeadInMap::ClickSkinSystemEntranceButton() {
    // Tested before the sound, so a tap refused by the lock is silent.
    if (Common_Expand::isTimeLock("SkinSystemClick", 1.0f)) return;
    Sound(M_Functions::M_AudioName::UI_PushButton);
    if (SkinSystem) engine::Instantiate(*SkinSystem, engine::Vector3{}, engine::Vector3{});
}

// Plays no sound itself, as OnButtonClick has already done so.
void HeadInMap::ClickSpecialOfferButton() {
    OpenPopup(m_SpecialOffer, kSpecialOffer);
}

// Saves the gold at once and then lets the label catch up coin by coin, so the balance doesn't
// depend on the animation finishing. callBackFun is called for each coin that lands, not once at
// the end.
void HeadInMap::AddGoldFly(int tatalGold, ResourceItemType itemType, int type,
                           std::function<void()> callBackFun) {
    // An earlier run would otherwise set shownGold_ back to -1 in the middle of this one.
    if (_coGoldFly) StopCoroutine(_coGoldFly);
    // A total of 50 makes 5 coins of 10; 57 makes 10 coins of 5 with 7 left over, which GoldFly
    // adds to the first coin that lands. A total of 3 makes 5 coins of 0, and the first brings all
    // 3.
    const int count = tatalGold > 50 ? 10 : 5;
    const int goldAdd = tatalGold / count;
    // Read before AddPlayerGold, because the label has to start from the old balance.
    const int startGold = M_GameData::GetPlayerGold();
    Aux_PlatformAndroid::umengBonus_Gold(type, tatalGold, "default");
    M_GameData::AddPlayerGold(tatalGold, itemType);
    shownGold_ = startGold;
    refreshGold();
    _coGoldFly =
        StartCoroutine(GoldFly(tatalGold, count, goldAdd, startGold, std::move(callBackFun)));
}

engine::Routine HeadInMap::GoldFly(int total, int count, int goldAdd, int startGold,
                                   std::function<void()> callBackFun) {
    const engine::Vector3 at =
        _goldImgTrans ? _goldImgTrans->transform().position() : engine::Vector3{};
    // Shared by the landing callbacks, which run after the loop has moved on. Whichever coin lands
    // first takes the remainder and zeroes it, so 57 adds up as 12 + 9 * 5.
    auto shown = std::make_shared<int>(startGold);
    auto remainder = std::make_shared<int>(total - count * goldAdd);
    for (int i = 0; i < count; ++i) {
        // Lies between 0.6 * 0.8 = 0.48 and 1.2 * 0.8 = 0.96.
        const float d = (0.8f + engine::Random::Range(-0.2f, 0.4f)) * 0.8f;
        engine::Ref<HeadInMap> self(this);
        auto land = [self, shown, remainder, goldAdd, callBackFun](engine::GameObject* coin) {
            if (coin) engine::Destroy(coin);
            *shown += goldAdd + *remainder;
            *remainder = 0;
            // The bar may be gone when a coin lands; the callback and the sound still run then.
            if (HeadInMap* h = self.get()) {
                h->shownGold_ = *shown;
                h->refreshGold();
            }
            if (callBackFun) callBackFun();
            Sound(M_Functions::M_AudioName::Collect_Coin);
        };
        if (!_FlyGold) {
            // With no coin to fly, the amount is credited immediately; land accepts null for this
            // case.
            land(nullptr);
        } else {
            engine::GameObject& coin =
                engine::Instantiate(*_FlyGold, engine::Vector3{}, engine::Vector3{});
            coin.transform().SetParent(&transform(), false);
            if (auto* canvas = coin.GetComponent<engine::Canvas>()) canvas->sortingOrder = 201;
            // The callback runs later and looks the coin up through a reference, so an empty one
            // reaches land as null and isn't destroyed again.
            engine::Ref<engine::GameObject> coinRef(&coin);
            FlyGoldCoin(coin, at, at, d, 100.0f, 600.0f, _FlyGoldCurve, true)
                .OnComplete([land, coinRef] { land(coinRef.get()); });
        }
        co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 0.005f)};
    }
    // Longer than the largest d, 0.96, so the label isn't released while the last coins are still
    // due.
    co_await engine::WaitForSeconds{1.2f};
    // Hands the label back to the saved balance, which also brings in gold gained or spent during
    // the flight.
    shownGold_ = -1;
    refreshGold(0);
}
