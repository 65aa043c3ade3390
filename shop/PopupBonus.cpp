/*
 * Pays out the daily bonus and shows the prizes on a board built in code. OpenBonus stores the
 * prizes and picks a layout by VIP state; a press then reaches ClaimPrize, which pays through
 * Grant and lists the result through ShowClaimed. If a video was ready at opening, the board stays
 * up for a second round that ends in VideoEnd, otherwise MoveOut takes it away and passes a delay
 * to _onClose. ShowVIPPure is the other way in and pays nothing. Flags such as claimed_,
 * videoGranted_ and isCanCloseClick keep a round from paying or closing twice, and the delayed
 * callbacks hold a Ref because the pop-up may be gone when they run.
 */
#include "shop/PopupBonus.h"

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/Debug.h"
#include "engine/Random.h"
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
#include "foundation/helpers/GameHooks.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "foundation/enums/ResourceType.h"
#include "ui/RewardClaimPopup.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

// Changes the alpha only, so the colour set by the template survives; a null graphic is ignored.
void SetAlpha(engine::Graphic* g, float a) {
    if (g) g->color.a = a;
}

// A delayed show of an object, dropped when the pop-up is gone.
void ShowLater(engine::Component* owner, engine::Ref<engine::GameObject> go, float delay) {
    // The object is hidden at once and the callback keeps its own Ref, so an object destroyed
    // during the wait is skipped.
    if (engine::GameObject* g = go.get()) g->SetActive(false);
    Common_Expand::delayCall(
        owner,
        [go] {
            if (engine::GameObject* g = go.get()) g->SetActive(true);
        },
        delay);
}

} // namespace

// Builds the whole board once as a template and stores its nodes in the component's fields, which
// the other methods use without searching by name.
void PopupBonus::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 245);
        auto& p = root.AddComponent<PopupBonus>();
        engine::Ref<PopupBonus> ref(&p);
        const engine::Color dark{0.3f, 0.18f, 0.1f, 1};
        // Two nodes carry the name "Scaler". The outer one holds the curtain and the board;
        // m_Scaler takes the inner one, so the mover is handed the board alone.
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& inner =
            WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 100}, {1000, 1000},
                                 engine::Color{0.96f, 0.9f, 0.8f, 1});
        p.m_Scaler = &inner;
        engine::GameObject& light =
            WidgetKit::MakeImage(inner.transform(), "Light", {0, 150}, {900, 300},
                                 engine::Color{1, 0.95f, 0.5f, 0.4f})
                .gameObject();
        // Stays dark until the first prize is revealed; the reveal in OpenBonus lights it 0.3 s
        // later.
        light.SetActive(false);
        p.m_light = &light;
        auto layout = [&](const char* name, bool active) -> engine::GameObject& {
            engine::GameObject& g =
                WidgetKit::MakeNode(inner.transform(), name, {0, 0}, {1000, 1000});
            g.SetActive(active);
            return g;
        };
        // The three layouts fill the same 1000 by 1000 area, so one at a time may be active.
        // Ordinary is the starting one, and OpenBonus or ShowVIPPure switches to another.
        engine::GameObject& ordinary = layout("Ordinary", true);
        p.Ordinary = &ordinary;
        p.Describe = &WidgetKit::MakeText(ordinary.transform(), "Describe", "", {0, -120},
                                          {900, 100}, 44, dark);
        p.GetBonus = &WidgetKit::MakeText(ordinary.transform(), "GetBonus", "", {0, 400},
                                          {900, 110}, 64, dark);
        engine::GameObject& vip = layout("VIP", false);
        p.VIP = &vip;
        p.VIPDescribe =
            &WidgetKit::MakeText(vip.transform(), "Describe", "", {0, -120}, {900, 100}, 44, dark);
        p.VIPGetBonus =
            &WidgetKit::MakeText(vip.transform(), "GetBonus", "", {0, 400}, {900, 110}, 64, dark);
        engine::GameObject& box = WidgetKit::MakePanel(vip.transform(), "VIPGiftBox", {-250, -250},
                                                       {160, 120}, engine::Color{0.8f, 0.4f, 1, 1});
        WidgetKit::MakeText(box.transform(), "Text", "x6", {0, 0}, {160, 120}, 40);
        p.VIPGiftBox = &box;
        for (int i = 0; i < 2; ++i) {
            // The two gifts stand at x 20 and 240, to the right of the box at -250.
            engine::GameObject& gift = WidgetKit::MakePanel(
                vip.transform(), "VIPGift" + std::to_string(i), {20.0f + 220 * i, -250}, {160, 120},
                engine::Color{0.8f, 0.5f, 1, 1});
            WidgetKit::MakeText(gift.transform(), "Text", i == 0 ? "30m" : "VIP", {0, 0},
                                {160, 120}, 40);
            p.VIPGifts.emplace_back(&gift);
        }
        engine::GameObject& pure = layout("VIPPure", false);
        p.VIPPure = &pure;
        WidgetKit::MakeText(pure.transform(), "Title", "VIP", {0, 400}, {900, 110}, 64, dark);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& gift = WidgetKit::MakePanel(
                pure.transform(), "VIPPureGift" + std::to_string(i), {-280.0f + 280 * i, 100},
                {200, 200}, engine::Color{0.8f, 0.5f, 1, 1});
            p.VIPPureGifts.emplace_back(&gift);
        }
        // Sprite t lands at index t - 1, which is how OpenBonus looks it up: bonus type 1 takes
        // index 0, "DailyPrize1". The order of this loop must follow BonusType.
        for (int t = 1; t <= 6; ++t)
            p.Sprite_Icons.push_back(
                engine::Sprite::Create("DailyPrize" + std::to_string(t), {160, 160}));
        for (int i = 0; i < 3; ++i) {
            // The slots hang on the board itself and not on a layout, so the ordinary and the VIP
            // view share them. Their common place here is provisional, since OpenBonus spreads
            // them out by Poses.
            engine::GameObject& slot =
                WidgetKit::MakePanel(inner.transform(), "Bonus" + std::to_string(i), {87, 150},
                                     {220, 260}, engine::Color{0, 0, 0, 0});
            slot.SetActive(false);
            p.Go_Bonus[static_cast<std::size_t>(i)] = &slot;
            p.Bonus_Icons[static_cast<std::size_t>(i)] =
                WidgetKit::MakePanel(slot.transform(), "Icon", {0, 30}, {160, 160},
                                     engine::Color{1, 0.82f, 0.2f, 1})
                    .GetComponent<engine::Image>();
            engine::Text& n =
                WidgetKit::MakeText(slot.transform(), "x", "", {0, -100}, {220, 70}, 48, dark);
            n.gameObject().SetActive(false);
            p.Bonus_Numbers[static_cast<std::size_t>(i)] = &n;
        }
        // The claim button covers x -400 to -40 and the video button -210 to 210, so the two
        // overlap and must not show together. OpenBonus hides the video button, and ClaimPrize
        // hides this one before bringing the other in.
        p.Button_Claim =
            &WidgetKit::MakeButton(inner.transform(), "Button_Claim", "Claim", {-220, -380},
                                   {360, 150}, engine::Color{0.3f, 0.7f, 0.3f, 1},
                                   [ref] {
                                       if (PopupBonus* b = ref.get()) b->ClaimPrize(false);
                                   })
                 .gameObject();
        p.Button_Ads =
            &WidgetKit::MakeButton(inner.transform(), "Button_Ads", "Video x2", {0, -380},
                                   {420, 150}, engine::Color{0.3f, 0.5f, 0.9f, 1},
                                   [ref] {
                                       if (PopupBonus* b = ref.get()) b->ClaimPrize(true);
                                   })
                 .gameObject();
        p.Button_Close = &WidgetKit::MakeButton(inner.transform(), "Button_Close", "X", {430, 430},
                                                {110, 110}, engine::Color{0.7f, 0.3f, 0.3f, 1},
                                                [ref] {
                                                    if (PopupBonus* b = ref.get()) b->CloseClick();
                                                })
                              .gameObject();
    });
}

// Registers the template on first use, so no earlier setup call is needed. The caller still has to
// run OpenBonus or ShowVIPPure to fill the board and move it in.
PopupBonus* PopupBonus::Create() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    return engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{}).GetComponent<PopupBonus>();
}

// Must run before a claim, because Grant pays whatever m_bonus holds and writes its days from
// currentDay.
void PopupBonus::OpenBonus(std::vector<BonusData> bonus, DailyBonus* manager) {
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        Common_Expand::SetFont(t);
    m_Manager = manager;
    m_bonus = std::move(bonus);
    const std::string describe = LanguageManager::GetGameText(LanguageText::TextBonus2);
    const std::string get = LanguageManager::GetGameText(LanguageText::GetBonus);
    if (engine::Text* t = Describe.get()) t->text = describe;
    if (engine::Text* t = GetBonus.get()) t->text = get;
    if (engine::Text* t = VIPDescribe.get()) t->text = describe;
    if (engine::Text* t = VIPGetBonus.get()) t->text = get;
    // Kept for the life of the pop-up because the first Grant moves the saved id on. Opened at id
    // 2 with two prizes, both the claim and the video's repeat write days 2 and 3, though the
    // saved id is 3 by the time of the repeat.
    currentDay = M_GameData::GetDailyBonusID();
    UIMovement::GetInstance().UI_MoveIn(m_Scaler.get());
    // Taken from m_bonus, as the parameter has been moved from.
    count = static_cast<int>(m_bonus.size());
    // The video and close buttons wait for the plain claim, so the player takes the prizes before
    // being offered the video or the way out.
    if (Button_Ads) Button_Ads->SetActive(false);
    if (Button_Close) Button_Close->SetActive(false);
    // Decides what the plain claim does next: true keeps the board up for the video offer, false
    // closes it. It drops to false below for a VIP player or when no video is ready.
    isShowAds = true;
    if (M_GameData::GetVIPState() != VIPState::Not_Subscribed) {
        isShowAds = false;
        if (Ordinary) Ordinary->SetActive(false);
        if (VIP) VIP->SetActive(true);
        // The VIP gifts come in one after another: the box at 1 s, the first gift at 1.3 s and the
        // last at 1.3 + 0.15 + 0.3 = 1.75 s, the extra 0.3 s going to the last one only.
        ShowLater(this, VIPGiftBox, 1.0f);
        const int n = static_cast<int>(VIPGifts.size());
        for (int i = 0; i < n; ++i)
            ShowLater(this, VIPGifts[static_cast<std::size_t>(i)],
                      1.3f + 0.15f * i + (i == n - 1 ? 0.3f : 0.0f));
    } else {
        if (Ordinary) Ordinary->SetActive(true);
        if (VIP) VIP->SetActive(false);
        // Asked once, at opening. A video that becomes ready later is not offered, because
        // isShowAds has been cleared by then.
        const bool ready = Aux_PlatformAndroid::hasAdVideo(true);
        if (ready) {
            Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_AdsAppear_Video_Daily);
        } else {
            isShowAds = false;
            // With no video button to follow, the claim button moves from x -220 to the middle and
            // keeps its height. The isRect check has to come before the cast.
            if (engine::GameObject* c = Button_Claim.get(); c && c->transform().isRect()) {
                auto& rt = static_cast<engine::RectTransform&>(c->transform());
                rt.SetAnchoredPosition({0, rt.anchoredPosition().y});
            }
        }
        // One of these three events is sent per opening, and a missing network wins over a ready
        // video. The event above is separate and depends on readiness alone.
        if (engine::Application::internetReachability() ==
            engine::NetworkReachability::NotReachable)
            Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_DailyBonus_AdsNoNet);
        else if (ready)
            Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_DailyBonus_AdsReady);
        else
            Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_DailyBonus_AdsNoReady);
    }
    // The board has three slots, so only the first three prizes are drawn. m_bonus keeps the full
    // list and Grant pays all of it.
    const int shown = std::min(count, static_cast<int>(Go_Bonus.size()));
    for (int i = 0; i < shown; ++i) {
        const BonusData& b = m_bonus[static_cast<std::size_t>(i)];
        if (LevelSounds* s = LevelSounds::Instance())
            s->PlayAudio(M_Functions::M_AudioName::GetItemReward);
        engine::GameObject* slot = Go_Bonus[static_cast<std::size_t>(i)].get();
        if (!slot) continue;
        // A single prize takes the middle place, index 1 at x 87. Two prizes take indexes 0 and 1,
        // at x -256 and 87, and three take all the places.
        if (slot->transform().isRect())
            static_cast<engine::RectTransform&>(slot->transform())
                .SetAnchoredPosition(Poses[static_cast<std::size_t>(count > 1 ? i : 1)]);
        // Each prize draws its own delay, so they may appear in any order. With three prizes the
        // range is 0.6 to 1.05 s, with one it is 0.6 to 0.75 s.
        const float delay = engine::Random::Range(0.0f, count * 0.15f) + 0.6f;
        engine::Ref<PopupBonus> self(this);
        // The capture copies the prize out of the reference b, so the callback does not depend on
        // m_bonus staying unchanged.
        Common_Expand::delayCall(
            this,
            [self, i, b] {
                PopupBonus* p = self.get();
                if (!p) return;
                const auto k = static_cast<std::size_t>(i);
                if (engine::GameObject* g = p->Go_Bonus[k].get()) g->SetActive(true);
                if (engine::Text* n = p->Bonus_Numbers[k].get()) {
                    n->gameObject().SetActive(true);
                    n->text = "x" + std::to_string(b.Count);
                    // Set to transparent first, otherwise the fade to 1 would have nothing to
                    // show.
                    SetAlpha(n, 0);
                    engine::Tweens::Fade(*n, 1.0f, 1.0f).SetEase(engine::Ease::InCirc).SetLink(*p);
                }
                // Type 1 is index 0. A type of 0 or one above 6 falls outside the list, and the
                // slot keeps the plain panel from the template.
                const int icon = static_cast<int>(b.Type) - 1;
                if (engine::Image* img = p->Bonus_Icons[k].get();
                    img && icon >= 0 && icon < static_cast<int>(p->Sprite_Icons.size())) {
                    img->sprite = p->Sprite_Icons[static_cast<std::size_t>(icon)];
                    img->SetNativeSize();
                }
                // Prizes revealed before the light is on may each queue this call; switching it on
                // again changes nothing.
                if (p->m_light && !p->m_light->activeSelf()) {
                    engine::Ref<engine::GameObject> light = p->m_light;
                    Common_Expand::delayCall(
                        p,
                        [light] {
                            if (engine::GameObject* l = light.get()) l->SetActive(true);
                        },
                        0.3f);
                }
            },
            delay);
    }
}

void PopupBonus::ClaimPrize(bool isAds) {
    if (Common_Expand::isTimeLock("PopupBonus", 0.9f)) return;
    // isCanCloseClick turns false once the board is leaving, and isAdsEnd turns true once the
    // video has been asked for; after either, no claim is accepted.
    if (!isCanCloseClick || isAdsEnd) return;
    if (isVIPPure) {
        // Nothing to grant: the VIP goods came with the purchase.
        ShopSignals::goldChanged().Invoke(0.0f);
        MoveOut(1.0f);
        return;
    }
    if (!isAds) {
        // The plain claim grants once, at the press.
        if (claimed_) return;
        // Besides stopping a second plain claim, this flag opens the video branch below, which
        // refuses to run before the first prizes were taken.
        claimed_ = true;
        Grant();
        ShowClaimed();
        // The board stays for the video offer: the claim button goes, the text changes, and the
        // other two buttons arrive 0.2 s later.
        if (isShowAds) {
            if (Button_Claim) Button_Claim->SetActive(false);
            isShowAds = false;
            if (engine::Text* d = Describe.get()) {
                engine::Ref<engine::Text> text(d);
                // The text is swapped while it is invisible: 0.2 s out, the new words, 0.2 s in.
                // The second fade is linked to the text because the callback does not capture the
                // pop-up.
                engine::Tweens::Fade(*d, 0.0f, 0.2f).SetLink(*this).OnComplete([text] {
                    engine::Text* t = text.get();
                    if (!t) return;
                    t->text = LanguageManager::GetGameText(LanguageText::TextBonus_Ads);
                    engine::Tweens::Fade(*t, 1.0f, 0.2f).SetLink(*t);
                });
            }
            engine::Ref<engine::GameObject> close = Button_Close, ads = Button_Ads;
            Common_Expand::delayCall(
                this,
                [close, ads] {
                    if (engine::GameObject* c = close.get()) c->SetActive(true);
                    if (engine::GameObject* a = ads.get()) a->SetActive(true);
                },
                0.2f);
        } else {
            // With no video to offer, the claim ends the pop-up. The next step gets a delay of 2.5
            // here and 1 on the other ways out.
            MoveOut(2.5f);
        }
        return;
    }
    // The video: the same prizes again once it has been watched to its end.
    if (!claimed_) return;
    // Set when the video is requested, not when it ends, so further presses cannot ask for
    // another. CloseClick does not look at this flag, and the close button goes on working.
    isAdsEnd = true;
    Aux_PlatformAndroid::GAEvent(M_Functions::Event_Count_AdsShow_Video_Daily_Click);
    engine::Ref<PopupBonus> self(this);
    // Only the end callback is passed, so showing the video pays nothing by itself. If the pop-up
    // is gone when the video ends, VideoEnd is not reached.
    Aux_PlatformAndroid::showAdVideo(M_Functions::Event_Count_AdsShow_Video_Daily, {},
                                     [self] {
                                         if (PopupBonus* p = self.get()) p->VideoEnd();
                                     },
                                     {});
}

// Pays the second round. videoGranted_ is set before paying, so a repeated end callback adds
// nothing.
void PopupBonus::VideoEnd() {
    if (videoGranted_) return;
    videoGranted_ = true;
    Grant();
    ShowClaimed();
    // Blocks the close button during the 0.2 s wait, which would otherwise let a press start a
    // move-out ahead of the delayed one.
    isCanCloseClick = false;
    engine::Ref<PopupBonus> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            if (PopupBonus* p = self.get()) p->MoveOut(1.0f);
        },
        0.2f);
}

// Runs for the claim and again for the video. Both runs pay the prizes; the VIP extras and the
// step to the next day belong to the first run only, told by grants still being 0.
void PopupBonus::Grant() {
    const bool first = grants == 0;
    ++grants;
    const bool onMap = engine::SceneManager::GetActiveScene().name == "MapSence";
    for (int j = 0; j < static_cast<int>(m_bonus.size()); ++j) {
        const BonusData& b = m_bonus[static_cast<std::size_t>(j)];
        if (b.Type == BonusType::Gold) {
            // Off the map the hook is not called at all. Gold is added here when the scene is
            // another one or the hook returns false; after a true this code adds nothing, so the
            // hook has to account for the gold.
            if (!onMap || !GameHooks::Map().AddGoldFly(b.Count, ResourceItemType::Daily, 2)) {
                M_GameData::AddPlayerGold(b.Count, ResourceItemType::Daily);
                Aux_PlatformAndroid::umengBonus_Gold(2, b.Count, "default");
            }
        } else if (b.Type >= BonusType::Tool_Hammer && b.Type <= BonusType::Tool_Mirror) {
            // The tool is found by subtracting 2 from the bonus value, so the tools must stand in
            // the same order in both enums. Inserting a value into one of them shifts every tool
            // after it.
            M_GameData::AddTool(static_cast<M_Tool_Type>(static_cast<int>(b.Type) - 2), 1,
                                ResourceItemType::Daily);
        }
        // Prize j is recorded under day currentDay + j, and days past the last box are dropped
        // rather than wrapped.
        if (currentDay + j < M_Functions::BonusBoxCount)
            M_GameData::SetBonusTypes(currentDay + j, b.Type);
    }
    if (!first) return; // the video's repeat adds the prizes only: one day a board
    if (M_GameData::GetVIPState() != VIPState::Not_Subscribed) {
        // Six more are added to what the player still has, so unused ones are kept. The 1800 below
        // is in seconds, the half hour shown as "30m" on the gift.
        M_GameData::SetValentineDayFreeToolTime(M_GameData::GetValentineDayFreeToolTime() + 6);
        M_GameData::SetUnlimitedLivesTimeStamp(1800, ResourceItemType::VIP);
        GameHooks::Map().CheckHeadTime();
        M_GameData::SetIsReceivedVIPRewarding(1);
    }
    // The days run from 0 to 6 and start over: (6 + 1) % 7 gives 0.
    M_GameData::SetDailyBonusID((M_GameData::GetDailyBonusID() + 1) % 7);
}

// Display only, since Grant has paid by now. It turns the prizes into lines for the claim pop-up,
// under the names that pop-up uses: the hammer appears as Lollipop, the broom as Rocket and the
// hat as FlyingSaucer.
void PopupBonus::ShowClaimed() {
    std::vector<RewardClaimItemData> lines;
    for (const BonusData& b : m_bonus) {
        RewardClaimItemData line;
        line.number = b.Count;
        switch (b.Type) {
        case BonusType::Gold:
            line.type = RewardClaimItemType::Gold;
            line.id = 2;
            break;
        case BonusType::Tool_Hammer:
            line.type = RewardClaimItemType::Lollipop;
            break;
        case BonusType::Tool_Broom:
            line.type = RewardClaimItemType::Rocket;
            break;
        case BonusType::Tool_Hat:
            line.type = RewardClaimItemType::FlyingSaucer;
            break;
        default:
            // Inside the switch this continues the for loop, so the push_back below is skipped for
            // the type.
            continue; // the board's last two boosters have no line of their own
        }
        lines.push_back(line);
    }
    // Avoids an empty claim pop-up when none of the prizes has a line.
    if (lines.empty()) return;
    if (RewardClaimPopup* claim = RewardClaimPopup::Create())
        claim->Init(lines, nullptr, 0.5f, false);
}

// The common way out. The flag goes down first, so presses during the movement are refused, and
// without a board to move the pop-up is destroyed directly.
void PopupBonus::MoveOut(float chainDelay) {
    isCanCloseClick = false;
    if (engine::GameObject* s = m_Scaler.get())
        UIMovement::GetInstance().UI_MoveOut(s, true, 0.9f);
    else
        engine::Destroy(&gameObject());
    // The continuation is taken out and cleared before it is called, so it runs at most once even
    // if it leads back here. It is called right away, not after the movement; the delay is only
    // handed to it.
    std::function<void(float)> next = std::move(_onClose);
    _onClose = nullptr;
    if (next) next(chainDelay);
}

// Leaves without the video. Prizes from the plain claim are already paid, so closing loses
// nothing.
void PopupBonus::CloseClick() {
    if (!isCanCloseClick) return;
    MoveOut(1.0f);
}

// Used instead of OpenBonus: no prizes are stored, and isVIPPure makes ClaimPrize close the board
// without paying.
void PopupBonus::ShowVIPPure() {
    isVIPPure = true;
    UIMovement::GetInstance().UI_MoveIn(m_Scaler.get());
    if (Ordinary) Ordinary->SetActive(false);
    if (VIP) VIP->SetActive(false);
    if (VIPPure) VIPPure->SetActive(true);
    // Each gift draws its own delay between 0.3 and 0.7 s, so their order varies.
    for (const engine::Ref<engine::GameObject>& g : VIPPureGifts)
        ShowLater(this, g, engine::Random::Range(0.3f, 0.7f));
}
