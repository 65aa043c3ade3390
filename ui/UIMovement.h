#pragma once
// The pop-up mover: the one service through which pop-ups come in and go out. Each move fades
// the pop-up (and its dimmer "Curtain") in or out, plays a named clip on it, switches the
// banner, and on the way out destroys the pop-up's root after the fade. The moves run as
// routines on the mover's own persistent object, so they go on across the pop-up's end and
// across scene changes.
//
// Layouts: a panel pop-up is root -> "Scaler" -> {"Curtain", "Scaler" (the panel)}, and the
// panel is what UI_MoveIn / UI_MoveOut / the paper moves take; a plain pop-up is root ->
// "Scaler", which UI_MoveIn_Popup / UI_MoveOut_Popup take.

#include <array>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class UIMovement : public engine::Component {
public:
    static UIMovement& GetInstance();
    static inline engine::Ref<UIMovement> instance;

    // The clip slots and where each is read from.
    static constexpr std::array<const char*, 6> kClipPaths{
        "LevelRes/Animations/UI_MoveIn",           "LevelRes/Animations/UI_MoveOut",
        "LevelRes/Animations/UI_MoveIn_ShopItems", "LevelRes/Animations/UI_MoveIn_Popup",
        "LevelRes/Animations/UI_MoveOut_Popup",    "LevelRes/Animations/UI_MoveOut_Paper"};
    std::array<engine::AnimationClipRef, 6> m_animationChips{};

    // Reads the clip files (each once for the program) as a level is built, so that the
    // first pop-up in play finds them read.
    static void ReadClips();

    void Awake() override;
    void Start() override;

    void UI_MoveIn(engine::GameObject* panel);
    void UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time);
    void UI_MoveIn_Popup(engine::GameObject* scaler, bool isShowBanner);
    void UI_MoveOut_Popup(engine::GameObject* scaler, bool isCloseBanner);
    void UI_MoveIn_Paper(engine::GameObject* panel);
    void UI_MoveOut_Paper(engine::GameObject* panel);
    void UIMoveOut(engine::GameObject* obj, engine::Vector2 direction, float time);
    void UIMoveOut(engine::GameObject* obj, engine::Vector2 direction, float time,
                   engine::GameObject* destroyObj);
    void UIMoveOut(engine::GameObject* obj, engine::Vector2 direction, float time,
                   engine::GameObject* destroyObj, engine::GameObject* fadeObj);
    void UIMoveIn(engine::GameObject* obj, engine::Vector2 direction, float time);
    void MoveItems(const std::vector<engine::GameObject*>& objects);
    void UI_MoveIn_Challenge(engine::GameObject* obj);
    void UI_MoveOut_Challenge(engine::GameObject* obj);

private:
    engine::Routine coLoadClips();
    engine::Routine coMoveIn(engine::Ref<engine::GameObject> panel);
    engine::Routine coMoveOut(engine::Ref<engine::GameObject> panel, bool bUseAnim, float time);
    engine::Routine coMoveOutPopup(engine::Ref<engine::GameObject> scaler);
    engine::Routine coMoveInPaper(engine::Ref<engine::GameObject> panel);
    engine::Routine coMoveIn(engine::Ref<engine::GameObject> obj, engine::Vector2 direction,
                             float time);
    engine::Routine coMoveItems(std::vector<engine::Ref<engine::GameObject>> items);
    engine::Routine coMoveInChallenge(engine::Ref<engine::GameObject> obj);
    engine::Routine coMoveOutChallenge(engine::Ref<engine::GameObject> obj);
    // The slot's clip, else the clip read from `path` now (`loaded` tells the caller to wait
    // a frame, as a read would).
    engine::AnimationClipRef Clip(int slot, const char* path, bool& loaded) const;
    static void Play(engine::GameObject& obj, const engine::AnimationClipRef& clip,
                     const std::string& name);
};
