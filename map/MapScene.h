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

// Drawing orders of the map's interface, all above the scrolling map: a chapter's panels sort
// at (panel count - row) x 5, up to 120 for the longest chapter the layout allows (24 panels,
// 72 levels), and the marker, the new-item tags and the chests on a panel sort up to 4 above
// it; the fly-in (150), the gift box (200) and the pop-ups stand above the interface.
inline constexpr int kActivityColumnsOrder = 126;
inline constexpr int kTopBarOrder = 130;
inline constexpr int kMenuOrder = 135;

void RegisterTemplates();
void Build();
// The activity hub with its buttons and pop-up templates, on the map's canvas
// (MapScene_Activities.cpp).
ActivityManage& BuildActivityHub(engine::GameObject& canvas);
void Register();

} // namespace MapScene
