#pragma once
// The level scene (build index 2, "LevelScene"): the level camera, the level's rules object,
// the board object with its controller, match finder, motion effects and score keeper, and
// the templates the board builds from. Register() once at start-up; Build() fills the active
// scene (tests call it directly).

class UIHandler_Level;
namespace engine {
class GameObject;
}

namespace LevelScene {

inline constexpr int kBuildIndex = 2;
inline constexpr const char* kName = "LevelScene";

void RegisterTemplates();
// Answers the interface movement of the board it built, for the scene's interface to fill
// (the new scene's objects are not found by a search until the scene is active).
UIHandler_Level& Build();
void Register();

} // namespace LevelScene
