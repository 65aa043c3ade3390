#pragma once
// Pieces the three solo pop-ups share: the click sound, the steps' endless pulse, the marker's
// move, skeletons put on a step, completion flags for routines, the fade kept on skeletons and
// the countdown of the run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/enums/ActivityInfo.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
class SkeletonState;
class Template;
class Text;
class TrackEntry;
class Transform;
} // namespace engine

namespace SoloPopupKit {

void Sound(const std::string& name);
// The steps' pulse: to 1.03 in 2 s along the curve, without end; Stop puts the scale back.
void Pulse(engine::Transform& step, const engine::AnimationCurve& curve);
void StopPulse(engine::Transform& step);
// Scale to 1 and move onto the step's centre in `time`; `then` runs when the move ends.
void MoveMarker(engine::Transform& marker, const engine::Transform& to, float time,
                std::function<void()> then = nullptr);
void PlaceMarker(engine::Transform& marker, const engine::Transform& on);
// A skeleton from its template, standing on the step (under `parent`, the step's layer).
engine::SkeletonGraphic* MakeOnStep(const engine::Template* tpl, engine::Transform& parent,
                                    const engine::Transform& step);
// A flag that rises when the entry completes its first pass.
std::shared_ptr<bool> Done(engine::TrackEntry& entry);
// The sound at each event of the entry.
void SoundAtEvents(engine::TrackEntry& entry, const std::string& sound);
// The skeleton's state, built now: a skeleton made or shown while the pop-up slides in wakes
// only when the pop-up shows, and must not drop what was set on it before.
engine::SkeletonState& Ready(engine::SkeletonGraphic& sk);
// Holds the skeleton on the first frame of the animation (time scale 0); Play lets it run.
engine::TrackEntry& Freeze(engine::SkeletonGraphic& sk, std::string_view animation);
// Keeps the skeletons' alpha equal to the pop-up's fade (the scaler's group), every frame.
engine::Routine AlphaSync(engine::Ref<engine::GameObject> scaler,
                          std::function<std::vector<engine::SkeletonGraphic*>()> skeletons);
// The time left of the run, shown once a second from now, then `tick`; the clock guard runs
// before each tick.
engine::Routine Countdown(engine::Ref<engine::Text> text, std::function<void()> tick);
void ShowTimeLeft(engine::Text* text);
// Whether the running solo activity's end has passed.
bool RunExpired();
// After a solo pop-up's close: the daily draw again when the run expired while it was open,
// then the map's pop-up chain goes on.
void ContinueAfterClose();
// The preview of reward group `index` of the activity, `lift` units above its anchor; nothing
// for a group or an anchor that is not there.
void ShowGroupTips(ActivityName activity, int index,
                   const std::vector<engine::Ref<engine::Transform>>& anchors, float lift);

} // namespace SoloPopupKit
