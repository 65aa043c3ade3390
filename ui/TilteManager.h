#pragma once
// The title scene's controller. Brings up the services every later scene uses, in a fixed
// order, resets the saved values the map and level scenes read, plays the cover ("RC", then
// "XH" looping), shows Play only once the privacy notice was acknowledged, and on Play closes
// the loading curtain and loads the first scene: "LevelScene" for a new player (last level 1),
// else "MapSence". The back key opens the quit pop-up, every second opening after an
// interstitial when ads are on.

#include <cstdint>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Template;
class Text;
class TrackEntry;
} // namespace engine
class GameToast;
enum class DataExecuteType : std::int32_t;

class TilteManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> m_coverAnim;
    engine::Ref<engine::GameObject> m_PlayButton, m_FbLoginButton, m_FbLogoutButton, m_GuestButton;
    engine::Ref<engine::Text> Text_Play, Text_Connect, Text_Logout, Text_Guest, Text_Infos;
    const engine::Template* LoadingCanvas = nullptr;
    const engine::Template* PopupPrivacy = nullptr;
    const engine::Template* ExitApp = nullptr;
    bool isEnd = false;
    bool isOpenPop = false;
    int EscapeTime = 0;
    engine::AsyncOperation async;
    static inline bool _isOpenGame = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnButtonClick(engine::GameObject& button);
    void ButtonsIn();
    void state_End(engine::TrackEntry& entry);
    void loadLevel();
    // Called by the curtain once it has closed.
    void LoadLevelScene();
    void FBLoginFinishListener(bool) {}

    // The version check, the login-time save comparison's result and the cloud-sync prompt
    // (TilteManager_Prompts.cpp). Nothing calls them yet: they wait for the social login.
    const engine::Template* m_UpdateUI = nullptr;
    const engine::Template* m_toast = nullptr;
    const engine::Template* PopupSync = nullptr;
    engine::Ref<GameToast> _toast;
    void UpdateNewVersion();
    void GetNewVersion(int result, bool bValidVersion);
    void OnDataReady(DataExecuteType type);
    static void StartANewGame();
    void ShowToast(const std::string& text, float timeStay);

private:
    void addListener(engine::GameObject* button);
    engine::Routine loadSence();
    void exInit();
};
