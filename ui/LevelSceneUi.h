#pragma once
// What the level scene shows around the board (the level interface has no layout of its own):
// the top bar (moves left, score with its bar and star marks, the goal slots) laid out on an
// overlay canvas, the level's number, and the result pop-ups the board opens (victory, fail,
// the out-of-moves offer). Build() makes the whole level scene: its interface around the
// level scene's own objects.
#include <array>
#include <memory>

#include "engine/Object.h"

class UIHeadManager;
namespace engine {
struct Sprite;
class Text;
} // namespace engine

namespace LevelSceneUi {

void RegisterTemplates();
void Build();

// Registers Build() at the level scene's index and name.
void Register();

} // namespace LevelSceneUi

// Hands the board its pop-up templates and keeps the plain top bar readable: the goal pictures
// follow the goal kinds, the star marks sit along the score bar and light as they are reached, the
// level number is shown.
class LevelHud : public engine::Component {
public:
    engine::Ref<UIHeadManager> head;
    engine::Ref<engine::Text> levelText;
    std::array<engine::Ref<engine::GameObject>, 3> stars{};

    void Start() override;
    void Update() override;

private:
    std::array<int, 3> shownGoal_{-1, -1, -1};
    std::array<std::shared_ptr<const engine::Sprite>, 3> goalSprites_{};
    int shownLevel_ = -1;
};
