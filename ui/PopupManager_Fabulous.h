#pragma once
// The rate-us pop-up of the map's pop-up chain: one to five stars. Five stars open the game's
// store page and the question never comes back; fewer open the comment pop-up. Closing goes on
// with the map's chain exactly once.
#include <array>
#include <functional>

#include "engine/Object.h"
#include "engine/Render.h"

namespace engine {
class Image;
class Template;
} // namespace engine

class PopupManager_Fabulous : public engine::Component {
public:
    static constexpr const char* kTemplate = "LevelRes/UI/Fabulous";
    static void RegisterTemplate();
    // Opens the pop-up at the origin; `chainGoesOn` is the map chain's next step.
    static PopupManager_Fabulous* Open(std::function<void()> chainGoesOn);

    engine::Ref<engine::GameObject> Button_Close, Button_Fabulous;
    std::array<engine::Ref<engine::Image>, 5> Stars{};
    std::array<engine::SpriteRef, 2> Spr_Star{}; // 0 unlit, 1 lit
    int StarCount = 0;
    bool isEnd = false;
    const engine::Template* popup_comment = nullptr;
    std::function<void()> FabulousClose;

    void Start() override;
    void SetStars(int n);
    void OnButtonClick(engine::GameObject& go);

private:
    void Close();
};
