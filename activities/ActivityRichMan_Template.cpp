// The RichMan pop-up's look: 27 points snaking up the board, boxes on the prize points, the
// token, the die and the Play button in one place, the countdown and the close button.
#include "activities/ActivityRichMan.h"
#include "activities/SoloPopupTemplates.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "foundation/widgets/WidgetKit.h"

namespace {

// Rows of six points, turning at each end, bottom to top.
engine::Vector2 BoardPosition(int point) {
    // Point 8 falls in row 1, column 2; odd rows run right to left, so x becomes 3 and the point
    // stands at (80, -250). The flip keeps neighbours together: point 5 ends row 0 at x 5 and
    // point 6 starts row 1 right above it.
    const int row = point / 6;
    const int col = point % 6;
    const int x = row % 2 == 0 ? col : 5 - col;
    return {-400.0f + 160.0f * static_cast<float>(x), -480.0f + 230.0f * static_cast<float>(row)};
}

} // namespace

// Registers without checking for an earlier registration; that check sits in
// ActivityPopups::RegisterRichMan.
void ActivityRichMan::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
        auto& p = root.AddComponent<ActivityRichMan>();
        // The button handlers outlive this builder, so they capture a copy of this Ref and test
        // get() at each tap. A tap does nothing once the Ref gives no pop-up.
        engine::Ref<ActivityRichMan> self(&p);
        const SoloPopupTemplates::Frame f = SoloPopupTemplates::MakeFrame(
            root, p, "RichMan", {0.55f, 0.4f, 0.75f},
            [self] {
                if (ActivityRichMan* r = self.get()) r->CloseButtonClick();
            },
            [self] {
                if (ActivityRichMan* r = self.get()) r->PlayStart();
            });
        p.countDown = f.countDown;
        p.PlayButton = f.play;
        // The points alone under LevelPoints (child i is point i); the rest of the board beside.
        engine::GameObject& board =
            WidgetKit::MakeNode(f.panel->transform(), "Board", {0, 0}, {1000, 1300});
        engine::GameObject& points =
            WidgetKit::MakeNode(board.transform(), "LevelPoints", {0, 0}, {1000, 1300});
        p.levelPoints = &points.transform();
        // Must equal the last entry of PrizeLevelPoint, so that the walk's final point gets its
        // boxes too.
        constexpr int kLast = 26;
        for (int point = 0; point <= kLast; ++point) {
            const bool prize = ActivityRichMan::IsPrizePoint(point);
            engine::Image& spot = WidgetKit::MakeImage(
                points.transform(), "Point" + std::to_string(point), BoardPosition(point),
                {120, 120},
                prize ? engine::Color{1, 0.8f, 0.35f, 1} : engine::Color{0.92f, 0.88f, 1, 1});
            if (prize) {
                // First child the closed box, second the opened one.
                engine::Image& closed =
                    WidgetKit::MakeImage(spot.transform(), "Close", {0, 20}, {90, 90},
                                         engine::Color{0.8f, 0.35f, 0.3f, 1});
                closed.sprite = engine::Sprite::Create("RichMan_Box_Close", {90, 90});
                engine::Image& open =
                    WidgetKit::MakeImage(spot.transform(), "Open", {0, 20}, {90, 90},
                                         engine::Color{0.95f, 0.85f, 0.5f, 1});
                open.sprite = engine::Sprite::Create("RichMan_Box_Open", {90, 90});
                // The template starts with the closed look: the first child shows and the second
                // is off.
                open.gameObject().SetActive(false);
            } else if (point > 0) {
                // Point 0, the start, gets neither a box nor a number. Point 16 is labelled 14,
                // since prize points 7 and 15 lie below it.
                WidgetKit::MakeText(
                    spot.transform(), "Level",
                    std::to_string(ActivityRichMan::TransferLevelPointToMapIndex(point)), {0, 0},
                    {110, 60}, 40, engine::Color{0.35f, 0.25f, 0.5f, 1});
            }
        }
        int group = 0;
        for (int point : ActivityRichMan::PrizeLevelPoint) {
            // Each handler needs its own copy, because group has moved on by the time of a tap.
            // ShowPirzeUI gets this index, 0 to 3, and not the point: the button over point 15
            // passes 1.
            const int g = group++;
            engine::Button& b =
                WidgetKit::MakeButton(board.transform(), "Prize" + std::to_string(point), "?",
                                      BoardPosition(point) + engine::Vector2{0, 85}, {60, 60},
                                      engine::Color{1, 0.8f, 0.3f, 1}, [self, g] {
                                          if (ActivityRichMan* r = self.get()) r->ShowPirzeUI(g);
                                      });
            // Filled in the order of PrizeLevelPoint, so entry g belongs to the same prize as the
            // index given to ShowPirzeUI.
            p.m_PrizeTrans.emplace_back(&b.transform());
        }
        // The token hangs under Board while the points hang under LevelPoints. BoardPosition fits
        // both because LevelPoints is centred on Board with the same size; moving or resizing one
        // alone would put the token beside its point.
        engine::Image& token =
            WidgetKit::MakeImage(board.transform(), "SmallPerson", BoardPosition(0), {80, 110},
                                 engine::Color{1, 0.9f, 0.4f, 1});
        token.sprite = engine::Sprite::Create("Activity_Marker", {80, 110});
        p.smallPerson = &token.transform();
        for (int i = 0; i < 4; ++i)
            p.diceAnimationFrame.push_back(
                engine::Sprite::Create("Dice_Roll_" + std::to_string(i), {160, 160}));
        // Faces count from 1 and the array from 0, so face 6 fills entry 5 with its three frames.
        for (int face = 1; face <= 6; ++face)
            for (int i = 0; i < 3; ++i)
                p.diceResultFrame[static_cast<std::size_t>(face - 1)].push_back(
                    engine::Sprite::Create(
                        "Dice_Face_" + std::to_string(face) + "_" + std::to_string(i), {160, 160}));
        // The die sits where Play sits; one of the two shows.
        engine::Button& dice = WidgetKit::MakeButton(f.panel->transform(), "Dice", "", {0, -690},
                                                     {170, 170}, engine::Color{1, 1, 1, 1}, [self] {
                                                         if (ActivityRichMan* r = self.get())
                                                             r->ClickDice();
                                                     });
        p.diceButton = dice.GetComponent<engine::Image>();
        // Until the first roll the die rests on the last frame of face 1. The faces must be loaded
        // before this line, as back() needs a non-empty list.
        if (engine::Image* d = p.diceButton.get()) d->sprite = p.diceResultFrame[0].back();
        // Play starts hidden, so a fresh pop-up offers the die.
        f.play->SetActive(false);
    });
}

void ActivityPopups::RegisterRichMan() {
    // A repeated call finds the template and leaves it as it is.
    if (!engine::Resources::FindTemplate(kRichMan)) ActivityRichMan::RegisterTemplate();
}
