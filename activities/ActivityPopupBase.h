#pragma once
// The base of every activity pop-up of the map: the pop-up slides in when the hub opens it,
// slides out and destroys itself when it closes, and shows the player's picture in a frame that
// marks a VIP player.
//
// Layout: root -> ... -> parent of m_Scaler (which also holds "Curtain", the backdrop) ->
// m_Scaler (the animated panel). The close destroys the root 0.9 s after it starts.
//
// Each pop-up's own close continues the map's pop-up chain with the step that follows its
// activity (ActivityManage::ContinueChain).

#include <array>

#include "engine/Object.h"
#include "engine/Render.h"
#include "foundation/enums/ActivityInfo.h"

namespace engine {
class Image;
}

class ActivityPopupBase : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_Scaler;
    engine::Ref<engine::Image> m_HeadImg;
    engine::Ref<engine::Image> headFrameBig;
    engine::Ref<engine::Image> headFrameSmall;
    // [0] large and [1] small frame of a normal player, [2] and [3] of a VIP player.
    std::array<engine::SpriteRef, 4> headFrameSprite{};
    // The activity's configuration record, for the pop-ups that read it.
    ActivityInfo _activityConfigData;

    // Slides the pop-up in; every override calls it first. The hub calls it once, right after
    // it created the pop-up.
    virtual void InitPopupBase();
    // Slides the pop-up out and destroys its root 0.9 s later; every override calls it and
    // guards against a second close with its own end flag.
    virtual void ClosePopupBase();

    // The hub's calls into an open pop-up after a reward was claimed or a run ended. A pop-up
    // that has the behaviour overrides it; the others ignore the call.
    virtual void CallBack() {}                      // a claimed reward reached the pop-up
    virtual void ClosePopup() { ClosePopupBase(); } // the run ended while the pop-up was open
    virtual void NewPopupProcess(bool isFirst) { (void)isFirst; } // a new reward step began

    // The VIP frames while the saved VIP state is not 0, else the normal ones.
    void UpdateHeadFrameImage();
    // The player's avatar; without one the question repeats every second while the pop-up
    // exists.
    void InitHeadImg();
    // How often InitHeadImg asked (tests).
    int headImgTries = 0;

    // The pop-up's root object: the parent of m_Scaler's parent, else this object.
    engine::GameObject& RootObject();
};
