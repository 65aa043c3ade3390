/*
 * Offers the gifts of an opened pack a second time for a video. InitPack fills the slots,
 * AdsClaimPrize asks for the video, and its callbacks lead to Grant, which pays and opens the
 * claim pop-up; when that is done, ButtonsOut closes this one and runs the stored continuation.
 * CloseClick goes straight to ButtonsOut. hasAwarded limits the payment to one and bEnd the
 * closing to one. The onceMoreShown signal goes up in Awake and has to come down again, through
 * ButtonsOut or OnDestroy, or its listeners would keep waiting.
 */
#include "shop/PopupOnceMore.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/enums/EnumInfo.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "shop/ShopSignals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/PopupPackInMap.h"
#include "ui/RewardClaimPopup.h"
#include "foundation/widgets/WidgetKit.h"
#include "ui/UIMovement.h"

namespace {

// Without a LevelSounds instance the call does nothing.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

} // namespace

void PopupOnceMore::RegisterTemplate() {
    engine::Resources::RegisterTemplate(TemplatePath, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 270);
        auto& p = root.AddComponent<PopupOnceMore>();
        engine::Ref<PopupOnceMore> ref(&p);
        engine::GameObject& outer = WidgetKit::MakePanel(root.transform(), "Scaler", {0, 0},
                                                         {1080, 1920}, engine::Color{0, 0, 0, 0});
        WidgetKit::MakePanel(outer.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& body =
            WidgetKit::MakePanel(outer.transform(), "Scaler", {0, 100}, {960, 1000},
                                 engine::Color{0.98f, 0.9f, 0.75f, 1});
        // The inner "Scaler" is the one that moves out; the curtain belongs to the outer one.
        p.m_Scaler = &body;
        WidgetKit::MakeText(body.transform(), "Title", "Once more?", {0, 420}, {800, 100}, 64,
                            engine::Color{0.35f, 0.18f, 0.1f, 1});
        for (int i = 0; i < 3; ++i) {
            engine::GameObject& slot =
                WidgetKit::MakePanel(body.transform(), "Bonus" + std::to_string(i), {0, 60},
                                     {220, 220}, engine::Color{1, 1, 1, 0.9f});
            engine::GameObject& icon = WidgetKit::MakePanel(
                slot.transform(), "Icon", {0, 20}, {140, 140}, engine::Color{1, 0.85f, 0.3f, 1});
            p.Bonus_Icons.push_back(icon.GetComponent<engine::Image>());
            p.Bonus_Numbers.push_back(&WidgetKit::MakeText(slot.transform(), "Number", "", {0, -80},
                                                           {220, 50}, 40,
                                                           engine::Color{0.35f, 0.18f, 0.1f, 1}));
            // Slots start hidden, and InitPack shows as many as there are gifts.
            slot.SetActive(false);
            p.Go_Bonus.push_back(&slot);
        }
        WidgetKit::MakeButton(body.transform(), "Ads", "Video", {0, -300}, {500, 170},
                              engine::Color{0.3f, 0.5f, 0.9f, 1}, [ref] {
                                  if (PopupOnceMore* o = ref.get()) o->AdsClaimPrize(true);
                              });
        WidgetKit::MakeButton(body.transform(), "Close", "X", {400, 430}, {110, 110},
                              engine::Color{0.7f, 0.3f, 0.3f, 1}, [ref] {
                                  if (PopupOnceMore* o = ref.get()) o->CloseClick();
                              });
        // The order is the lookup: InitPack uses the gift's type as the index, so 0 is Gold, 1
        // Lollipop and 9 Step. A new type needs its sprite at the matching place.
        const char* names[10] = {"Gold",      "Lollipop",   "Rocket",       "FlyingSaucer", "Heart",
                                 "FreeHeart", "PreItemCol", "PreItemCross", "PreItemFive",  "Step"};
        for (const char* n : names)
            p.m_tools.push_back(engine::Sprite::Create(std::string("OnceMore_") + n, {140, 140}));
    });
}

// Three gifts form a triangle with one on top, and two stand side by side. Any other number
// returns an empty list, which callers must check before indexing.
std::vector<engine::Vector2> PopupOnceMore::SlotPositions(int n) {
    if (n == 3) return {{0, 250}, {-270, -130}, {270, -130}};
    if (n == 2) return {{-250, 0}, {250, 0}};
    return {};
}

// Raised on creation, before InitPack has run, so the wait already holds while the gifts are being
// filled in.
void PopupOnceMore::Awake() {
    ShopSignals::onceMoreShown().Invoke(true);
}

// After ButtonsOut the lowering signal belongs to its done callback, which may still be held back
// by a listener. Sending it here as well would end the wait too early, hence the bEnd check.
void PopupOnceMore::OnDestroy() {
    // Gone without its close (the scene left): the map no longer waits for it.
    if (!bEnd) ShopSignals::onceMoreShown().Invoke(false);
}

void PopupOnceMore::InitPack(PackType packType, bool goldChest,
                             const std::vector<ActivityReward>* giftInPack,
                             std::function<void()> callBack) {
    _packType = packType;
    // Stored before the check for gifts, so closing a pop-up that got none still runs the
    // continuation.
    _callBack = std::move(callBack);
    isGoldChest = goldChest;
    if (giftInPack) _giftInPack = *giftInPack;
    if (_giftInPack.empty()) {
        engine::Debug::LogError("PopupOnceMore: no gifts for the pack " +
                                std::to_string(static_cast<int>(packType)));
        return;
    }
    // Drawing stops at the three slots, while _giftInPack keeps the full list that Grant pays.
    const int n = static_cast<int>(std::min<std::size_t>(_giftInPack.size(), Go_Bonus.size()));
    const std::vector<engine::Vector2> at = SlotPositions(n);
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const ActivityReward& g = _giftInPack[k];
        engine::GameObject* slot = Go_Bonus[k].get();
        if (!slot) continue;
        slot->SetActive(true);
        if (k < Bonus_Icons.size())
            if (engine::Image* im = Bonus_Icons[k].get()) {
                // As an unsigned value a negative type becomes huge and fails the same bounds
                // check as one above 9; the icon then keeps its template look.
                const std::size_t type = static_cast<std::size_t>(g.type);
                if (type < m_tools.size()) im->sprite = m_tools[type];
                im->SetNativeSize();
            }
        if (k < Bonus_Numbers.size())
            if (engine::Text* t = Bonus_Numbers[k].get()) {
                t->gameObject().SetActive(true);
                t->text = PopupPackInMap::CountText(g);
            }
        // The list is empty for a single gift, which stays at the template's place, (0, 60).
        if (!at.empty() && slot->transform().isRect())
            static_cast<engine::RectTransform&>(slot->transform()).SetAnchoredPosition(at[k]);
    }
}

// The argument is ignored. Without a video the player gets a tip and the pop-up stays open, so the
// press can be repeated.
void PopupOnceMore::AdsClaimPrize(bool) {
    if (hasAwarded) return;
    if (!Aux_PlatformAndroid::hasAdVideo(true)) {
        Aux_PlatformAndroid::ShowNoAdsTip(false);
        return;
    }
    if (!Aux_PlatformAndroid::hasAdVideo(false) && !M_Functions::IsTestMod()) return;
    Sound(M_Functions::M_AudioName::GetItemReward);
    // One setting serves twice: as the length of the press lock and as the wait between the
    // video's showing and the payment.
    const float delay = Vals::Inst()._adsVideoAwardDelay;
    if (Common_Expand::isTimeLock("ads", delay)) return;
    Aux_PlatformAndroid::GAEvent("Ads:Video:OnceMore:Show:Click");
    engine::Ref<PopupOnceMore> self(this);
    // The payment can come from two sides: this callback, a delay after the video is shown and not
    // where Is4Ios is set, and the end callback below. Whichever comes first pays, and hasAwarded
    // turns the other away.
    auto shown = [self, delay] {
        PopupOnceMore* o = self.get();
        if (!o || Aux_PlatformAndroid::Is4Ios) return;
        Common_Expand::delayCall(
            o,
            [self] {
                if (PopupOnceMore* q = self.get()) q->Grant();
            },
            delay);
    };
    auto end = [self] {
        if (PopupOnceMore* o = self.get()) o->Grant();
    };
    Aux_PlatformAndroid::showAdVideo("Ads:Video:OnceMore:Show", shown, end, nullptr);
}

// Pays first and shows afterwards, so the gifts are the player's even if the claim pop-up is never
// created.
void PopupOnceMore::Grant() {
    if (hasAwarded) return;
    M_GameData::GetGiftInPackReward(_giftInPack, _packType, isGoldChest);
    hasAwarded = true;
    std::vector<RewardClaimItemData> lines;
    for (const ActivityReward& g : _giftInPack) {
        const int t = static_cast<int>(g.type);
        RewardClaimItemData d;
        // Types 1 to 5 have the same numbers in both enums, so 3 stays 3 and the two must be kept
        // in step. Any other type, such as 0, is listed as gold.
        d.type = t >= 1 && t <= 5 ? static_cast<RewardClaimItemType>(t) : RewardClaimItemType::Gold;
        d.number = g.number;
        lines.push_back(d);
    }
    engine::Ref<PopupOnceMore> self(this);
    // Closing waits for the claim pop-up's callback. If that pop-up cannot be made, the else
    // branch closes at once, otherwise the map would go on waiting.
    if (RewardClaimPopup* claim = RewardClaimPopup::Create())
        claim->Init(
            lines,
            [self](const std::vector<RewardClaimItemData>&) {
                if (PopupOnceMore* o = self.get()) o->ButtonsOut(true);
            },
            0.5f, false);
    else
        ButtonsOut(true);
}

// The single way out for the close button and the grant; bEnd makes a second call do nothing.
void PopupOnceMore::ButtonsOut(bool bCallBack) {
    if (bEnd) return;
    bEnd = true;
    // The map's wait and the continuation do not hang on this object, which the mover destroys.
    std::function<void()> cb = bCallBack ? _callBack : nullptr;
    _callBack = nullptr;
    // The wait is lifted before the continuation runs, so the next step does not meet a signal
    // that is still up.
    auto done = [cb] {
        ShopSignals::onceMoreShown().Invoke(false);
        if (cb) cb();
    };
    // A listener that sets held takes over the duty to call done later. If none does, done runs
    // here, before the pop-up starts to move.
    bool held = false;
    ShopSignals::onceMoreClosing().Invoke(done, held);
    if (!held) done();
    Sound(M_Functions::M_AudioName::PopEnd);
    UIMovement::GetInstance().UI_MoveOut(m_Scaler.get(), true, 0.9f);
}

// Declining the video still runs the continuation, so the map goes on either way.
void PopupOnceMore::CloseClick() {
    ButtonsOut(true);
}
