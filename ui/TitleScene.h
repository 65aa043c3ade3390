#pragma once
// The title scene (build index 0, "TitleScene"): the camera and the title's controller with
// its Play button. Register() once at start-up; Build() fills the active scene.

namespace TitleScene {

inline constexpr int kBuildIndex = 0;
inline constexpr const char* kName = "TitleScene";

void Build();
void Register();

} // namespace TitleScene
