#pragma once
// The level screen's hero scene: the hero of the level's first college skill in its worn skin
// and the item-pool figure with its falling items. Its loops run from the start; at a win it
// plays the victory pose, shows the progress summary and then hands over to the victory
// pop-up; before the victory offer cards it plays its exit.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "foundation/enums/RoleType.h"
#include "level/VictoryScene.h"

namespace engine {
class SkeletonAnimation;
struct SkeletonEvent;
class TrackEntry;
class Template;
} // namespace engine
class Victory_Level;

class Anim_Victory : public VictoryScene {
public:
    static constexpr const char* _hero_anim_win_RC = "win_RC2";
    static constexpr const char* _hero_anim_win_XH = "win_XH";
    static constexpr const char* _hero_anim_win_XH2 = "win_XH2";
    static constexpr const char* _hero_anim_win_TZ = "win_TZ";
    static constexpr const char* _hero_anim_win_TC = "win_TC";
    static constexpr const char* _itemPool_anim_RC = "RC";
    static constexpr const char* _itemPool_anim_XH = "XH";
    static constexpr const char* _itemPool_anim_XH2 = "XH2";
    static constexpr const char* _itemPool_anim_TC = "TC";
    static constexpr const char* _itemPool_anim_SY = "shangyi";
    static constexpr const char* _itemPool_anim_SYXH = "shangyi_XH";
    static constexpr const char* kItemPoolSkeleton = "LevelRes/Skeletons/VictoryItemPool";

    // The hero scene as a template: the level screen makes its copy when a level is won, so
    // that nothing of it stands over the board or the booster bar during play.
    static constexpr const char* kTemplate = "LevelRes/UI/Anim_Victory";
    static void RegisterTemplate();
    // Builds the hero scene under a parent.
    static Anim_Victory& Create(engine::Transform* parent);

    // Template references.
    engine::Ref<engine::GameObject> m_scaler;
    engine::Ref<engine::SkeletonAnimation> _anim_hero, _anim_itemPool;
    engine::Ref<engine::GameObject> _partical;
    const engine::Template* partical_dropItems = nullptr;
    const engine::Template* _victoryTemplate = nullptr; // the progress summary

    // State.
    bool isComplete = false;
    engine::Ref<engine::GameObject> m_dropItems;
    float moveOutDelay = 0.5f;
    RoleType roleType = RoleType::RoleGreen;
    engine::Ref<Victory_Level> _victoryGo;

    void Start() override;
    // Plays the victory pose and runs the summary; the callback opens the victory pop-up.
    void VictoryShow(std::function<void()> callback) override;
    // Plays the exit; answers its length in seconds.
    float VictoryOut() override;

private:
    static Anim_Victory& Build(engine::GameObject& go);
    // Picks the hero, dresses it and starts the loops; once, at Start or at the first call.
    void SetUp();
    bool setUp_ = false;
    void OnHeroEvent(const engine::SkeletonEvent& e);
    void OnHeroComplete(engine::TrackEntry& entry);
    void OnItemPoolComplete(engine::TrackEntry& entry);
    void Play(engine::SkeletonAnimation* anim, const std::string& name, bool loop);
};
