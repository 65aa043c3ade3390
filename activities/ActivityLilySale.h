#pragma once
// The LilySale pop-up: only informs. The sale itself is offered by the victory pop-up; this
// shows the title, the purchases left of three and the time left.
#include "activities/ActivityPopupBase.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

class ActivityLilySale : public ActivityPopupBase {
public:
    engine::Ref<engine::Text> lilyTimer, chanceTimesTxt, TitleText;
    bool isEnd = false;

    void InitPopupBase() override;
    void ClosePopupBase() override;
    void CloseButtonClick();
    void PlayButtonClick();

private:
    engine::Routine LilyTimer();
};
