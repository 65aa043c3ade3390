#pragma once
// The code-built looks of the three solo pop-ups, shared parts: the pop-up's frame (canvas,
// curtain, panel with the head picture, title, countdown, close and Play buttons) and a step.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "foundation/enums/ActivityInfo.h"

class ActivityPopupBase;
class SoloLadderPopup;
namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace SoloPopupTemplates {

struct Frame {
    engine::GameObject* panel = nullptr; // the scaler: everything of the pop-up lies under it
    engine::Text* countDown = nullptr;
    engine::GameObject* play = nullptr;
};
// Builds the frame on a template root and fills the base's fields.
Frame MakeFrame(engine::GameObject& root, ActivityPopupBase& popup, const std::string& title,
                engine::Vector3 tint, std::function<void()> onClose, std::function<void()> onPlay);
// A step image with its ornament as its first child.
engine::Image& MakeStep(engine::Transform& parent, int k, engine::Vector2 pos,
                        engine::Vector3 tint);
// The step positions of a ladder of n steps, bottom to top along a winding path.
engine::Vector2 LadderPosition(int k, int n);
// A ladder pop-up's frame and steps: the frame of `name` with its buttons bound to the pop-up's
// close and Play, the sprites "<name>_Step_Ahead", "_Current" and "_Passed", and one step per
// level of the run (the activity's configured count, else `defaultSteps`) under the node "Steps",
// which is answered. `onStep` adds what a step carries (k, the step, its position) before the
// next step is made; MakeMarker then puts the player's marker above them all.
engine::Transform&
MakeLadder(engine::GameObject& root, SoloLadderPopup& popup, const std::string& name,
           ActivityName activity, int defaultSteps, engine::Vector3 tint, engine::Vector3 stepTint,
           std::function<void()> onClose, std::function<void()> onPlay,
           const std::function<void(int, engine::Image&, engine::Vector2)>& onStep = nullptr);
void MakeMarker(engine::Transform& steps, SoloLadderPopup& popup);
// A skeleton template (the object holds a SkeletonGraphic of that data).
void RegisterSkeletonTemplate(const char* path, const char* skeleton, engine::Vector2 size,
                              engine::Vector3 tint);

} // namespace SoloPopupTemplates
