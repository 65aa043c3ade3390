#pragma once
// Stand-in for the title scene's controller: a title and a Play button. Play loads the level
// scene for the saved last level (the game has no map scene, so the map's level choice is
// skipped); the back key quits the game.
#include "engine/Object.h"

class TilteManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_PlayButton;
    bool isEnd = false; // Play was pressed; later presses are ignored

    void Start() override;
    void Update() override;

    // The Play button's handler.
    void OnButtonClick(engine::GameObject& button);
    // Loads the first scene: the level scene with "MapLevel" set to the last level.
    void LoadLevelScene();
};
