#pragma once
// A rope lock over a square: it plays in when made, loops, and breaks when the last level of
// the lock is hit.

#include "engine/Object.h"
#include "engine/Skeleton.h"

class LockManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_animation; // on the child "Item"
    engine::Ref<engine::GameObject> m_Anim;             // the child "Item"
    engine::Ref<engine::GameObject> m_Image;            // the child "Image", a still picture
    int Locks = 0;                                      // levels left, as last told
    engine::Ref<engine::Transform> m_ItemRect;          // the parent square
    engine::Ref<engine::Transform> m_ImageTrans;
    float checkTime = 0.2f;

    void SetLock(int state, bool isStart);
    // n levels left: at 0 the lock breaks and its object goes.
    void CleanLock(int n);
    void Update() override;

private:
    void Find();
    void OnComplete(engine::TrackEntry& e);
    bool subscribed_ = false;
};
