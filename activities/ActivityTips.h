#pragma once
// The small yes/no question an activity pop-up puts in front of the player before it closes.
// It answers once: the first tap on either button plays the closing animation; "yes" then runs
// the caller's action. The end of the closing animation calls ui_destroy.

#include <functional>
#include <vector>

#include "engine/Object.h"

namespace CommonCode {
class Tween;
}

class ActivityTips : public engine::Component {
public:
    bool isEnd = false;             // the tip has been answered
    std::function<void()> callBack; // run on "yes"
    // The tweens of the closing animation, replayed on the answer.
    std::vector<engine::Ref<CommonCode::Tween>> _out;

    void Init(std::function<void()> action) { callBack = std::move(action); }
    void ui_btnNo();
    void ui_btnYes();
    void ui_destroy();
};
