// Every pop-up and panel laid out as the window draws it: no text may leave its box, no two
// buttons shown together may overlap and no button's icon may cover its caption. Each case is drawn
// offscreen and written as a picture under "layout/" in the build's test output.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopups.h"
#include "board/M_GamePlay.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/saved/M_GameData.h"
#include "foundation/tuning/M_Functions.h"
#include "foundation/tuning/Vals.h"
#include "level/LevelManager.h"
#include "level/UIHeadManager.h"
#include "level_open.h"
#include "offscreen.h"
#include "platform/Aux_PlatformAndroid.h"
#include "shop/DailyBonus.h"
#include "shop/GetGoldenPig.h"
#include "shop/GetMoreManager.h"
#include "shop/PopupBonus.h"
#include "shop/Popup_Weekly.h"
#include "shop/ShopManager.h"
#include "support/PlatformSeen.h"
#include "ui/BuyMovesManager.h"
#include "ui/PopupManager_Fail.h"

using frontend_test::Frames;
using frontend_test::Offscreen;
using frontend_test::OpenLevel;

namespace {

// Corners ordered so that x0 <= x1 and y0 <= y1. BoxOf fills it in layout units, with the origin
// at the centre and y up, while drawn texts are measured from the top left with y down; the two
// must be converted before they are compared.
struct Box {
    float x0, y0, x1, y1;
};

// Layout-space box of a rect object (after every parent's move and scale).
Box BoxOf(const engine::RectTransform& rt) {
    const engine::Rect r = rt.rect();
    const engine::Vector3 a = rt.TransformPoint(engine::Vector3{r.xMin(), r.yMin(), 0});
    const engine::Vector3 b = rt.TransformPoint(engine::Vector3{r.xMax(), r.yMax(), 0});
    // A mirroring scale on a parent swaps the corners. Sorting them keeps the order that the
    // overlap sums in LayoutFaults depend on.
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Puts each parent's name in front while climbing to the root, giving a path such as
// "Canvas/Panel/Title", so that a fault can be traced to one object among many of the same name.
std::string PathOf(const engine::GameObject& go) {
    std::string path(go.name);
    for (const engine::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// What is wrong with the layout now on screen: texts out of their boxes, overlapping buttons,
// a button's icon over its caption.
std::vector<std::string> LayoutFaults(Offscreen& out) {
    // Faults are collected as messages instead of failing at the first, so one run lists
    // everything wrong with a pop-up. The drawing has to come first, because the text boxes
    // examined below are those the scene recorded while drawing.
    std::vector<std::string> faults;
    out.Draw();
    constexpr float kSlack = 2; // pixels: rounding of the drawn letters
    for (const auto& t : out.scene().drawnTexts()) {
        if (t.x0 < t.boxX0 - kSlack || t.x1 > t.boxX1 + kSlack || t.y0 < t.boxY0 - kSlack ||
            t.y1 > t.boxY1 + kSlack) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          " (letters %.0f..%.0f x %.0f..%.0f, box %.0f..%.0f x %.0f..%.0f)", t.x0,
                          t.x1, t.y0, t.y1, t.boxX0, t.boxX1, t.boxY0, t.boxY1);
            faults.push_back("text \"" + t.text->text + "\" leaves its box at " +
                             PathOf(t.text->gameObject()) + buf);
        }
    }
    // A text's letters under another text's plate (a coloured panel about the text's size):
    // a counter drawn over a caption. (Letters against letters would not do: a wrapped text's
    // drawn width is its whole box.)
    const auto& texts = out.scene().drawnTexts();
    // Pairs are tried in both orders, since a is judged by its letters and b by its plate, and
    // either text of a pair may be the one with a plate.
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            if (&a == &b) continue;
            const engine::Transform* plate = b.text->transform().parent();
            // Only the direct parent can be a plate. One that carries a Button is left out here;
            // buttons have their own checks further down.
            bool onPlate = plate && plate->isRect() &&
                           plate->gameObject().GetComponent<engine::Image>() &&
                           !plate->gameObject().GetComponent<engine::Button>();
            Box pb{};
            if (onPlate) {
                // A plate is about the text's own size, not a whole background.
                pb = BoxOf(static_cast<const engine::RectTransform&>(*plate));
                // The plate may be a quarter larger than the text's box plus one: for a box 100
                // wide, up to 126. Anything larger is taken for a background, which other texts
                // may well lie on.
                onPlate = pb.x1 - pb.x0 <= (b.boxX1 - b.boxX0) * 1.25f + 1 &&
                          pb.y1 - pb.y0 <= (b.boxY1 - b.boxY0) * 1.25f + 1;
            }
            // Text a is skipped when it sits somewhere under the plate itself, since it is then
            // part of what the plate carries.
            if (!onPlate || a.text->transform().IsChildOf(*plate)) continue;
            float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
            {
                // Layout space (centre origin, y up) to the target's pixels (top-left origin).
                bx0 = pb.x0 + 540;
                bx1 = pb.x1 + 540;
                // Turning y over swaps the edges: the plate's top becomes the smaller pixel row. A
                // plate from y 100 to 150 lands on rows 810 to 860.
                by0 = 960 - pb.y1;
                by1 = 960 - pb.y0;
            }
            // Smaller right edge minus larger left edge: 100..200 against 180..260 gives 20, and
            // against 230..300 gives -30, a gap. Both directions must exceed the slack, as boxes
            // that share only a row or a column do not touch.
            const float w = std::min(a.x1, bx1) - std::max(a.x0, bx0);
            const float h = std::min(a.y1, by1) - std::max(a.y0, by0);
            if (w > kSlack && h > kSlack)
                faults.push_back("text \"" + a.text->text + "\" at " +
                                 PathOf(a.text->gameObject()) + " and \"" + b.text->text +
                                 "\" at " + PathOf(b.text->gameObject()) +
                                 "'s plate are drawn over each other");
        }
    }
    // A button's small picture (an icon beside its caption, not a cover over the whole button)
    // drawn over the letters of its caption or against them, with no room between.
    constexpr float kIconGap = 8; // pixels
    for (const auto& t : texts) {
        // A wrapped text's drawn width is its whole box; a fitted one's is its letters.
        if (t.text->horizontalOverflow == engine::HorizontalWrapMode::Wrap &&
            !t.text->resizeTextForBestFit)
            continue;
        // The climb stops at the nearest parent with a Button, so a caption inside nested buttons
        // is measured against the innermost. Texts outside any button are passed over.
        const engine::Button* button = nullptr;
        for (const engine::Transform* p = t.text->transform().parent(); p && !button;
             p = p->parent())
            button = p->gameObject().GetComponent<engine::Button>();
        if (!button || !button->transform().isRect()) continue;
        const Box bb = BoxOf(static_cast<const engine::RectTransform&>(button->transform()));
        for (const engine::Image* img :
             button->gameObject().GetComponentsInChildren<engine::Image>(false)) {
            // The button's own image is the background its caption is meant to lie on, and a
            // picture that is all but transparent hides nothing.
            if (&img->gameObject() == &button->gameObject() || !img->transform().isRect() ||
                img->EffectiveAlpha() <= 0.01f)
                continue;
            const Box ib = BoxOf(static_cast<const engine::RectTransform&>(img->transform()));
            // Width alone decides: in a button 300 wide, a picture wider than 150 is skipped.
            if (ib.x1 - ib.x0 > (bb.x1 - bb.x0) * 0.5f) continue; // a cover, not an icon
            // The picture's box is moved to target pixels here. The sums go negative for a gap, so
            // comparing with -8 also reports a near miss: 5 pixels of room gives -5 and is a
            // fault, while 8 or more in either direction passes.
            const float w = std::min(t.x1, ib.x1 + 540) - std::max(t.x0, ib.x0 + 540);
            const float h = std::min(t.y1, 960 - ib.y0) - std::max(t.y0, 960 - ib.y1);
            if (w > -kIconGap && h > -kIconGap)
                faults.push_back("picture " + PathOf(img->gameObject()) +
                                 " is drawn against the caption \"" + t.text->text + "\"");
        }
    }
    // Hidden buttons are left out, since two that are never shown together may share a place.
    std::vector<const engine::Button*> shown;
    for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>())
        if (b->gameObject().activeInHierarchy() && b->transform().isRect()) shown.push_back(b);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Box a = BoxOf(static_cast<const engine::RectTransform&>(shown[i]->transform()));
        // Starting at i + 1 compares each pair once and no button with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const engine::GameObject& ga = shown[i]->gameObject();
            const engine::GameObject& gb = shown[j]->gameObject();
            // A button nested in another is expected to lie over it, at whatever depth.
            if (ga.transform().IsChildOf(gb.transform()) ||
                gb.transform().IsChildOf(ga.transform()))
                continue;
            const Box b = BoxOf(static_cast<const engine::RectTransform&>(gb.transform()));
            // Both boxes come from BoxOf, so they can be compared in layout space without
            // conversion.
            const float w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const float h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (w > kSlack && h > kSlack)
                faults.push_back("buttons overlap: " + PathOf(ga) + " and " + PathOf(gb));
        }
    }
    return faults;
}

// The name serves as the trace in failure messages and as the start of the picture's file name,
// such as layout/shop_540x960.png. By the time open runs, the level and its M_GamePlay instance
// exist, so it may use them freely.
struct Case {
    const char* name;
    std::function<void()> open; // run over level 3, then two seconds pass
};

// An activity pop-up from its template, opened as the hub opens it.
void OpenActivityPopup(void (*registerIt)(), const char* path) {
    // The day events run from today for a player past their unlock levels.
    const int today = static_cast<int>(M_Functions::GetTimeStampToInt64() / 86400);
    // These values must be saved before the pop-up is created, so that it finds its event running
    // when it starts up. The day is a whole number of 86400-second days: 172805 seconds gives day
    // 2.
    engine::Prefs::SetInt(M_Functions::LastLevel, 40);
    engine::Prefs::SetInt("ChallengeUnFullLevelActivityDay", today);
    engine::Prefs::SetInt("LilySaleActivityDay", today);
    M_GameData::GoldChestTimerInDay(today);
    // Registration has to come before the lookup. The path must be the one registerIt registers,
    // because the template found is dereferenced at once.
    registerIt();
    engine::GameObject& go = engine::Instantiate(*engine::Resources::FindTemplate(path),
                                                 engine::Vector3{}, engine::Vector3{});
    if (auto* p = go.GetComponent<ActivityPopupBase>()) p->InitPopupBase();
}

TEST(LayoutWindow, NoTextLeavesItsBoxAndNoButtonsOverlap) {
    // The tuning and the video answer set here are this test's alone.
    struct Back {
        // Noted when the object is built, before any case touches the video. The destructor then
        // puts it back however the test ends, including the early return of a failed ASSERT.
        bool video = PlatformSeen::VideoLoaded();
        ~Back() {
            Vals::ClearCache();
            PlatformSeen::VideoReady(video);
        }
    } back;
    const std::vector<Case> cases = {
        {"shop", [] { ShopManager::Open(); }},
        {"lives", [] { GetMoreManager::Open(); }},
        {"lives_refill",
         [] {
             // The same pop-up as in "lives", but with one heart saved and a video ready before it
             // opens.
             M_GameData::setHeart(1);
             PlatformSeen::VideoReady(true);
             GetMoreManager::Open();
         }},
        {"offer_weekly", [] { Popup_Weekly::Open(); }},
        {"offer_piggy",
         [] {
             // The pig holds 300 coins, equal to its total and twice the amount set for buying.
             // The tuning is changed in the shared Vals, which is why Back clears its cache at the
             // end.
             Vals::Inst().goldenPigTotalAmount = 300;
             Vals::Inst().goldenPigBuyAmount = 150;
             M_GameData::SetGoldenPigCoinNum(300);
             GetGoldenPig::Open();
         }},
        {"fail",
         [] {
             // Creates the board's own fail pop-up directly, without having to play the level to a
             // loss.
             engine::Instantiate(*M_GamePlay::Instance->m_PopupCanvas_Fail, engine::Vector3{},
                                 engine::Vector3{});
         }},
        {"out_of_moves",
         [] {
             // Registered only when the lookup finds nothing, so a template that is already there
             // is kept.
             if (!engine::Resources::FindTemplate(BuyMovesManager::kTemplate))
                 BuyMovesManager::RegisterTemplate();
             engine::Instantiate(*engine::Resources::FindTemplate(BuyMovesManager::kTemplate),
                                 engine::Vector3{}, engine::Vector3{});
         }},
        {"victory",
         [] {
             // The star count has to be in place before the victory pop-up is started.
             LevelManager::Instance->m_UIHeadManager->lightStar = 2;
             M_GamePlay::Instance->StartPopupVictory();
         }},
        {"daily_bonus_claim",
         [] {
             PlatformSeen::VideoReady(true);
             DailyBonus::Open(nullptr);
             // Four seconds for the board's boxes to open and the claim pop-up to follow, on top
             // of the wait that every case gets.
             Frames(60 * 4);
         }},
        {"daily_bonus_video",
         [] {
             PlatformSeen::VideoReady(true);
             DailyBonus::Open(nullptr);
             Frames(60 * 4);
             // Goes one step beyond the claim case: the prize is claimed and a further second
             // passes, so the picture shows what comes after.
             if (PopupBonus* p = engine::GameObject::FindObjectOfType<PopupBonus>())
                 p->ClaimPrize(false);
             Frames(60);
         }},
        {"activity_one_win",
         [] {
             // An end time one day ahead keeps the event running, and equal earlier and current
             // levels leave no advance between them.
             M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 86400);
             M_GameData::SetActivityEnergyOneWinBefLv(2);
             M_GameData::SetActivityEnergyOneWinCurLv(2);
             OpenActivityPopup(ActivityPopups::RegisterEnergyOneWin, ActivityPopups::kEnergyOneWin);
         }},
        {"activity_total_win",
         [] {
             M_GameData::SetActivityEnergyEndTimeStamp(M_Functions::GetTimeStampToInt64() + 86400);
             M_GameData::SetActivityEnergyTotalWinBefLv(9);
             M_GameData::SetActivityEnergyTotalWinCurLv(9);
             OpenActivityPopup(ActivityPopups::RegisterEnergyTotalWin,
                               ActivityPopups::kEnergyTotalWin);
         }},
        {"activity_replay",
         [] {
             M_GameData::SetChallengeUnFullLevel(1, 12);
             M_GameData::SetHasChallengeUnFullCount(1);
             OpenActivityPopup(ActivityPopups::RegisterChallengeUnFull,
                               ActivityPopups::kChallengeUnFull);
         }},
        {"activity_joker",
         [] {
             // With the last level at 40, set by OpenActivityPopup, a start at 36 puts the player
             // four levels on.
             M_GameData::goldChestStartLevel(36);
             OpenActivityPopup(ActivityPopups::RegisterJoker, ActivityPopups::kJoker);
         }},
        {"activity_lily_sale",
         [] { OpenActivityPopup(ActivityPopups::RegisterLilySale, ActivityPopups::kLilySale); }},
        {"activity_watering",
         [] {
             // The reset goes first, so that it cannot wipe the counts written after it. The
             // fertilizer case keeps the same order.
             M_GameData::ResetWateringActivity(); // a window this month
             M_GameData::SetWateringDropCount(250);
             M_GameData::SetWateringTreeTotalExp(300);
             OpenActivityPopup(ActivityPopups::RegisterWateringTree, ActivityPopups::kWateringTree);
         }},
        {"activity_fertilizer",
         [] {
             M_GameData::ResetFertilizerActivity();
             M_GameData::SetFertilizerCount(150);
             // Flower 4 is passed over and stays as the reset left it.
             for (int f : {1, 2, 3, 5})
                 M_GameData::SetFlowersFertilizerCount(f, 3);
             OpenActivityPopup(ActivityPopups::RegisterFertilizer, ActivityPopups::kFertilizer);
         }},
        {"activity_valentine",
         [] {
             M_GameData::SetValentineDayProgress(5);
             M_GameData::SetValentineDayPrize(0);
             OpenActivityPopup(ActivityPopups::RegisterValentineDay, ActivityPopups::kValentineDay);
         }},
        {"activity_double_sweet",
         [] {
             OpenActivityPopup(ActivityPopups::RegisterDoubleSweet, ActivityPopups::kDoubleSweet);
         }},
        {"activity_candy_boom",
         [] {
             // The event is refreshed for today before its progress is written, so the refresh
             // cannot undo it. The two cases that follow do likewise.
             M_GameData::RefreshCandyBoom(M_Functions::GetTodaysDate());
             M_GameData::CandyBoomTargetCollectCount(30);
             OpenActivityPopup(ActivityPopups::RegisterCandyBoom, ActivityPopups::kCandyBoom);
         }},
        {"activity_delicious_candy",
         [] {
             M_GameData::RefreshDeliciousCandy(M_Functions::GetTodaysDate());
             M_GameData::DeliciousCandyLevel(2);
             OpenActivityPopup(ActivityPopups::RegisterDeliciousCandy,
                               ActivityPopups::kDeliciousCandy);
         }},
        {"activity_lucky_eggs",
         [] {
             M_GameData::RefreshLuckyEggs(M_Functions::GetTodaysDate());
             M_GameData::OpenLuckyEgg(5);
             M_GameData::IsLuckyEggReady(true);
             OpenActivityPopup(ActivityPopups::RegisterLuckyEggs, ActivityPopups::kLuckyEggs);
         }},
        {"daily_bonus_vip",
         [] {
             M_GameData::SetVIPState(VIPState::Subscribe);
             PlatformSeen::VideoReady(true);
             DailyBonus::Open(nullptr);
             Frames(60 * 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLevel(3);
        Frames(60);
        // Several cases dereference this instance, so the whole test stops here if the level did
        // not come up.
        ASSERT_NE(M_GamePlay::Instance.get(), nullptr);
        c.open();
        Frames(120);
        // The window's two sizes: half the layout, and the layout pixel for pixel.
        for (const float scale : {0.5f, 1.0f}) {
            // Both sizes are drawn from the same moment, as no frames run between them. At 0.5 the
            // 1080x1920 layout becomes 540x960, hence the suffix.
            const std::string shot = std::string(c.name) + (scale < 1 ? "_540x960" : "_1080x1920");
            Offscreen out(scale);
            ASSERT_TRUE(out.ok());
            std::string list;
            for (const std::string& f : LayoutFaults(out))
                list += "\n  " + f;
            // EXPECT lets the test go on, so the picture is still written for a layout with
            // faults, when it is needed most.
            EXPECT_TRUE(list.empty()) << shot << ":" << list;
            const std::string png = frontend_test::OutPng(nullptr, "layout/" + shot + ".png");
            // With an error code the call does not throw. If the folder cannot be made, the failed
            // write below reports it.
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(png).parent_path(), ec);
            EXPECT_TRUE(out.WritePng(png));
        }
    }
}

} // namespace
