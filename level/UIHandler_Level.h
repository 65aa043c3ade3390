#pragma once
// The level scene's interface mover: at the start the bottom bar waits below the screen and
// slides in once the level's entrance is over; at a win the top and bottom bars slide off,
// the board rises, the hero reacts, the skip button for the bonus phase shows and the victory
// animation is taken up; at the very end the victory animation plays in and out. It decides
// nothing: the board and the victory pop-up call it.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "level/VictoryScene.h"

class SkillManManager;
namespace engine {
class Template;
} // namespace engine

class UIHandler_Level : public engine::Component {
public:
    // Scene data: the bottom items in their order, the top items, the level buttons, the
    // skip button's canvas, the hero of the skill bar (may be absent) and the template of the
    // victory animation (copied at a win; may be absent).
    std::vector<engine::Ref<engine::Transform>> _ui_Bottoms;
    std::vector<engine::Ref<engine::Transform>> _ui_Tops;
    std::vector<engine::Ref<engine::GameObject>> _Buttons;
    engine::Ref<engine::GameObject> skipCanvas;
    engine::Ref<SkillManManager> _ui_Hero;
    const engine::Template* _anim_Victory = nullptr;
    // The victory animation of this level's win; none before it.
    engine::Ref<VictoryScene> _anim_victory;
    // The victory animation of this win: made once from _anim_Victory at the origin; without a
    // template, the one the scene holds, if any.
    VictoryScene* SceneVictory();

    // Hides the level buttons and puts the bottom bar 600 units below its place.
    void UIMoveIn();
    // Slides the bottom bar in, one item after another, and shows the level buttons.
    void _UIMoveIn_Bottom();
    // Slides the bars out and raises the board; with isWin the skip button and the victory
    // animation follow 0.5 s later.
    void UIMoveOut(bool isWin);
    void ShowSkipCanvas();
    // Hides the skip button 0.5 s later.
    void HideSkipCanvas();
    // The skip button: the rest of the bonus phase is skipped.
    void OnSkipButtonClick();
    // Plays the victory animation, which runs the action when it is done. Without one the
    // action runs at once, so that the victory pop-up still opens.
    void VictoryShow(const std::function<void()>& action);
    // Plays the victory animation's exit and answers its delay in seconds; 0 before a win.
    float VictoryOut();

    // The stagger step of a bar of n items: min(1 / n, 0.2) seconds.
    static float StaggerStep(std::size_t n);

private:
    engine::Routine MoveOutTop();
    engine::Routine MoveOutBottom(bool isWin);
};
