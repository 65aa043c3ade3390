#pragma once
// A gold chest of the day's chest walk: it stands on a level button with a countdown to
// midnight, opens when the marker reaches its level and leaves at midnight.

#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class SkeletonGraphic;
class Text;
class Transform;
class TrackEntry;
} // namespace engine

class Map_GoldChest : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/Map/GoldChest";
    static constexpr const char* SkeletonPath = "LevelRes/Skeletons/GoldChest";
    static void RegisterTemplate();

    engine::Ref<engine::SkeletonGraphic> chestAnim;
    int index = 1;
    engine::Ref<engine::Text> timer;
    bool isCountDown = false;
    bool isGiftOpen = false;

    void OnEnable() override;
    void InitGoldChest(engine::Transform& button, int sortingOrder, int Id);
    void ShowGoldChest(engine::Transform& button, int sortingOrder, int Id);
    void GoldChestMoveOut();
    engine::Routine OpenGift();

    // The levels the joker stands on during the day's walk, from the three chest levels.
    static std::vector<int> StandLevels(int c1, int c2, int c3);

private:
    void place(engine::Transform& button, int sortingOrder, int Id);
    void startCountDown(float fade);
    engine::Routine CountDown();
    engine::RoutineHandle countDown_{};
};
