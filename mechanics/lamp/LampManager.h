#pragma once
// The idle animation driver of a lamp: once lit, it plays one of its idle variants after the
// other, drawn at random.

#include <array>

#include "engine/Object.h"
#include "foundation/tuning/ValMinMax.h"

namespace engine {
class SkeletonAnimation;
}

class LampManager : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> lampAnim; // the skeleton on this object when not set
    bool isChangeAnim = false;
    std::array<int, 10> randomAnim{1, 2, 2, 2, 3, 3, 3, 3, 3, 3};
    ValMinMax val{0, 8};

    void Start() override;
    void Update() override;

private:
    bool listening_ = false;
};
