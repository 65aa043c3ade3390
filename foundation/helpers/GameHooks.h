#pragma once

// What foundation code asks of the game's other modules. foundation/ includes no game
// module: a module that answers one of these interfaces derives from it and registers one
// instance from a static initialiser in its own source file (as modules register their
// pooled kinds), so every program that links the game has all of them before its first
// frame. An interface nobody registered (foundation on its own, in a test) does what a game
// without that module would: events and notifications go nowhere, look-ups find nothing,
// a reward's gold is added without a flight, a closing pop-up is simply destroyed.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/enums/ActivityInfo.h"
#include "foundation/enums/ActivityName.h"
#include "foundation/enums/ActivityReward.h"
#include "foundation/enums/ResourceType.h"
#include "foundation/enums/RoleType.h"

namespace engine {
class GameObject;
}

// platform/: analytics, notifications, the store, the data server and the debug console.
class PlatformHooks {
public:
    virtual ~PlatformHooks() = default;
    virtual void GAEvent(const std::string& eventId) {}
    virtual void GAEvent(const std::string& eventId, int value) {}
    virtual void umengEvent_Count(const std::string& eventId) {}
    // A new last level reached: the player-level event and its attribution token, if any.
    virtual void PlayerLevelReached(int level) {}
    virtual void SetGroup(const std::string& groupName) {}
    virtual void showAdBanner(bool show, bool isOnTop) {}
    // The consumable products whose local prices the store is asked for.
    virtual std::vector<std::string> ConsumableProducts() { return {}; }
    virtual void IapConsumeDetails(const std::string& productId) {}
    virtual void Notification_heart_full(int delayInSeconds) {}
    virtual void Cancel_Notification_heart_full() {}
    virtual void Event_Resource(ResourceType currency, ResourceItemType itemType, int count,
                                ResourceEvent flow, const std::string& detail) {}
    virtual void InitDataNet(const std::string& url, const std::string& userId) {}
    // One line on the on-screen debug console; without one the line goes to the log.
    virtual void ConsoleLog(const std::string& value, engine::Color color, bool clear);
};

// activities/: the activity configuration, the activities' open flags and the task counts.
class ActivityHooks {
public:
    virtual ~ActivityHooks() = default;
    virtual const ActivityInfo* GetActivityInfo(ActivityName name) { return nullptr; }
    virtual const std::vector<ActivityInfoContainer>& GetActivityGroup(ActivityGroupType type);
    // A day event drawn to start today opens its activity.
    virtual void ActivityStarted(ActivityName name) {}
    // Gold spent, for the coin-spending tasks.
    virtual void UseCoins(int amount) {}
};

// map/: the map's item table, its top bar and the skin catalogue.
class MapHooks {
public:
    virtual ~MapHooks() = default;
    // Whether the level introduces an item (shows an icon on the map).
    virtual bool HasLevelIcon(int level) { return false; }
    // Entry i of the map's item table; -1 without one.
    virtual int GetItemLevel(int i) { return -1; }
    // The top bar redraws its lives area (when there is a top bar).
    virtual void CheckHeadTime() {}
    // Flies a reward's gold into the top bar's counter (which adds it); false without a top
    // bar, when the caller adds the gold itself.
    virtual bool AddGoldFly(int gold, ResourceItemType source, int type) { return false; }
    // The owned role skins as the cloud snapshot keeps them (keys joined by spaces).
    virtual std::string OwnSkinInfoForSaveData() { return {}; }
    // The points the role's worn skin takes off its college skill's need (0 without a skin
    // catalogue).
    virtual int GetReduceNeedCount(RoleType roleType) { return 0; }
    // The map's gift box or the gift pack it opened is still up (an activity's reward routine
    // waits for both to go).
    virtual bool IsGiftShowing() { return false; }
};

// One line of the reward-claim pop-up: its kind by number (0 gold ... 15 the Valentine gifts),
// its count and the caller's tag.
struct RewardClaimLine {
    int type = 0;
    int number = 0;
    int id = 0;
};

// ui/: the pop-up mover and the reward pop-ups.
class UiHooks {
public:
    virtual ~UiHooks() = default;
    // Moves a pop-up in (without a mover it simply shows).
    virtual void UI_MoveIn(engine::GameObject* panel) {}
    // Moves a pop-up out and destroys it after `time` seconds.
    virtual void UI_MoveOut(engine::GameObject* panel, bool bUseAnim, float time);
    // The reward-claim pop-up showing these rewards for `time` (it grants nothing).
    virtual void ShowRewardClaim(const std::vector<ActivityReward>& rewards, float time) {}
    // The prize tooltip of these rewards, grown out of `at` (a world position).
    virtual void ShowRewardTips(const std::vector<ActivityReward>& rewards, engine::Vector3 at) {}
    // The reward-claim pop-up showing these lines in its own kinds (the Valentine gifts and the
    // free lives among them) for `time`; `onClaim` runs once as it is claimed. It grants
    // nothing. Without a claim pop-up `onClaim` runs at once.
    virtual void ShowRewardClaimLines(const std::vector<RewardClaimLine>& lines, float time,
                                      std::function<void()> onClaim);
};

// board/: what a board item is.
class BoardHooks {
public:
    virtual ~BoardHooks() = default;
    // The colour code of a board item object; 0 for an object that is no item.
    virtual int ItemColorCode(const engine::GameObject& item) { return 0; }
};

namespace GameHooks {

PlatformHooks& Platform();
ActivityHooks& Activities();
MapHooks& Map();
UiHooks& Ui();
BoardHooks& Board();

// Each returns true, for use in a static initialiser; the instance must live for the
// program. nullptr restores the default.
bool Register(PlatformHooks* hooks);
bool Register(ActivityHooks* hooks);
bool Register(MapHooks* hooks);
bool Register(UiHooks* hooks);
bool Register(BoardHooks* hooks);

} // namespace GameHooks
