#pragma once
// The code-built looks of the three solo pop-ups, shared parts: the pop-up's frame (canvas,
// curtain, panel with the head picture, title, countdown, close and Play buttons) and a step.
#include <functional>
#include <string>

#include "engine/Math.h"

class ActivityPopupBase;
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
// A skeleton template (the object holds a SkeletonGraphic of that data).
void RegisterSkeletonTemplate(const char* path, const char* skeleton, engine::Vector2 size,
                              engine::Vector3 tint);

} // namespace SoloPopupTemplates
