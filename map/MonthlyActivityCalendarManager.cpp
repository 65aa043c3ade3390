// The monthly calendar pop-up:
//   template          the code-built look: curtain, panel, title, scrolled icons, bar, prizes
//   opening           texts, icons sliding in, the bar, the prizes' bubbles and hands
//   prizes            the two buttons and the payment of n skins (500 gold per missing skin)
//   closing           the parts fly apart, the pop-up fades, the map's chain goes on
#include "map/MonthlyActivityCalendarManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "activities/ActivityManage.h"
#include "activities/Activity_Config.h"
#include "engine/Animation.h"
#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Skeleton.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "foundation/helpers/Common_Expand.h"
#include "foundation/pools/PoolMaster.h"
#include "foundation/pools/PoolType.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/sound/LevelSounds.h"
#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageUtil.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/widgets/WidgetKit.h"
#include "map/HeadInMap.h"
#include "map/MapsManager.h"
#include "map/MonthlyActivityIconItem.h"
#include "map/Skin_Config.h"
#include "platform/Aux_PlatformAndroid.h"
#include "ui/RewardClaimPopup.h"
#include "ui/UIMovement.h"

namespace {

// Does nothing when no LevelSounds instance exists, so callers need no check of their own.
void Sound(const std::string& name) {
    if (LevelSounds* s = LevelSounds::Instance()) s->PlayAudio(name);
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Looks the child up by name and tolerates both a null parent and a missing child, which lets
// CloseButtonClick hide parts without testing each one.
void HideChild(engine::Transform* t, const char* name) {
    if (!t) return;
    if (engine::Transform* c = t->Find(name)) c->gameObject().SetActive(false);
}

// Icons sit at x = -344 and x = +344. kRowStep is the distance between rows of icons, while
// kRowHeight is what each row adds to the height of the scrolled content.
constexpr float kColumnX = 344;
constexpr float kRowStep = 564;
constexpr float kRowHeight = 656;

} // namespace

// ---- template ---------------------------------------------------------------------------------

void MonthlyActivityCalendarManager::RegisterTemplate() {
    // The icon template has to exist first, because the calendar's builder looks it up by name and
    // keeps the result for BuildRoutine to instantiate.
    if (!engine::Resources::FindTemplate(MonthlyActivityIconItem::kTemplate))
        MonthlyActivityIconItem::RegisterTemplate();
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        WidgetKit::MakeCanvasOn(root, 240);
        auto& m = root.AddComponent<MonthlyActivityCalendarManager>();
        m.m_MonthlyActivityCalendarItem =
            engine::Resources::FindTemplate(MonthlyActivityIconItem::kTemplate);
        engine::Ref<MonthlyActivityCalendarManager> self(&m);
        // Turns a member function into a click handler. The handler holds a Ref instead of a bare
        // pointer and resolves it on each click, so a click that arrives after the component is
        // gone does nothing.
        auto call = [self](void (MonthlyActivityCalendarManager::*fn)()) {
            return [self, fn] {
                if (MonthlyActivityCalendarManager* c = self.get()) (c->*fn)();
            };
        };

        engine::GameObject& top =
            WidgetKit::MakeNode(root.transform(), "TopScaler", {0, 0}, {1080, 1920});
        m.topScaler = &top.transform();
        // The curtain is a sibling of Scaler, not its child, so moving Scaler out does not carry
        // it along. CloseButtonClick finds it by the name "Curtain" and hides it, and does the
        // same with "bg" and "roulight"; renaming any of them here must be matched there.
        WidgetKit::MakePanel(top.transform(), "Curtain", {0, 0}, {1080, 1920},
                             engine::Color{0, 0, 0, 0.6f});
        engine::GameObject& scaler =
            WidgetKit::MakeNode(top.transform(), "Scaler", {0, 0}, {1080, 1920});
        scaler.AddComponent<engine::CanvasGroup>();
        m.m_Scaler = &scaler;
        WidgetKit::MakeImage(scaler.transform(), "bg", {0, -40}, {1040, 1500},
                             engine::Color{1, 0.9f, 0.75f, 1});

        engine::GameObject& head =
            WidgetKit::MakeNode(scaler.transform(), "Top", {0, 760}, {1040, 200});
        m.m_TopObj = &head;
        m.m_MonthText = &WidgetKit::MakeText(head.transform(), "Month", "", {0, 0}, {900, 120}, 72,
                                             engine::Color{0.45f, 0.2f, 0.1f, 1});
        WidgetKit::MakeButton(head.transform(), "Close", "X", {440, 40}, {120, 120},
                              engine::Color{0.85f, 0.3f, 0.3f, 1},
                              call(&MonthlyActivityCalendarManager::CloseButtonClick));

        // The icons scroll in a window between the title and the bar.
        engine::GameObject& view =
            WidgetKit::MakeNode(scaler.transform(), "Scroll", {0, 90}, {1000, 1180});
        auto& scroll = view.AddComponent<engine::ScrollRect>();
        m.m_kContentScrollRect = &scroll;
        // One row high to begin with; BuildRoutine sets the real height once it knows how many
        // icons there are.
        engine::GameObject& content =
            WidgetKit::MakeNode(view.transform(), "Content", {0, 0}, {1000, kRowHeight});
        m.m_ContentRectTrans = content.GetComponent<engine::RectTransform>();
        scroll.content = m.m_ContentRectTrans;
        WidgetKit::MakeImage(content.transform(), "roulight", {0, 0}, {1000, 1000},
                             engine::Color{1, 1, 0.8f, 0.25f});
        engine::GameObject& items =
            WidgetKit::MakeNode(content.transform(), "Items", {0, 0}, {1000, kRowHeight});
        m.m_ItemParentTrans = items.GetComponent<engine::RectTransform>();

        engine::GameObject& bottom =
            WidgetKit::MakeNode(scaler.transform(), "Bottom", {0, -700}, {1040, 320});
        m.m_ButtomObj = &bottom;
        WidgetKit::MakeImage(bottom.transform(), "BarBg", {-60, 0}, {760, 60},
                             engine::Color{0.5f, 0.35f, 0.25f, 1});
        engine::Image& bar = WidgetKit::MakeImage(bottom.transform(), "Bar", {-60, 0}, {740, 44},
                                                  engine::Color{0.98f, 0.75f, 0.2f, 1});
        bar.type = engine::Image::Type::Filled;
        bar.fillMethod = engine::Image::FillMethod::Horizontal;
        // Starts empty so that BuildRoutine can sweep the bar up to the current share of stamps.
        bar.fillAmount = 0;
        m.m_ProgressBar = &bar;
        struct PrizeLook {
            float x;
            const char* name;
            void (MonthlyActivityCalendarManager::*click)();
        };
        // The bar is 740 wide and centred on -60, so it runs from -430 to 310. The first prize
        // therefore stands at its middle and the second just past its right end.
        const PrizeLook prizes[2] = {
            {-60, "prize1", &MonthlyActivityCalendarManager::OnFirstPrizeButtonClick},
            {380, "prize2", &MonthlyActivityCalendarManager::OnSecondPrizeButtonClick}};
        for (int i = 0; i < 2; ++i) {
            engine::Button& b = WidgetKit::MakeButton(
                bottom.transform(), prizes[i].name, "", {prizes[i].x, 20}, {150, 150},
                engine::Color{0.9f, 0.5f, 0.2f, 1}, call(prizes[i].click));
            // The bubble hangs on Bottom, not on the button, so it does not bounce with the prize
            // and TakePrize has to hide it separately. It is built inactive, and ShowPrize reveals
            // it.
            engine::GameObject& bubble =
                WidgetKit::MakePanel(bottom.transform(), i == 0 ? "PaoPao1" : "PaoPao2",
                                     {prizes[i].x, 190}, {300, 130}, engine::Color{1, 1, 1, 1});
            engine::Text& one =
                WidgetKit::MakeText(bubble.transform(), "Count", "", {0, 25}, {280, 60}, 36,
                                    engine::Color{0.35f, 0.2f, 0.1f, 1});
            engine::Text& random =
                WidgetKit::MakeText(bubble.transform(), "Random", "", {0, -30}, {280, 50}, 30,
                                    engine::Color{0.35f, 0.2f, 0.1f, 1});
            bubble.SetActive(false);
            // The hand is a child of the button, so it moves and scales with the prize and
            // disappears when the prize is deactivated.
            engine::GameObject& hand =
                engine::GameObject::Create(i == 0 ? "Hand1" : "Hand2", &b.transform());
            WidgetKit::PlaceRect(hand, {40, -60}, {120, 120});
            auto& sk = hand.AddComponent<engine::SkeletonGraphic>();
            sk.skeletonData = engine::SkeletonData::Load(kHandSkeleton);
            // The hand overlaps the button; as a raycast target it would catch taps meant for the
            // prize.
            sk.raycastTarget = false;
            hand.SetActive(false);
            if (i == 0) {
                m.m_prize1 = &b.gameObject();
                m.m_PopPaoPao1 = &bubble;
                m.One = &one;
                m.OneRandom = &random;
                m.m_Hand1 = &sk;
            } else {
                m.m_prize2 = &b.gameObject();
                m.m_PopPaoPao2 = &bubble;
                m.Two = &one;
                m.TwoRandom = &random;
                m.m_Hand2 = &sk;
            }
        }
    });
}

void ActivityPopups::RegisterMonthlyActivityCalendar() {
    if (!engine::Resources::FindTemplate(kMonthlyActivityCalendar))
        MonthlyActivityCalendarManager::RegisterTemplate();
}

// Only passes the two flags on, and does nothing if the object carries no calendar component. The
// flags are read when the calendar closes, so they must be set before that.
void ActivityPopups::ShowMonthlyActivityCalendar(engine::GameObject& calendar, bool isOpen,
                                                 bool bCallEndFunc) {
    if (auto* c = calendar.GetComponent<MonthlyActivityCalendarManager>())
        c->SetShowIsOpen(isOpen, bCallEndFunc);
}

// Registers the template on first use, so callers need not have registered it beforehand. The
// returned pointer is the component on the new instance's root, which the engine owns.
MonthlyActivityCalendarManager* MonthlyActivityCalendarManager::Create() {
    const engine::Template* t = engine::Resources::FindTemplate(kTemplate);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::FindTemplate(kTemplate);
    }
    engine::GameObject& go = engine::Instantiate(*t, engine::Vector3{}, engine::Vector3{});
    return go.GetComponent<MonthlyActivityCalendarManager>();
}

// ---- the month's rules ------------------------------------------------------------------------

std::vector<const ActivityInfo*> MonthlyActivityCalendarManager::ShownActivities() {
    // Walks groups and entries from last to first, so of several entries with the same name the
    // latest eligible one wins, and later groups come first in the calendar. The result holds
    // pointers into the config's data, not copies, so it is good only while that data stays
    // unchanged.
    std::vector<const ActivityInfo*> shown;
    std::set<ActivityName> seen;
    const std::vector<ActivityGroup>& groups = Activity_Config::Inst().Groups();
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        for (auto e = g->activityInfos.rbegin(); e != g->activityInfos.rend(); ++e) {
            const ActivityInfo& info = e->activityInfo;
            // A name is marked as seen only once an entry passes both tests, so an entry with
            // bShowInMonth off does not block an earlier one of the same name that has it on.
            if (!info.bShowInMonth || seen.count(info.name)) continue;
            if (!ActivityManage::bInActivityTime(info.name)) continue;
            seen.insert(info.name);
            shown.push_back(&info);
        }
    return shown;
}

// Share of the bar to fill: 3 stamps of 12 give 0.25, and 15 of 12 are clamped to 1. A count of
// zero or less gives a full bar, which also avoids dividing by zero.
float MonthlyActivityCalendarManager::BarFill(int stamps, int count) {
    if (count <= 0) return 1.0f;
    return std::clamp(static_cast<float>(stamps) / static_cast<float>(count), 0.0f, 1.0f);
}

// Months 2 to 12 map by arithmetic onto enum values 224 to 234, so those entries must stay
// consecutive and keep their numbers. January and anything out of range, such as 0, fall back to
// Month_1.
LanguageText MonthlyActivityCalendarManager::MonthKey(int month) {
    if (month < 2 || month > 12) return LanguageText::Month_1;
    return static_cast<LanguageText>(222 + month);
}

// Returns false and leaves key untouched for an activity that is not listed, so the caller must
// test the result before using key. A new activity needs its own case here to get a name.
bool MonthlyActivityCalendarManager::NameKey(ActivityName name, LanguageText& key) {
    switch (name) {
    case ActivityName::Ice:
        key = LanguageText::Month_Ice;
        return true;
    case ActivityName::Pearl:
        key = LanguageText::Month_Pearl;
        return true;
    case ActivityName::RichMan:
        key = LanguageText::Month_RichMan;
        return true;
    case ActivityName::OneWin:
        key = LanguageText::Month_OneWin;
        return true;
    case ActivityName::TotalWin:
        key = LanguageText::Month_TotalWin;
        return true;
    case ActivityName::DeliciousCandy:
        key = LanguageText::Month_DeliciousCandy;
        return true;
    case ActivityName::LuckyEggs:
        key = LanguageText::Month_LuckEggs;
        return true;
    case ActivityName::CandyBoom:
        key = LanguageText::Month_CandyBoom;
        return true;
    case ActivityName::Joker:
        key = LanguageText::Month_Joker;
        return true;
    case ActivityName::LilySale:
        key = LanguageText::Month_LilySale;
        return true;
    case ActivityName::ChallengeUnFullLevel:
        key = LanguageText::Month_ChallengeUnFullLevel;
        return true;
    case ActivityName::Watering:
        key = LanguageText::Month_Watering;
        return true;
    case ActivityName::Fertilizer:
        key = LanguageText::Month_Fertilizer;
        return true;
    case ActivityName::DoubleSweet:
        key = LanguageText::DoubleSweet_title;
        return true;
    default:
        return false;
    }
}

// ---- opening ----------------------------------------------------------------------------------

void MonthlyActivityCalendarManager::SetShowIsOpen(bool isOpen, bool bCallEndFunc) {
    // Nothing happens yet: both values wait for CloseButtonClick, which uses them to decide
    // whether and how to tell the map.
    m_bIsOpen = isOpen;
    m_bCallEndFunc = bCallEndFunc;
}

void MonthlyActivityCalendarManager::Start() {
    Sound(M_Functions::M_AudioName::PopShow);
    if (engine::Transform* t = topScaler.get()) t->localScale = engine::Vector3::one();
    M_GameData::isOpenMonthlyActivityCalendarPopup = false;
    // The reward list is refreshed before any prize can be taken, because _showSkinRewardClain
    // draws its skins from Skin_Config.
    if (Skin_Config* skins = Skin_Config::Inst()) skins->RefreshCurMonthSkinRewardList();
    StartCoroutine(BuildRoutine());
}

engine::Routine MonthlyActivityCalendarManager::BuildRoutine() {
    // The rest runs a frame after Start. shownCount, which the prize buttons compare the stamps
    // with, is set only after this wait.
    co_await engine::NextFrame{};
    // Texts, in the language's font; the Chinese "random" lines are set larger.
    const bool chinese = LanguageUtil::instance().languageType() == LanguageType::SimpleChinese ||
                         LanguageUtil::instance().languageType() == LanguageType::ComplexChinese;
    struct Line {
        engine::Text* text;
        LanguageText key;
        bool random;
    };
    for (const Line& l : {Line{One.get(), LanguageText::month_onerandom, false},
                          Line{Two.get(), LanguageText::month_tworandom, false},
                          Line{OneRandom.get(), LanguageText::month_random, true},
                          Line{TwoRandom.get(), LanguageText::month_random, true}}) {
        if (!l.text) continue;
        l.text->text = LanguageManager::GetGameText(l.key);
        Common_Expand::SetFont(l.text);
        if (l.random && chinese) {
            // The best-fit maximum is raised together with the size, since a lower maximum would
            // hold the text down when best fit is on.
            l.text->fontSize = 300;
            l.text->resizeTextMaxSize = 300;
        }
    }

    // The icons, two a row, sliding down into place row by row.
    const std::vector<const ActivityInfo*> shown = ShownActivities();
    const int count = static_cast<int>(shown.size());
    // Kept as a member so that the click handlers judge the prizes by the same number of
    // activities that the bar and ShowPrize use here.
    shownCount = count;
    int newRow = -1;
    engine::RectTransform* parent = m_ItemParentTrans.get();
    // Parent and template are part of the loop condition: if either is missing no icons are made,
    // but the title, bar and prizes are still set up.
    for (int i = 0; i < count && parent && m_MonthlyActivityCalendarItem; ++i) {
        engine::GameObject& go = engine::Instantiate(*m_MonthlyActivityCalendarItem, parent);
        // Stays hidden until the delayed call below switches it on, so the icons pop up at
        // slightly different moments instead of all at once.
        go.SetActive(false);
        const int row = i / 2;
        engine::Transform& t = go.transform();
        // Each icon starts 800 units above its resting place. For i = 5 the row is 2 and the
        // column is the right one: it starts at y = 452 - 1128 = -676 and slides to -348 - 1128 =
        // -1476.
        t.localPosition = engine::Vector3{i % 2 == 0 ? -kColumnX : kColumnX,
                                          452 - kRowStep * static_cast<float>(row), 0};
        // Lower rows start later by delayTime per row. The link ends the tween together with its
        // icon.
        engine::Tweens::LocalMoveY(t, -348 - kRowStep * static_cast<float>(row), duration)
            .SetDelay(delayTime * static_cast<float>(row))
            .SetEase(easeType)
            .SetLink(go);
        // The callback runs up to half a second later, when the icon may be gone, so it keeps a
        // Ref and checks it.
        engine::Ref<engine::GameObject> icon(&go);
        Common_Expand::delayCall(
            this,
            [icon] {
                engine::GameObject* g = icon.get();
                if (!g) return;
                g->SetActive(true);
                if (auto* a = g->GetComponent<engine::Animation>()) a->Play("MonthItemPunch");
            },
            engine::Random::Range(0.1f, 0.5f));
        auto* item = go.GetComponent<MonthlyActivityIconItem>();
        if (!item) continue;
        // Rows are visited from top to bottom, so newRow ends up as the lowest row in which Init
        // returned true, or -1 if none did.
        if (item->Init(*shown[static_cast<std::size_t>(i)])) newRow = row;
        // ShownActivities yields each name once, so no icon overwrites another. CloseButtonClick
        // walks this map to play the closing animations.
        m_MonthlyActivityCalendarDic[shown[static_cast<std::size_t>(i)]->name] = item;
    }
    // Integer division rounds the rows up: 5 icons give 4 / 2 = 2, so 2 * 656 + 656 = 1968 for
    // three rows. With no icons, -1 / 2 truncates to 0 and one row's height remains.
    const float height = static_cast<float>((count - 1) / 2) * kRowHeight + kRowHeight;
    for (engine::RectTransform* r : {m_ItemParentTrans.get(), m_ContentRectTrans.get()})
        if (r) r->sizeDelta.y = height;
    // From the fourth row on, the list is scrolled to its end, where position 0 is the bottom.
    // This has to follow the resizing above, because the position is relative to the content's
    // height.
    if (newRow >= 3)
        if (engine::ScrollRect* s = m_kContentScrollRect.get()) s->SetVerticalNormalizedPosition(0);

    // The month is the last two decimal digits of the stored number: a value ending in 03 gives 3,
    // which MonthKey turns into entry 225.
    const int month = M_GameData::MonthlyActivityCalendarRefreshTime() % 100;
    if (engine::Text* title = m_MonthText.get())
        title->text = LanguageManager::GetGameText(MonthKey(month)) + " " +
                      LanguageManager::GetGameText(LanguageText::Month_Event);

    const int stamps = M_GameData::MonthlyActivityCalendarStamp();
    if (engine::Image* bar = m_ProgressBar.get())
        engine::Tweens::FillAmount(*bar, BarFill(stamps, count), 2.0f)
            .SetDelay(0.5f)
            .SetEase(engine::Ease::OutQuint)
            .SetLink(*this);
    // Any non-zero stored value counts as already taken, both here and in the click handlers.
    ShowPrize(1, FirstPrizeReached(stamps, count), M_GameData::GetMonthlyActivityPrize(1) != 0);
    ShowPrize(2, SecondPrizeReached(stamps, count), M_GameData::GetMonthlyActivityPrize(2) != 0);
}

// Handles three cases. A taken prize is hidden, and its bubble stays inactive as built; one not
// yet reached shows only its bubble; one that is ready also gets the endless motion and the
// pointing hand.
void MonthlyActivityCalendarManager::ShowPrize(int which, bool reached, bool taken) {
    engine::GameObject* prize = (which == 1 ? m_prize1 : m_prize2).get();
    engine::GameObject* bubble = (which == 1 ? m_PopPaoPao1 : m_PopPaoPao2).get();
    engine::SkeletonGraphic* hand = (which == 1 ? m_Hand1 : m_Hand2).get();
    // The first prize's bubble and hand appear a little earlier than the second's, so the two do
    // not pop up together.
    const float bubbleDelay = which == 1 ? 0.2f : 0.5f;
    const float handDelay = which == 1 ? 0.3f : 0.5f;
    if (taken) {
        Show(prize, false);
        return;
    }
    engine::Ref<MonthlyActivityCalendarManager> self(this);
    engine::Ref<engine::GameObject> bubbleRef(bubble);
    auto showBubble = [self, bubbleRef, which] {
        MonthlyActivityCalendarManager* m = self.get();
        if (!m || !bubbleRef) return;
        bubbleRef->SetActive(true);
        // The swing starts only once the bubble is visible. It runs as a coroutine of the manager,
        // not of the bubble, so hiding the bubble does not end it.
        m->StartCoroutine(m->BubbleSwing(which));
    };
    Common_Expand::delayCall(this, showBubble, bubbleDelay);
    if (!reached || !prize) return;

    // A prize waiting to be taken bounces, swings and, the first one, glows.
    engine::Transform& t = prize->transform();
    // Loops without end; TakePrize kills the tweens on this transform when the prize is claimed.
    engine::Tweens::Scale(t, 1.2f, 1.0f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutBounce)
        .SetLink(*prize);
    // Starting at -10 makes the yoyo to +10 swing evenly about the upright position; from 0 the
    // prize would lean to one side only.
    t.localEulerAngles = engine::Vector3{0, 0, -10};
    engine::Tweens::LocalRotate(t, engine::Vector3{0, 0, 10}, 1.0f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutBounce)
        .SetLink(*prize);
    if (which == 1)
        if (auto* g = prize->GetComponent<engine::Image>())
            engine::Tweens::MaterialFloat(*g, "_Bright", 0.0f, 0.2f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(*prize);
    if (!hand) return;
    engine::Ref<engine::SkeletonGraphic> handRef(hand);
    Common_Expand::delayCall(
        this,
        [handRef, bubbleRef, which] {
            engine::SkeletonGraphic* h = handRef.get();
            if (!h) return;
            h->gameObject().SetActive(true);
            // state() is used only on a valid skeleton; without one, the hand is switched on but
            // no animation or listener is set.
            if (!h->valid()) return;
            h->state().SetAnimation(0, "SZ_HD_RC", false);
            // Queued behind the one-shot animation on the same track with no extra delay, so the
            // loop takes over when that one ends.
            h->state().AddAnimation(0, "SZ_DJ", true, 0);
            if (which != 1) return;
            // Each "DJ" event of the hand's animation shakes the first bubble. Six yoyo passes of
            // 0.05 s last 0.3 s, and the even number brings the bubble back to the angle it
            // started from.
            h->state().Event.AddListener(
                [bubbleRef](engine::TrackEntry&, const engine::SkeletonEvent& e) {
                    engine::GameObject* b = bubbleRef.get();
                    if (e.name != "DJ" || !b) return;
                    engine::Tweens::LocalRotate(b->transform(), engine::Vector3{0, 0, 10}, 0.05f)
                        .SetLoops(6, engine::LoopType::Yoyo)
                        .SetLink(*b);
                });
        },
        handDelay);
}

// Tilts a bubble to alternating sides by random amounts: for example to 2.1 degrees over 1.4 s,
// then to -0.8 over 1 s. The loop ends only when the bubble object no longer exists; a merely
// hidden bubble keeps it running.
engine::Routine MonthlyActivityCalendarManager::BubbleSwing(int which) {
    co_await engine::WaitForSeconds{1.0f};
    for (;;) {
        engine::GameObject* bubble = (which == 1 ? m_PopPaoPao1 : m_PopPaoPao2).get();
        if (!bubble) co_return;
        // A reference, so the flip below is stored in the member and each bubble keeps its own
        // direction between passes.
        int& forward = which == 1 ? forward1 : forward2;
        const float angle = engine::Random::Range(0.5f, 3.0f) * static_cast<float>(forward);
        const float time = engine::Random::Range(0.8f, 2.0f);
        engine::Tweens::LocalRotate(bubble->transform(), engine::Vector3{0, 0, angle}, time)
            .SetLink(*bubble);
        forward = -forward;
        // Waits exactly as long as the tween lasts, so the next tilt begins where this one ended.
        co_await engine::WaitForSeconds{time};
    }
}

// ---- prizes -----------------------------------------------------------------------------------

void MonthlyActivityCalendarManager::OnFirstPrizeButtonClick() {
    // Stamps and the taken mark are read afresh on each tap. The button can be tapped before the
    // prize is reached, so this test, not the button's look, is what guards the payment.
    const int stamps = M_GameData::MonthlyActivityCalendarStamp();
    if (!FirstPrizeReached(stamps, shownCount) || M_GameData::GetMonthlyActivityPrize(1) != 0)
        return;
    TakePrize(1, 1);
}

void MonthlyActivityCalendarManager::OnSecondPrizeButtonClick() {
    const int stamps = M_GameData::MonthlyActivityCalendarStamp();
    // Unlike the first prize, a tap that comes too early leaves a log line, which says there are
    // not enough badges.
    if (!SecondPrizeReached(stamps, shownCount)) {
        engine::Debug::Log("徽章不够");
        return;
    }
    if (M_GameData::GetMonthlyActivityPrize(2) != 0) return;
    TakePrize(2, 2);
}

// Pays first and tidies up afterwards: the claim is recorded and the rewards granted before the
// button, bubble and hand disappear. It checks no conditions itself, so callers must have made
// sure the prize is reached and not yet taken.
void MonthlyActivityCalendarManager::TakePrize(int which, int skins) {
    Sound(M_Functions::M_AudioName::UI_PushButton);
    _showSkinRewardClain(which, skins);
    Aux_PlatformAndroid::GAEvent(std::string("SkinGain:") +
                                 (which == 1 ? "Frist:Get" : "Second:Get"));
    engine::GameObject* prize = (which == 1 ? m_prize1 : m_prize2).get();
    // Stops the endless bounce and swing that ShowPrize started on this transform.
    if (prize) engine::Tweens::Kill(prize->transform());
    if (engine::SkeletonGraphic* h = (which == 1 ? m_Hand1 : m_Hand2).get())
        h->gameObject().SetActive(false);
    Show((which == 1 ? m_PopPaoPao1 : m_PopPaoPao2).get(), false);
    if (prize) {
        prize->SetActive(false);
        PoolMaster::GetInstance().SpawnItem(PoolType::fx_xunzhang_dianji,
                                            prize->transform().position(), {});
    }
    engine::Ref<engine::Transform>& fx = which == 1 ? m_Effect1 : m_Effect2;
    // The reference is cleared right after the effect goes back to the pool, so CloseButtonClick
    // cannot return the same object a second time.
    if (engine::Transform* f = fx.get()) PoolMaster::GetInstance().DespawnItem(f);
    fx.reset();
}

void MonthlyActivityCalendarManager::_showSkinRewardClain(int prize, int skins) {
    // The prize is marked as taken before anything is paid, so a further tap is turned away by the
    // handlers' check.
    M_GameData::SetMonthlyActivityPrize(prize);
    RewardClaimPopup* popup = RewardClaimPopup::Create();
    Skin_Config* config = Skin_Config::Inst();
    int gold = 0;
    std::vector<RewardClaimItemData> lines;
    // Each pass yields either a skin or gold. If two skins are due and one key is left, the popup
    // lists that skin and 500 gold; with no key left it lists a single line of 1000 gold. A
    // missing config counts as having no keys.
    for (int i = 0; i < skins; ++i) {
        const std::string key = config ? config->GetOneSkinRewadKey() : std::string();
        if (key.empty()) {
            gold += kSkinGold;
            continue;
        }
        M_GameData::SetPlayerOwnSkin(key);
        // The skin is already recorded as owned by now, so one without a picture is still granted
        // and only its line in the popup is left out. config cannot be null here, because a
        // non-empty key comes only from it.
        if (engine::SpriteRef picture = config->RemoveOneSkinRewardInfo(key))
            lines.push_back({RewardClaimItemType::RoleSkin, 1, 7, picture});
    }
    // The gold is added up over the loop and paid in one go: through the map's head when there is
    // one, otherwise straight into the saved data. Taking both paths would pay twice.
    if (gold > 0) {
        if (HeadInMap* head = HeadInMap::Instance.get())
            head->AddGoldFly(gold, ResourceItemType::Activity, 7, nullptr);
        else
            M_GameData::AddPlayerGold(gold, ResourceItemType::Activity);
        lines.push_back({RewardClaimItemType::Gold, gold, 7, nullptr});
    }
    // The popup only presents what was granted above, so the player keeps the rewards even if it
    // could not be created.
    if (popup) popup->Init(std::move(lines), nullptr, 0.5f, false);
}

// ---- closing ----------------------------------------------------------------------------------

void MonthlyActivityCalendarManager::CloseButtonClick() {
    // A second tap while the calendar flies apart would hand the chain on twice.
    if (closing_) return;
    // Nothing here clears the flag again, so one instance closes only once.
    closing_ = true;
    if (engine::GameObject* b = m_ButtomObj.get())
        engine::Tweens::LocalMoveY(b->transform(), -600, 0.6f).SetLink(*b);
    if (engine::GameObject* t = m_TopObj.get())
        engine::Tweens::LocalMoveY(t->transform(), 600, 0.6f).SetLink(*t);
    HideChild(m_ContentRectTrans.get(), "roulight");
    HideChild(m_Scaler ? &m_Scaler->transform() : nullptr, "bg");
    HideChild(topScaler.get(), "Curtain");
    // Hands that were never shown, or were hidden by TakePrize, are skipped. Setting an animation
    // on track 0 replaces the looping one that ShowPrize queued.
    for (engine::SkeletonGraphic* h : {m_Hand1.get(), m_Hand2.get()})
        if (h && h->gameObject().activeSelf() && h->valid())
            h->state().SetAnimation(0, "SZ_HD_TC", false);

    // Icons close at random moments within the first 0.3 s. Scaler begins to move out at 0.3 s, so
    // by then their closing animations are due to have started.
    for (auto& [name, icon] : m_MonthlyActivityCalendarDic) {
        (void)name;
        engine::Ref<MonthlyActivityIconItem> ref = icon;
        Common_Expand::delayCall(
            this,
            [ref] {
                MonthlyActivityIconItem* i = ref.get();
                if (i && i->m_Ani) i->m_Ani->Play("MonthItemClose");
            },
            engine::Random::Range(0.0f, 0.3f));
    }
    engine::Ref<engine::GameObject> scaler = m_Scaler;
    Common_Expand::delayCall(
        this,
        [scaler] {
            if (engine::GameObject* s = scaler.get())
                UIMovement::GetInstance().UI_MoveOut(s, false, 0.45f);
        },
        0.3f);
    Sound(M_Functions::M_AudioName::UI_PushButton);
    // Effects still held are returned to the pool here; those already returned by TakePrize have
    // an empty reference and are skipped.
    for (engine::Ref<engine::Transform>* fx : {&m_Effect1, &m_Effect2}) {
        if (engine::Transform* f = fx->get()) PoolMaster::GetInstance().DespawnItem(f);
        fx->reset();
    }

    MapsManager* map = MapsManager::_inst.get();
    // The first opening takes precedence: the map gets its refresh calls and
    // OnMonthlyActivityCalendarShowEnd is not called, whatever m_bCallEndFunc says. The flag is
    // cleared even without a map. The map is told at once, while the closing animations are still
    // running.
    if (M_GameData::bFirstOpenMontlyUI) {
        M_GameData::bFirstOpenMontlyUI = false;
        if (map) {
            map->RefreshAllActivityNew();
            map->ShowMonthlyRefreshEnd();
        }
    } else if (m_bCallEndFunc) {
        // Hands back the isOpen value given to SetShowIsOpen, and only if the caller asked for the
        // end call.
        if (map) map->OnMonthlyActivityCalendarShowEnd(m_bIsOpen);
    }
}
