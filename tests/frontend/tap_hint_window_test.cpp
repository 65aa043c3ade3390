// Dialogs without a button, which go on at the next touch, say so: a "tap to continue" line
// in their bubble. Played with the mouse on the map: the first greeting of a player at level 2
// (three taps), and the hint over the first gift box of a level's start pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/LanguageManager.h"
#include "foundation/text/LanguageText.h"
#include "foundation/text/TapHint.h"
#include "level/MapGuides.h"
#include "map/MapsManager.h"
#include "map_run.h"

using namespace frontend_test;

namespace {

// Layout-space box of a rect object.
engine::Rect BoxOf(const engine::Transform& t) {
    // The object must have a RectTransform, as the cast is unchecked. Two opposite corners are
    // enough for a box that is not tilted, and taking the smaller and larger of each coordinate
    // keeps width and height positive even when a negative scale swaps the corners.
    const engine::Rect r = static_cast<const engine::RectTransform&>(t).rect();
    const engine::Vector3 a = t.TransformPoint(engine::Vector3{r.x, r.y, 0});
    const engine::Vector3 b = t.TransformPoint(engine::Vector3{r.x + r.width, r.y + r.height, 0});
    return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                    std::max(a.y, b.y));
}

// Half a unit of slack on each side absorbs float rounding: in a box from 0 to 100, a hint from
// -0.4 to 100.3 still counts as inside, one starting at -0.6 does not.
bool Inside(const engine::Rect& in, const engine::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
           in.x + in.width <= out.x + out.width + 0.5f &&
           in.y + in.height <= out.y + out.height + 0.5f;
}

// What a dialog's bubble showed: its text, and whether the hint stood shown inside it.
struct Seen {
    std::string text;
    std::string hint;
    bool hintInside = false;
};

// Copies the strings out, so the result stays valid after the dialog is gone. A null bubble or a
// missing child leaves the fields empty, which later fails the text comparisons instead of
// crashing the run.
Seen Look(engine::Transform* bubble) {
    Seen s;
    if (!bubble) return s;
    if (engine::Transform* t = bubble->Find("Text"))
        if (auto* txt = t->gameObject().GetComponent<engine::Text>()) s.text = txt->text;
    // The hint counts only while it is active in the hierarchy; one that exists but is hidden
    // leaves both hint fields at their defaults.
    if (engine::Transform* h = bubble->Find(TapHint::kName))
        if (auto* txt = h->gameObject().GetComponent<engine::Text>();
            txt && h->gameObject().activeInHierarchy()) {
            s.hint = txt->text;
            s.hintInside = Inside(BoxOf(*h), BoxOf(*bubble));
        }
    return s;
}

// Searches anew at each call and gives null while no dialog is up, so the same function serves for
// waiting and for reading.
engine::Transform* FirstDialogBubble() {
    auto* d = engine::GameObject::FindObjectOfType<GuideManager_FirstDialog>();
    return d ? d->transform().Find("Button/Bubble") : nullptr;
}

TEST_F(MapWindow, TheFirstGreetingSaysATapGoesOn) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 2);
    engine::Prefs::SetInt("MapLevel", 2);
    std::vector<Seen> seen;
    std::vector<Step> steps{Until([] { return FirstDialogBubble() != nullptr; }, 600)};
    // Each round looks before it taps, so entry 0 holds the untouched first text and entry 2 the
    // text after two taps. The third tap has no text to follow it; the step after the loop waits
    // for the dialog to go.
    for (int tap = 0; tap < 3; ++tap) {
        steps.push_back(Wait(40));
        steps.push_back([&](Driver& d) {
            seen.push_back(Look(FirstDialogBubble()));
            d.Tap({540, 1400});
            return true;
        });
    }
    steps.push_back(
        Until([] { return !engine::GameObject::FindObjectOfType<GuideManager_FirstDialog>(); }));
    Run(Script(std::move(steps)), "FIZZLEPOP_FIRST_GREETING_PNG", "frontend_first_greeting.png");
    // The exact size matters beyond the message: the loop below uses the same index into the three
    // expected texts.
    ASSERT_EQ(seen.size(), 3u) << "the greeting never opened";
    const LanguageText texts[3] = {LanguageText::Guide_Fist_Dialog_1,
                                   LanguageText::Guide_Fist_Dialog_2,
                                   LanguageText::Guide_Fist_Dialog_3};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(seen[i].text, LanguageManager::GetGameText(texts[i]))
            << "the taps did not move it on";
        EXPECT_EQ(seen[i].hint, "Tap to continue");
        EXPECT_TRUE(seen[i].hintInside) << "the hint leaves the bubble";
    }
    EXPECT_EQ(engine::GameObject::FindObjectOfType<GuideManager_FirstDialog>(), nullptr)
        << "the third tap did not close the greeting";
}

// The guided flag starts false and is set only once the hint has been dismissed, so it serves both
// as the script's last wait and as the proof that the tap worked.
TEST_F(MapWindow, TheFirstGiftBoxsHintSaysATapGoesOn) {
    engine::Prefs::SetInt(M_Functions::LastLevel, 8);
    engine::Prefs::SetInt("MapLevel", 8);
    for (int level = 1; level <= 8; ++level)
        engine::Prefs::SetInt("guide_" + std::to_string(level), 1);
    M_GameData::setHeart(5);
    M_GameData::HasGiftAdsGuided(false);
    Vals::Inst()._giftAdsLevel = 5;
    Seen seen;
    // Null until the guide and its text object both exist. The object found here plays the
    // bubble's part for Look, which searches it for the text and the hint.
    auto hint = [] {
        auto* g = engine::GameObject::FindObjectOfType<GuideManager_Map>();
        return g ? g->transform().Find("Canvas_Active/Scaler_NO/HeroUI/GuideText") : nullptr;
    };
    Run(Script({
            Until([] {
                return MapsManager::_inst && MapsManager::_inst->_btnLevelTransList.size() >= 8;
            }),
            Wait(60),
            TapOn([] {
                // The list counts from 0, so entry 7 is level 8's button; the first step has
                // already waited for at least eight entries.
                MapsManager* m = MapsManager::_inst.get();
                return m ? &m->_btnLevelTransList[7]->gameObject() : nullptr;
            }),
            Until([&] { return hint() != nullptr; }),
            Wait(90),
            [&](Driver& d) {
                // Read before the tap, since the tap dismisses the hint. If the script never gets
                // this far, seen keeps its empty strings and the checks after the run fail.
                seen = Look(hint());
                d.Tap({540, 300});
                return true;
            },
            Until([] { return M_GameData::HasGiftAdsGuided(); }),
        }),
        "FIZZLEPOP_GIFT_HINT_PNG", "frontend_gift_hint.png");
    EXPECT_EQ(seen.text, LanguageManager::GetGameText(LanguageText::Guide_Booster_Ads));
    EXPECT_EQ(seen.hint, "Tap to continue");
    EXPECT_TRUE(seen.hintInside) << "the hint leaves the bubble";
    EXPECT_TRUE(M_GameData::HasGiftAdsGuided()) << "the tap did not close the hint";
}

} // namespace
