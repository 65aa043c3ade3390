#pragma once
// The map's gold bag: a bag with a countdown under it, offered an hour at a time (the rules are
// the saved state's). It counts down from the clock, leaves when taken or when its hour is over.
// Nothing places it or grants its gold: a scene that shows a bag binds its take to GoldPackGet.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonAnimation;
class TextMesh;
} // namespace engine

class GoldPack : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> _ani;
    engine::Ref<engine::TextMesh> m_Timer;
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

private:
    void TimeOver();
    void Play(const char* name);
    void FadeTimer(float alpha, float seconds, bool hideBagAfter);
};
