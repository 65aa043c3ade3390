#pragma once
// The map scene's controller: one chapter of the level sequence (the saved map id), panels of
// three level buttons bottom to top, the end panel with its door, and the marker on the
// current level. It builds the chapter when the scene starts, opens the curtain over it and
// opens a level's start pop-up when its button is tapped.

#include <array>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

class Map_BtnLevel;
namespace engine {
class Image;
class RectTransform;
class Template;
class Transform;
} // namespace engine

class MapsManager : public engine::Component {
public:
    static inline engine::Ref<MapsManager> _inst;
    static constexpr int _cloudSegLen = 30;

    // Chapter layout.
    int spacing = 1100;
    int offsetLength = 50;
    int mapSliceCount = 10;
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<const engine::Template*> panelPrafabs; // 12: three groups of four
    engine::Ref<engine::GameObject> panel_end;
    const engine::Template* _btnLevelPfb = nullptr;
    std::vector<engine::Ref<engine::Transform>> _btnLevelTransList;
    engine::Ref<engine::RectTransform> _viewRootTrans;
    engine::Ref<engine::Transform> _cloudsRootTrans;
    engine::Ref<engine::Transform> _glbScaleTrans;
    engine::Ref<engine::GameObject> Step;
    bool _inDraging = false;
    float _styleChangeDis = 256;
    engine::Ref<engine::GameObject> backGround;
    std::vector<engine::Ref<engine::Image>> _bgList;
    float Scroll_Y = 0;

    // Progress.
    bool isTurnNext = false;
    bool isGoingNextLevel = false;
    int mapIndex = 0;
    int preLevelInMap = 0;
    bool isLoading = false;
    engine::AsyncOperation async;
    bool _isJokerAni = false;
    engine::Ref<engine::GameObject> GoldPigIcon, MonthlyActivityBtnIcon, Task_Icon;
    bool m_bShowJokerActivity = false;

    // Pop-ups, head and test.
    const engine::Template* m_PopupCanvas = nullptr;
    const engine::Template* m_LoadingCanvas = nullptr; // when the scene has no MapSource
    engine::Ref<engine::Image> headFrameBig, headFrameSmall, m_HeadImg;
    std::array<engine::SpriteRef, 4> headFrameSprite{};
    engine::Ref<engine::GameObject> m_loadingImg, ScreenShot;
    int headImgTries = 0;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void initBtnLevels();
    void OnBtnLevelClick(Map_BtnLevel& btnLevel);
    void OpenNextLevelPopup(int level);
    void glbScaleAni(float from, float to, float time);
    void ShowRow(int row);
    void UpdateHeadFrameImage();
    void InitHeadImg();
    void changeHeadImg(const engine::SpriteRef& sprite);
    void UpdateMapSkin();
    engine::Routine refreshSprites();
    void OnButtonClick(engine::GameObject& obj);
    float getScrollY() const { return Scroll_Y; }
    static engine::Transform* rCloudsRoot();
    static float rChangeDis();
    void StepMoveInFirstLevelOfMap(engine::Transform& marker);
    // Loads the next chapter (the curtain's hand-over of a chapter change).
    void LoadNewScene();
};
