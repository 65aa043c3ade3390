#pragma once
// The map's gold bag: a bag with a countdown under it, offered an hour at a time (the rules are
// the saved state's). It counts down from the clock, leaves when taken or when its hour is over.
// Nothing places it or grants its gold: a scene that shows a bag binds its take to GoldPackGet.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class MeshRenderer;
class SkeletonAnimation;
class SkeletonState;
class TextMesh;
class Transform;
} // namespace engine
class Map_BgCloud;

class GoldPack : public engine::Component {
public:
    // The bag with its timer, for a scene to place.
    static constexpr const char* kTemplate = "LevelRes/Map/GoldPack";
    static constexpr const char* kSkeleton = "LevelRes/Skeletons/GoldPack";
    static void RegisterTemplate();

    engine::Ref<engine::SkeletonAnimation> _ani;
    engine::Ref<engine::MeshRenderer> _render;
    engine::Ref<engine::Transform> _trans;
    engine::Ref<engine::TextMesh> m_Timer;
    // The map piece the bag stands on, and 1 / the span of the map's image-scale range (set
    // once, when the first bag is made).
    engine::Ref<Map_BgCloud> _lastStand;
    static inline double _calFactor = -1;
    int timeLeft = 3599;
    bool isTimeOut = false;
    std::string timerStr;
    int Minutes = 0, Seconds = 0;

    // "mm:ss", minutes not wrapped into hours; negative shows 0.
    static std::string TimerText(int seconds);

    void Awake() override;
    void Update() override;
    void TimeLeft(int seconds);
    engine::Routine TimerStart();
    void GoldPackGet();
    void ShowGoldPackAgain();
    engine::Transform* rTrans() const { return _trans.get(); }
    engine::SkeletonState* rState() const;
    // Takes a reference, so the bag needs nothing of the map beyond the piece's name.
    void wLastStand(engine::Ref<Map_BgCloud> stand);

private:
    void TimeOver();
    void Play(const char* name);
    void FadeTimer(float alpha, float seconds, bool hideBagAfter);
};
