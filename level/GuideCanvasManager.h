#pragma once
// The tutorial's overlay over the board: the screen darkened but for a window, the hero's
// bubble with the step's text, a finger that taps or slides, the level's new element in the
// window shining every 2 s, and taps limited to an active zone around the window. A step
// ends by a tap anywhere, a tap in the window or the player's next matching swap, as the
// step says; the level controller moves it on to the next step or ends the guide.
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "rules/M_GuideInfo.h"

namespace engine {
class Image;
class RectTransform;
class SkeletonAnimation;
class Text;
class TrackEntry;
} // namespace engine

class GuideCanvasManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/Guide/GuideCanvas";
    // The overlay's template: its parts under "Node"/"Scaler_NO", 2400 x 3600 in all.
    static void RegisterTemplate();

    M_GuideInfo m_guideInfo;
    engine::Vector2 WindowPos{}, WindowScale{};
    float UnitScale = 160;
    float HeightRate = 1; // screen width / height, at most 0.62, once the overlay exists
    bool isThisGuideOver = false;
    bool isUIEndMod = false;
    bool isClickReady = false;
    std::vector<engine::Ref<engine::GameObject>> m_kShineObjList;
    float m_kLastShineTime = 0;
    std::map<int, int> m_GuildeTypeDic; // level -> highlight kind
    bool bFirstIn = true;
    float forward = 1;

    engine::Ref<engine::RectTransform> RT_Active, RT_Button, RT_Right, RT_Left, RT_Up, RT_Down;
    engine::Ref<engine::Transform> m_Hero, m_kTextBgRectTrans;
    engine::Ref<engine::Text> m_guideTextText;
    engine::Ref<engine::GameObject> m_Finger;

    void Awake() override;
    void Update() override;

    // Builds the overlay for one step (the skill index has no effect).
    void InitGuideCanvas(const M_GuideInfo& info, int index);
    // The bubble leaves.
    void DialogBack();
    // Saves the level's guide as seen, fades out and is gone 0.6 s later.
    void EndGuide();
    // A click on the window image, a mask panel or the tap button.
    void OnButtonClick(engine::GameObject* go);

    // The window's centre on the overlay for a step's file values (board units).
    engine::Vector2 WindowCentre() const;

private:
    void FindParts();
    void CheckItemInActiveZone();
    bool InWindow(engine::Vector3 local) const;
    engine::Vector2 FingerPoint(engine::Vector2 p) const;
    engine::Routine MoveDialogText();
    engine::Routine TextLoopRotate();
    engine::Routine FingerSlide();
    void OnFingerComplete(engine::TrackEntry& entry);
    bool fingerBound_ = false;
    bool fingerHideAtEnd_ = false;
};
