#pragma once
// The comment pop-up behind a rating under five stars: the player's text goes to the data
// server as feedback with the stars given.
#include <functional>

#include "engine/Object.h"

namespace engine {
class InputField;
} // namespace engine

class PopupManager_Comment : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Comment";
    static void RegisterTemplate();

    engine::Ref<engine::InputField> _TextInput;
    engine::Ref<engine::GameObject> Button_Close;
    std::function<void()> _commentCallBack, _closeCallBack;
    int _starCount = 0;

    void InitComment(std::function<void()> commentCallBack, std::function<void()> closeCallBack,
                     int StarCount);
    void OnCommentButtonClick();
    void OnCloseButtonClick();
};
