#pragma once
// The level scene (build index 2, "LevelScene"): the level camera, the level's rules object,
// the board object with its controller, match finder, motion effects and score keeper, and
// the templates the board builds from. Register() once at start-up; Build() fills the active
// scene (tests call it directly).

namespace engine {
class GameObject;
}

namespace LevelScene {

inline constexpr int kBuildIndex = 2;
inline constexpr const char* kName = "LevelScene";

void RegisterTemplates();
void Build();
void Register();

} // namespace LevelScene
