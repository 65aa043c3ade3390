#pragma once
// The RichMan pop-up: a board of points 0 to 26, a die and a token. A roll walks the token on;
// a prize point on the way stops it and pays the next reward step, then the walk goes on; the
// level of the landing point starts at once. A lost level after a spent heart walks the token
// back to the start.
#include <array>
#include <string>
#include <vector>

#include "activities/ActivityPopupBase.h"
#include "activities/ActivityPopups.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

// The look of a prize point's box: closed shows its first child, open its second.
enum class BoxState : int { none = 0, close = 1, open = 2 };

class ActivityRichMan : public ActivityPopupBase {
public:
    static constexpr const char* kTemplate = ActivityPopups::kRichMan;
    static void RegisterTemplate();

    static constexpr std::array<int, 4> PrizeLevelPoint{7, 15, 22, 26};
    static inline const std::string moveForwardModel = "FORWARD";
    static inline const std::string moveBackModel = "BACK";
    // The level of a point: the point less the prize points below it (8 -> 7, 23 -> 20).
    static int TransferLevelPointToMapIndex(int point);
    static bool IsPrizePoint(int point);
    static std::string PrizeKey(int point); // "PrizeLevelPoint_RichMan" + point
    static bool PrizePaid(int point);

    // Editor data.
    engine::Ref<engine::Transform> levelPoints; // the board's points in order
    engine::Ref<engine::Transform> smallPerson; // the token
    engine::Ref<engine::Text> countDown;
    engine::Ref<engine::Image> diceButton;
    engine::Ref<engine::GameObject> PlayButton;
    std::vector<engine::SpriteRef> diceAnimationFrame;
    std::array<std::vector<engine::SpriteRef>, 6> diceResultFrame{}; // faces 1 to 6
    std::vector<engine::Ref<engine::Transform>> m_PrizeTrans;

    // Run time.
    int lastLevel = 0; // the token's point
    std::vector<int> existPrizePoint;
    bool doingSomthing = false;
    bool isContinueMove = false;
    int remindStepNum = 0;
    bool isEnd = false;
    int lastFace = 0; // the face of the last roll (1 to 6)

    int LastPoint() const; // the board's last point (26)

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void ClosePopup() override;
    void CloseButtonClick();
    void ClickDice();
    // The die's roll with a face chosen (the tap draws it).
    void RollFace(int face);
    void PlayStart();
    void CallBack() override;
    void ContintueMove();
    void ShowPirzeUI(int index);
    void OnApplicationPause(bool pause) override;
    engine::Routine RestartGame();

private:
    engine::Routine Roll(int face);
    engine::Routine Move(int from, int steps);
    engine::Routine Walk(int from, int to, const std::string& model);
    void countDownDisplay();
    void DrawBoxes();
    void SetBox(int point, BoxState state);
    bool StartPendingPayment();
    void StartPayment(int point);
    void ShowDice(bool dice);
    void ShowPendingLevel();
    engine::Transform* Point(int point) const;
    void OnExpired();
};
