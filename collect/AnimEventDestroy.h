#pragma once

#include <functional>

#include "engine/Object.h"

// Receivers for the events of a frame animation.
class AnimEventDestroy : public engine::Component {
public:
    std::function<void()> callBackAction;
    void InitCallBack(std::function<void()> action) { callBackAction = std::move(action); }
    // Runs the stored action, if any, then deactivates the object.
    void CompleteCallBack();
    void DestroyObject() { gameObject().SetActive(false); }
    void ShowEffect();
};
