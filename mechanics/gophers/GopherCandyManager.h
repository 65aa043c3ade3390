#pragma once
// The view of a gopher hole: the gopher's state in it (none, up, ready to run), its
// animations, and the collected gopher's flight to the goal panel.

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Skeleton.h"
#include "foundation/enums/M_ItemColor.h"

class M_GamePlay;

class GopherCandyManager : public engine::Component {
public:
    // The board the hole lies on, given when it is made.
    engine::Ref<M_GamePlay> m_gamePlay;
    enum class m_GopherState : int {
        GopherState_NoGopher = 0,
        GopherState_ReadyToRun = 1,
        GopherState_Apear = 2,
    };

    M_ItemColor Color = M_ItemColor::Color_Null; // any clear collects
    m_GopherState GopherState = m_GopherState::GopherState_NoGopher;
    engine::Ref<engine::SkeletonAnimation> GopherAnim;
    engine::Vector2 m_GopherEndPos{0, 0};
    engine::AnimationCurve GopherCollectScale_Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve GopherCollectSpeed_Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float CollectTime = 0.3f;

    static int GetNeedGopherQantity(int TaskNeed, int ApearGopher, int MaximumGopherQantity);
    // Advances the hole's gopher by the swap counter; true when the holes must be refreshed.
    bool ChangeGopherStateAnimation(int GopherApearCount, int ChangeStateCount, int RefreshCount);
    bool IsCanChangeState();
    void SetApearGopher(bool IsApear);
    bool IsCollect(M_ItemColor CollectColor);
    void CollectGopher_Animation(engine::Vector2 EndPos);
    void GopherFly(engine::GameObject& FlyItem);

    // The hole's cell (its item's cell).
    engine::Vector2Int Cell() const;

private:
    void Play(const char* animation, bool loop);
    void SetItemType(int type);
};
