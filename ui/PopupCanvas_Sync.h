#pragma once
// The cloud-sync prompt of the title: NO keeps (or, for a save of another account, resets)
// the local progress; YES takes over the progress stored on the server.
#include "engine/Object.h"

namespace engine {
class Text;
} // namespace engine

class PopupCanvas_Sync : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/PopupSync";
    static constexpr float kTimeOut = 3.0f;
    static void RegisterTemplate();

    engine::Ref<engine::Text> Text_Content;
    bool isEnd = false;

    void Start() override;
    void ClickButtonNO();
    void ClickButtonYES();
    void SyncFail();
    void MoveOut(float delayTime);

private:
    void OnSynced(bool ok);
    static bool SaveOfAnotherAccount();
    static void ReloadTitle();
};
