#pragma once
// The title scene (build index 0, "TitleScene"): the camera, the cover, the title's controller
// with its buttons, and the templates it opens (loading curtain, privacy notice, quit pop-up).
// Register() once at start-up; Build() fills the active scene.

namespace TitleScene {

inline constexpr int kBuildIndex = 0;
inline constexpr const char* kName = "TitleScene";
inline constexpr const char* kCoverSkeleton = "LevelRes/Skeletons/TitleCover";

// The templates every scene change uses (curtain, toast, notices) and the title's own.
void RegisterTemplates();
void Build();
void Register();

} // namespace TitleScene
