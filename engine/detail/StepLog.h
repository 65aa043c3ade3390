#pragma once
// The Update passes' frame steps, logged for players that park out of the frame loop (the clip
// and skeleton players): a parked player takes the steps it missed when it is next asked, one
// by one with each frame's own step, which sums as stepping every frame does.

#include <cstdint>

namespace engine::detail {

struct StepLog {
    struct Step {
        int frame;
        float dt;
    };
    static constexpr std::uint32_t kSteps = 1024;
    Step steps[kSteps];
    std::uint32_t size = 0;

    bool full() const { return size == kSteps; }
    void Add(int frame, float dt) { steps[size++] = {frame, dt}; }

    // Calls take(dt) for each logged step from `next` on whose frame is not `stepped` (the frame
    // a player parked on or was last stepped on), moving both along. Stops early, leaving `next`
    // where it was, when take returns true (what it steps has ended).
    template <class Take> bool Walk(std::uint32_t& next, int& stepped, Take&& take) const {
        for (std::uint32_t i = next; i < size; ++i) {
            const Step& s = steps[i];
            if (s.frame == stepped) continue; // parked that frame, or stepped by a call
            stepped = s.frame;
            if (take(s.dt)) return true;
        }
        next = size;
        return false;
    }
};

} // namespace engine::detail
