#pragma once
// The map scene (build index 1, "MapSence"): the camera, the chapter's scroll with its panels,
// end panel and marker, the controller, and the top bar, made from the template at
// kTopBarTemplate (the top bar's own code registers its template there; until then a bare
// one holds the top bar's component).

class ActivityManage;
namespace engine {
class GameObject;
}

namespace MapScene {

inline constexpr int kBuildIndex = 1;
inline constexpr const char* kName = "MapSence";
inline constexpr const char* kTopBarTemplate = "LevelRes/Map/HeadInMap";
inline constexpr const char* kButtonTemplate = "LevelRes/Map/BtnLevel";
inline constexpr const char* kPanelTemplate = "LevelRes/Map/Panel"; // + 0..11
inline constexpr const char* kFingerSkeleton = "LevelRes/Skeletons/MapFinger";

void RegisterTemplates();
void Build();
// The activity hub with its buttons and pop-up templates, on the map's canvas
// (MapScene_Activities.cpp).
ActivityManage& BuildActivityHub(engine::GameObject& canvas);
void Register();

} // namespace MapScene
