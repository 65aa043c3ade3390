#pragma once
// The map's gift pack: works out its goods from the pack kind and the saved state, reveals
// them during its appear animation and grants them once by Open (then offers them once more
// for a video) or twice by a rewarded video. PackInMap is the map's small pack icon.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "foundation/saved/M_GameData.h"

namespace engine {
class SkeletonGraphic;
class Template;
class TrackEntry;
struct SkeletonEvent;
} // namespace engine

// What a pack's goods cost the saved state once they are granted: the fertilizer lines it pays
// and whether it raises the DeliciousCandy stage.
struct PackPayment {
    std::vector<int> fertilizerLines; // 0..7
    bool raiseDeliciousCandy = false;
};

class PopupPackInMap : public engine::Component {
public:
    static constexpr const char* TemplatePath = "LevelRes/Map/PackInMap";
    static constexpr const char* SkeletonPath = "LevelRes/Skeletons/PackInMap";
    static void RegisterTemplate();

    // The goods of a pack of this kind now (no saved change but the chest's Joker stamp, which
    // is added when the third chest's pack is made); isGoldChest tells a chest's Default pack.
    // An activity's goods are the reward pick of its configuration (Activity_Config::GetRewards).
    static std::vector<ActivityReward> Goods(PackType type, bool& isGoldChest,
                                             PackPayment& payment);
    // "x5", or the hours of unlimited lives ("x0.5", "x2").
    static std::string CountText(const ActivityReward& good);

    engine::Ref<engine::GameObject> Button_OpenNormal, Button_OpenAds, m_transform;
    std::vector<engine::Ref<engine::GameObject>> _treasureList;
    std::vector<engine::SpriteRef> m_tools; // by ActivityRewardType
    engine::Ref<engine::SkeletonGraphic> m_Anim;
    engine::SpriteRef m_ButtonSpr;
    const engine::Template* VideoNotReady = nullptr;
    const engine::Template* _onceMorePack = nullptr;

    std::vector<ActivityReward> _giftInPack;
    std::function<void()> _callBack;
    // Runs as the goods are granted (once, by Open or the video).
    std::function<void(const std::vector<ActivityReward>&)> onGranted;
    PackType _packType = PackType::Default;
    bool isGoldChest = false;
    std::string tail = "_3";
    bool hasAwarded = false, isEnd = false, isClaimed = false;
    bool videoReady = false; // the Open button took the video look

    void InitPack(PackType packType, std::function<void()> callBack);
    void OnButtonClick(engine::GameObject* button);
    void ButtonsOut(bool withCallback);
    void AdsComplete();
    void state_End(engine::TrackEntry& entry);
    void state_Event(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    // The video's grant: every good twice.
    void DoubleGrant();

private:
    void reveal(int i);
    void pay();
    void openOnceMore();
    void closeEmpty();
    PackPayment payment_;
};

// The map's pack icon: appears, idles and closes when its ad's reward is claimed.
class PackInMap : public engine::Component {
public:
    int m_PackId = 0;
    engine::Ref<engine::SkeletonGraphic> m_Animation;
    void SetPack(int id) { m_PackId = id; }
    void Start() override;
    void ClosePack();

private:
    engine::Routine coClose();
};
