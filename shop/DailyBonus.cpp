/*
 * Shows the seven-day bonus board and hands the day's prizes to the claim pop-up. Open builds the
 * board from its template; Start reads the saved day, draws the prizes and paints the boxes, then
 * starts Reveal. From there the steps chain: Reveal pops the icons in random order, ShowToday
 * drops in today's label, and CloseBoard fades the board and opens the pop-up with the drawn
 * prizes and the caller's close callback. There are seven day groups but more boxes, because the
 * seventh day owns boxes 6 to 8.
 */
#include "shop/DailyBonus.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/Debug.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/tuning/M_Functions.h"
#include "shop/PopupBonus.h"
#include "foundation/widgets/CustomOutline.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// Days count from 0, so this is both the last group's index and the index of its first box.
constexpr int kSeventhDay = 6;
// Room left at each side of a day's label: its outline and shadow reach past its letters.
constexpr float kLabelMargin = 12;

// Needs the day texts to be consecutive in LanguageText, starting at Day1: index 2 gives the entry
// two after it.
LanguageText DayKey(int i) {
    return static_cast<LanguageText>(static_cast<int>(LanguageText::Day1) + i);
}

// Tints a box's icon by its saved type; a type without a case gets the brown default.
engine::Color BoxColor(int type) {
    switch (static_cast<BonusType>(type)) {
    case BonusType::Gold:
        return {1, 0.82f, 0.2f, 1};
    case BonusType::Tool_Hammer:
        return {0.95f, 0.4f, 0.6f, 1};
    case BonusType::Tool_Broom:
        return {0.4f, 0.6f, 0.95f, 1};
    case BonusType::Tool_Hat:
        return {0.6f, 0.4f, 0.9f, 1};
    case BonusType::Tool_Hand:
        return {0.4f, 0.8f, 0.5f, 1};
    case BonusType::Tool_Mirror:
        return {0.7f, 0.9f, 0.95f, 1};
    default:
        return {0.75f, 0.5f, 0.3f, 1};
    }
}

} // namespace

// Registers the builder of the whole board. Icons, OK marks and the VIP badge are built hidden,
// and Start, RefreshBoxes and Reveal show them when due.
void DailyBonus::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 240);
        root.AddComponent<engine::CanvasGroup>();
        auto& b = root.AddComponent<DailyBonus>();
        engine::GameObject& curtain = WidgetKit::MakePanel(root.transform(), "Curtain", {0, 0},
                                                           {1080, 1920}, engine::Color{0, 0, 0, 1});
        b.m_Curtain = curtain.GetComponent<engine::Image>();
        b.m_DownBg = WidgetKit::MakePanel(root.transform(), "DownBg", {0, -60}, {1000, 1300},
                                          engine::Color{0.96f, 0.9f, 0.8f, 1})
                         .GetComponent<engine::Image>();
        b.m_upBg = WidgetKit::MakePanel(root.transform(), "UpBg", {0, 640}, {1000, 180},
                                        engine::Color{0.9f, 0.45f, 0.35f, 1})
                       .GetComponent<engine::Image>();
        WidgetKit::MakeText(root.transform(), "Title", "Daily bonus", {0, 640}, {900, 150}, 72);
        engine::GameObject& lines =
            WidgetKit::MakeNode(root.transform(), "Lines", {0, 0}, {1080, 1920});
        b.Lines = &lines.AddComponent<engine::CanvasGroup>();
        for (int row = 0; row < 3; ++row)
            WidgetKit::MakePanel(lines.transform(), "Line" + std::to_string(row),
                                 {0, 300.0f - 380.0f * row + 190}, {920, 6},
                                 engine::Color{0.7f, 0.55f, 0.4f, 1});
        // The order matters: entry 0 is the closed box and entries 1 to 6 the prizes, so
        // RefreshBoxes can use a saved type directly as the index.
        b.BoxIcons.push_back(engine::Sprite::Create("DailyBox", {40, 40}));
        for (int t = 1; t <= 6; ++t)
            b.BoxIcons.push_back(
                engine::Sprite::Create("DailyPrize" + std::to_string(t), {40, 40}));
        const engine::Color dark{0.3f, 0.18f, 0.1f, 1};
        for (int day = 0; day < 7; ++day) {
            // Days 1 to 6 in two rows of three, the seventh across the bottom row.
            const bool last = day == kSeventhDay;
            // Day index 4, for example, is column 1 of row 1 and lands at x = 0, y = -80.
            const engine::Vector2 at =
                last ? engine::Vector2{0, -460}
                     : engine::Vector2{-300.0f + 300.0f * (day % 3), 300.0f - 380.0f * (day / 3)};
            const engine::Vector2 size =
                last ? engine::Vector2{880, 340} : engine::Vector2{280, 340};
            // The object names are relied on elsewhere: Reveal compares a parent with "Nomus6",
            // and RefreshBoxes finds "OK" and "Box/Text" below each group. Renaming one here
            // breaks those lookups.
            engine::GameObject& group =
                WidgetKit::MakePanel(root.transform(), "Nomus" + std::to_string(day), at, size,
                                     engine::Color{0.62f, 0.4f, 0.28f, 1});
            b.Nomus[static_cast<std::size_t>(day)] = &group;
            engine::GameObject& box = WidgetKit::MakePanel(group.transform(), "Box", {0, -130},
                                                           {size.x, 70}, engine::Color{0, 0, 0, 0});
            // The label stays inside its card.
            b.Days[static_cast<std::size_t>(day)] = &WidgetKit::MakeText(
                box.transform(), "Text", "", {0, 0}, {size.x - 2 * kLabelMargin, 150}, 48, dark);
            const int icons = last ? 3 : 1;
            for (int k = 0; k < icons; ++k) {
                // The seventh group gets boxes 6, 7 and 8 at x = -260, 0 and 260; every other
                // group has one box with its own day's index.
                const int n = last ? kSeventhDay + k : day;
                const float x = last ? -260.0f + 260.0f * k : 0.0f;
                engine::GameObject& icon =
                    WidgetKit::MakePanel(group.transform(), "Icon" + std::to_string(n), {x, -20},
                                         {40, 40}, engine::Color{1, 1, 1, 1});
                // The small scale is where the pop in Reveal starts from.
                icon.transform().localScale = engine::Vector3{0.4f, 0.4f, 1};
                icon.SetActive(false);
                b.BonusIcons[static_cast<std::size_t>(n)] = icon.GetComponent<engine::Image>();
            }
            engine::GameObject& ok = WidgetKit::MakePanel(
                group.transform(), "OK", {90, 120}, {70, 70}, engine::Color{0.3f, 0.75f, 0.3f, 1});
            WidgetKit::MakeText(ok.transform(), "Text", "OK", {0, 0}, {70, 70}, 32);
            ok.SetActive(false);
        }
        engine::GameObject& vip = WidgetKit::MakePanel(root.transform(), "VIPReward", {380, 640},
                                                       {160, 90}, engine::Color{0.8f, 0.4f, 1, 1});
        WidgetKit::MakeText(vip.transform(), "Text", "VIP", {0, 0}, {160, 90}, 44);
        vip.SetActive(false);
        b.VIPReward = &vip;
        b.m_Curves = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        b.m_todayCurves = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
        // The claim pop-up's template is registered on demand, so that the lookup below finds it.
        if (!engine::Resources::FindTemplate(PopupBonus::kTemplate)) PopupBonus::RegisterTemplate();
        b.PopupBonus = engine::Resources::FindTemplate(PopupBonus::kTemplate);
    });
}

// Registers the template on first use and makes a new board at each call. The callback is not run
// by the board in the normal course: CloseBoard passes it to the claim pop-up.
DailyBonus* DailyBonus::Open(std::function<void(float)> onClose) {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    auto* b =
        engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{}).GetComponent<DailyBonus>();
    if (b) b->_onClose = std::move(onClose);
    return b;
}

// Prepares the board from the saved state before any animation starts. On day 0 the saved box
// types are reset before RefreshBoxes reads them, so a new round starts with closed boxes.
void DailyBonus::Start() {
    // The true argument takes in the texts of inactive objects too, such as the hidden OK marks.
    for (engine::Text* t : gameObject().GetComponentsInChildren<engine::Text>(true))
        Common_Expand::SetFont(t);
    TotalRate = std::accumulate(Rates.begin(), Rates.end(), 0.0f);
    if (M_GameData::GetDailyBonusID() == 0) M_GameData::ResetBonusTypes();
    if (engine::GameObject* v = VIPReward.get())
        v->SetActive(M_GameData::GetVIPState() != VIPState::Not_Subscribed);
    M_GameData::SetIsReceivedVIPRewarding(0);
    m_CurrentDay = M_GameData::GetDailyBonusID();
    for (int i = 0; i < 7; ++i) {
        engine::Text* label = Days[static_cast<std::size_t>(i)].get();
        // Today's label is left alone here, as ShowToday gives it its own text, colour and
        // entrance.
        if (!label || i == m_CurrentDay) continue;
        label->text = LanguageManager::GetGameText(DayKey(i));
        label->color = i > m_CurrentDay ? Color_Day : Color_AlreadyDay;
        engine::Tweens::Fade(*label, 1.0f, 1.0f).SetLink(*this);
    }
    BonusDatas.clear();
    // One prize for each box of the day's group: three on the seventh day, otherwise one.
    const int draws = m_CurrentDay == kSeventhDay ? 3 : 1;
    for (int i = 0; i < draws; ++i)
        BonusDatas.push_back(GetRandomData());
    RefreshBoxes();
    StartCoroutine(Reveal());
}

// Draws one prize. A saved counter fixes the player's first two draws, gold and then a hammer;
// from then on it stays at 3 and the weights in Rates decide. The counter moves with each draw,
// not each day.
BonusData DailyBonus::GetRandomData() {
    BonusData data;
    DayTime = engine::Prefs::GetInt("PlayerDailyTimes", 1);
    if (DayTime == 1) {
        data.Type = BonusType::Gold;
        data.Count = engine::Random::Range(40, 80);
        engine::Prefs::SetInt("PlayerDailyTimes", 2);
        return data;
    }
    if (DayTime == 2) {
        data.Type = BonusType::Tool_Hammer;
        engine::Prefs::SetInt("PlayerDailyTimes", 3);
        return data;
    }
    const float total = std::accumulate(Rates.begin(), Rates.end(), 0.0f);
    // With no positive weight there is nothing to choose from, so the draw falls back to gold and
    // logs it.
    if (total <= 0) {
        engine::Debug::LogError("daily bonus: no weight above 0, the prize is gold");
        data.Type = BonusType::Gold;
        data.Count = engine::Random::Range(40, 80);
        return data;
    }
    // r lies in [0, total]; r == total (or a rounding gap at the end) takes the last type
    // that can be drawn, so every draw yields a prize.
    const float r = engine::Random::Range(0.0f, total);
    int pick = -1;
    float sum = 0;
    for (int i = 0; i < static_cast<int>(Rates.size()); ++i) {
        // Each weight owns a stretch of the line from 0 to total. If the weights began 50, 30, a
        // draw of 60 would fail 60 < 50, pass 60 < 80 and pick index 1. A weight of 0 adds no
        // length and is never picked here.
        sum += Rates[static_cast<std::size_t>(i)];
        if (r < sum) {
            pick = i;
            break;
        }
    }
    // Searching from the end for a weight above 0 keeps a type that is switched off from being
    // given by the rounding case.
    if (pick < 0)
        for (int i = static_cast<int>(Rates.size()) - 1; i >= 0 && pick < 0; --i)
            if (Rates[static_cast<std::size_t>(i)] > 0) pick = i;
    // The weights start at index 0 and the prize types at 1, hence the shift. Only the first type,
    // gold, gets a random amount.
    data.Type = static_cast<BonusType>(pick + 1);
    if (pick == 0) data.Count = engine::Random::Range(40, 80);
    return data;
}

// Paints every box from the saved types, then marks the claimed days. The second loop covers the
// seven groups only, so the seventh day counts as claimed by box 6 alone.
void DailyBonus::RefreshBoxes() {
    m_BoxTypes = M_GameData::GetBonusTypes();
    for (int i = 0; i < M_Functions::BonusBoxCount; ++i) {
        engine::Image* icon = BonusIcons[static_cast<std::size_t>(i)].get();
        const int type = m_BoxTypes[static_cast<std::size_t>(i)];
        // A type without a sprite leaves the icon as it was instead of reading past the list.
        if (!icon || type < 0 || type >= static_cast<int>(BoxIcons.size())) continue;
        icon->sprite = BoxIcons[static_cast<std::size_t>(type)];
        icon->color = BoxColor(type);
        icon->SetNativeSize();
    }
    for (int day = 0; day < 7; ++day) {
        engine::GameObject* group = Nomus[static_cast<std::size_t>(day)].get();
        if (!group) continue;
        // Type 0 means the box is still closed; a claimed day shows its OK mark, loses its label
        // and turns white.
        const bool claimed = m_BoxTypes[static_cast<std::size_t>(day)] != 0;
        engine::Transform* ok = group->transform().Find("OK");
        if (ok) ok->gameObject().SetActive(claimed);
        if (!claimed) continue;
        if (engine::Transform* text = group->transform().Find("Box/Text"))
            text->gameObject().SetActive(false);
        if (auto* img = group->GetComponent<engine::Image>()) img->color = engine::Color::white();
    }
}

// Fades in the backgrounds, then opens the boxes in random order. Six waits of 0.02 s and a last
// one of 0.8 s make about 0.92 s before today's label appears.
engine::Routine DailyBonus::Reveal() {
    if (engine::Image* c = m_Curtain.get()) {
        // Each fade starts from alpha 0, set here by hand. The curtain stops at 0.6, so what lies
        // behind the board stays dimly visible.
        c->color.a = 0;
        engine::Tweens::Fade(*c, 0.6f, 1.0f).SetLink(*this);
    }
    for (engine::Image* bg : {m_DownBg.get(), m_upBg.get()})
        if (bg) {
            bg->color.a = 0;
            engine::Tweens::Fade(*bg, 1.0f, 1.0f).SetLink(*this);
        }
    if (engine::CanvasGroup* l = Lines.get()) {
        l->alpha = 0;
        engine::Tweens::Fade(*l, 1.0f, 1.0f).SetLink(*this);
    }
    // Boxes 7 and 8 open with box 6, the seventh day's group.
    std::vector<int> candidates{0, 1, 2, 3, 4, 5, 6};
    // Shows an icon, lifts it by 50 and grows it from 0.4 to 3.5, which brings a 40-unit sprite to
    // 140. A missing icon is ignored.
    auto pop = [this](engine::Image* icon) {
        if (!icon) return;
        icon->gameObject().SetActive(true);
        engine::Transform& t = icon->transform();
        engine::Tweens::LocalMoveY(t, t.localPosition.y + 50, 0.8f)
            .SetEase(m_Curves)
            .SetLink(*this);
        engine::Tweens::Scale(t, 3.5f, 0.8f).SetEase(m_Curves).SetLink(*this);
    };
    while (!candidates.empty()) {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const int n = candidates[static_cast<std::size_t>(k)];
        engine::Image* icon = BonusIcons[static_cast<std::size_t>(n)].get();
        engine::Transform* parent = icon ? icon->transform().parent() : nullptr;
        // The seventh day is recognised by its group's name, and its three boxes open in the same
        // step.
        if (parent && parent->gameObject().name == "Nomus6") {
            for (int j = kSeventhDay; j < M_Functions::BonusBoxCount; ++j)
                pop(BonusIcons[static_cast<std::size_t>(j)].get());
        } else {
            pop(icon);
        }
        // Removing the drawn entry means each group opens once and the loop ends after seven
        // rounds.
        candidates.erase(candidates.begin() + k);
        // The last wait equals the length of the pop tweens, so the final icon has settled before
        // ShowToday runs.
        co_await engine::WaitForSeconds{candidates.empty() ? 0.8f : 0.02f};
    }
    revealed = true;
    ShowToday();
}

// Drops today's label into place at double size and closes the board when it lands. If the day is
// outside 0 to 6 or its label is missing, the board closes at once, so the claim pop-up is still
// reached.
void DailyBonus::ShowToday() {
    engine::Text* label = m_CurrentDay >= 0 && m_CurrentDay < 7
                              ? Days[static_cast<std::size_t>(m_CurrentDay)].get()
                              : nullptr;
    if (!label) {
        CloseBoard();
        return;
    }
    label->text = LanguageManager::GetGameText(LanguageText::Today);
    label->color = Color_Today;
    label->fontSize = 120;
    // At that size the word is wider than a card in most languages: it shrinks to its card
    // rather than spill over the neighbouring days, and keeps the full size where it fits.
    label->resizeTextForBestFit = true;
    // Caps the best fit at the size just set, so the text can shrink but not grow beyond 120.
    label->resizeTextMaxSize = label->fontSize;
    engine::GameObject& go = label->gameObject();
    // An outline or shadow that is already there is reused, so the label does not carry two.
    auto* outline = go.GetComponent<CustomOutline>();
    if (!outline) outline = &go.AddComponent<CustomOutline>();
    outline->effectColor = Color_TodayOutline;
    outline->m_size = 4;
    auto* shadow = go.GetComponent<engine::Shadow>();
    if (!shadow) shadow = &go.AddComponent<engine::Shadow>();
    shadow->effectColor = Color_TodayShadow;
    engine::Transform& t = go.transform();
    // The resting height is read before the label is raised by 300, because the tween has to bring
    // it back to exactly that point.
    const float y = t.localPosition.y;
    t.localPosition.y = y + 300;
    t.localScale = engine::Vector3{2, 2, 1};
    engine::Tweens::Scale(t, 1.0f, 0.6f).SetEase(m_todayCurves).SetLink(*this);
    engine::Ref<DailyBonus> self(this);
    engine::Tweens::LocalMoveY(t, y, 0.6f).SetEase(m_todayCurves).SetLink(*this).OnComplete([self] {
        if (DailyBonus* b = self.get()) b->CloseBoard();
    });
}

// Waits 0.2 s, then fades the board out and opens the claim pop-up over it at the same time. The
// delayed call holds a reference, so nothing happens if the board is gone by then.
void DailyBonus::CloseBoard() {
    if (M_GameData::GetDailyBonusID() == 0) M_GameData::ResetBonusTypes();
    engine::Ref<DailyBonus> self(this);
    Common_Expand::delayCall(
        this,
        [self] {
            DailyBonus* b = self.get();
            if (!b) return;
            // With a canvas group the board fades for 0.8 s and is destroyed at the end; without
            // one it goes straight away.
            if (auto* g = b->gameObject().GetComponent<engine::CanvasGroup>()) {
                engine::Tweens::Fade(*g, 0.0f, 0.8f).SetLink(*b).OnComplete([self] {
                    if (DailyBonus* d = self.get()) engine::Destroy(&d->gameObject());
                });
            } else {
                engine::Destroy(&b->gameObject());
            }
            // With no pop-up to pass the callback to, it is called here with 0, so the caller
            // still learns that the board has closed.
            if (!b->PopupBonus) {
                engine::Debug::LogError("daily bonus: no claim pop-up template");
                if (b->_onClose) b->_onClose(0);
                return;
            }
            // The leading :: is needed because the member PopupBonus, the template, hides the
            // class of the same name.
            auto* popup = engine::Instantiate(*b->PopupBonus, engine::Vector3{}, engine::Vector3{})
                              .GetComponent<::PopupBonus>();
            if (!popup) return;
            // The callback is set before OpenBonus, so it is in place once the pop-up starts
            // working with the prizes.
            popup->_onClose = b->_onClose;
            popup->OpenBonus(b->BonusDatas, b);
        },
        0.2f);
}
