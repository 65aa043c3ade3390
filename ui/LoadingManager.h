#pragma once
// The loading curtain. Every scene change but the return to the title goes behind it: the
// leaving scene makes a curtain, which closes ("RC"), waits a second, loops ("XH") and hands
// over to its opener's loader; the arriving scene makes its own, which opens ("TC") and goes.
// While closed it can show the coming level's goals, and a held level load activates only
// once it is 90 % loaded and the goals have stood 2 s.
//
// Template (TemplatePath): root with this component, child "Scaler" holding "Loading" (the
// curtain's skeleton), "Cover" (what the window shows of the closed curtain), "Text_Loading",
// "Text_Guide", "Img_Loading", "Img_LoadingShadow" and the goal row "TaskTarget" (child i:
// an image with its clip, then the count's text).

#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/M_LoadingSence.h"
#include "ui/ShareManager.h"

class ActivityManage;
class ExitLevelManager;
class MapsManager;
class PopupManager;
class PopupManager_Fail;
class PopupManager_Victory;
class TilteManager;
namespace engine {
class Image;
class SkeletonGraphic;
class Text;
class TrackEntry;
class Transform;
} // namespace engine

class LoadingManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/UI/LoadingCanvas";
    static constexpr const char* SkeletonPath = "LevelRes/Skeletons/Loading";
    static void RegisterTemplate();
    // A curtain from the template at the origin, not yet closing (none without the template);
    // the opener calls startLoading on it and sets itself as the opener.
    static LoadingManager* Create();

    enum class EDeleObj { immediately = 0, Await = 1, MarkDestroyed = 2 };

    // The goal hold, shared by every curtain.
    static inline EDeleObj eDeleObj = EDeleObj::immediately;
    // The held scene load of the current change, handed over by its loader.
    static inline engine::AsyncOperation async;
    // The held load has reached 90 % (the value is ignored).
    static void LevelSceneLoad(bool value);

    M_LoadingSence m_loadingSence = M_LoadingSence::LoadingFromMap;
    bool loadingArgument = false;
    engine::Ref<PopupManager> m_popupManager;
    engine::Ref<PopupManager_Victory> m_popupManager_Victory;
    engine::Ref<PopupManager_Fail> m_popupManager_Fail;
    engine::Ref<TilteManager> m_titleManager;
    engine::Ref<ExitLevelManager> m_exitLevelManager;
    engine::Ref<MapsManager> m_mapsManager;
    engine::Ref<ActivityManage> m_activityManager;
    ShareManager::TaskTargetData taskTargetData;

    engine::Ref<engine::GameObject> G_taskTarget;
    engine::Ref<engine::SkeletonGraphic> m_animation;
    engine::Ref<engine::Text> m_LoadText, m_LoadingGuideText;
    engine::Ref<engine::Image> _imgLoading, _imgLoadingShadow;
    engine::Ref<engine::Transform> scalerTrans;
    float _stayTime = 1.0f;
    float _texAniInv = 0.25f;
    bool isLoadComplete = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Closes the curtain over the current scene; the opener is set right after.
    void startLoading(M_LoadingSence target, int tipIndex);
    void startLoading(M_LoadingSence target, bool flag, int tipIndex);
    // Opens a fresh curtain over the scene that has just started.
    void endLoading();

    void SetTaskTarget();
    void _delayed();
    void EndLoadDeletTaskTarget() {}
    void state_End(engine::TrackEntry& entry);

    engine::Routine coFadeImgAndText(float from, float to, float time);
    engine::Routine coAniText();

private:
    void FindParts();
    void HandOver();
    static void Release();
    bool closing_ = false; // this instance closed over a scene (it owns the change's load)
    bool subscribed_ = false;
};

// Shows the closed part of the curtain: the cover follows the curtain's animation (in while
// "RC" plays, full during "XH", out while "TC" plays).
class LoadingCurtainLook : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> curtain;
    engine::Ref<engine::Image> cover;
    void LateUpdate() override;
};
