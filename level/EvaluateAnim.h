#pragma once

// Drives the skeletal animation of a praise word or a star effect and removes the object
// when its animation is done (the victory star loops on instead; a map star shows its image).

#include "engine/Object.h"

#include <string>

namespace engine {
class SkeletonAnimation;
class TrackEntry;
} // namespace engine

class EvaluateAnim : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> m_aniamtion;

    void Start() override;
    void setShiningStar() { Play("UI_xingxing"); }
    void setVictoryStar() { Play("shengli_tanchuang_ruchang"); }
    void setEvaluate(int n) { Play(std::to_string(n) + "_dang"); }
    // The completion handler, by the name of the finished animation.
    void OnComplete(const std::string& animationName);

private:
    void Find();
    void Play(const std::string& name);
    bool registered_ = false;
};
