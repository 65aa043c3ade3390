#pragma once
// The update prompt of the title: shown once per application version the server called out
// of date; its Update button opens the game's store page, Close moves it out.
#include <string>

#include "engine/Object.h"

class UpdateManager : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/UpdateUI";
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> m_transform, Button_Close, Button_Update;
    bool isEnd = false;

    void Start() override;
    void OnButtonClick(engine::GameObject& go);
    static void GotoToAppStore(const std::string& appPkg, const std::string& marketPkg);
};
