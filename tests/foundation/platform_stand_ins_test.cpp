/*
 * Checks that calls on the analytics, ad and notification singletons turn into recorded events and
 * log lines, and that the activity and task singletons give back what was put into them. Each test
 * acts through a singleton and reads the result from AnalyticsSink, from the Android
 * notificationLog or from the singleton itself. Because that state outlives a test, it is cleared
 * before use or put back afterwards, as with the groups and _isTestMod.
 */
#include <gtest/gtest.h>

#include "support/PlatformSeen.h"
#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Engine.h"
#include "foundation/helpers/Glb.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

TEST(PlatformStandIns, FacadeCallsReachTheOneInstance) {
    engine::Engine::Reset();
    Aux_PlatformAndroid::GAEvent("StartALevel");
    Glb<Aux_PlatformAndroid>::Inst().GAEvent("Activity:Joker:Start", 2);
    EXPECT_FALSE(Aux_PlatformAndroid::showAdInter("Ads:Inter:ShowType:LevelPass", "", {}));
    const std::vector<SdkEvent> sent = AnalyticsSink::Of("design");
    // Three calls make four events: one for each GAEvent, static or through the instance, and two
    // for the ad that could not be shown.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1].fields, (std::vector<std::string>{"Activity:Joker:Start", "2"}));
    EXPECT_EQ(sent[2].fields[0], "Ads:Inter:ShowType:LevelPass"); // the interstitial's event
    EXPECT_EQ(sent[3].fields[0], "Ads:Inter:NotReady");
}

TEST(PlatformStandIns, ResourceEventsSendMemberNames) {
    PlatformSeen::Clear();
    ZQ_SDKAgent::Instance().Event_Resource(ResourceType::Gold, ResourceItemType::UseTool, 30,
                                           ResourceEvent::Sink, "Hammer");
    ASSERT_EQ(AnalyticsSink::events().size(), 1u);
    EXPECT_EQ(AnalyticsSink::events()[0].fields,
              (std::vector<std::string>{"sink", "Gold", "30", "UseTool", "Hammer"}));
    EXPECT_EQ(ZQ_SDKConfig::IAP_SKU_consumes.size(), 34u);
}

TEST(ActivityStandIns, GroupLookupsAndTaskCounts) {
    ActivityInfoContainer joker;
    joker.activityInfo.name = ActivityName::Joker;
    joker.activityInfo.duration = 48.0f;
    Activity_Config::Inst().SetGroups({{ActivityGroupType::Solo, {joker}}});
    ASSERT_EQ(Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Solo).size(), 1u);
    EXPECT_TRUE(Activity_Config::Inst().GetActivityGroup(ActivityGroupType::Energy).empty());
    ASSERT_NE(Activity_Config::Inst().GetActivityInfo(ActivityName::Joker), nullptr);
    EXPECT_FLOAT_EQ(Activity_Config::Inst().GetActivityInfo(ActivityName::Joker)->duration, 48.0f);
    // An unknown name gives null, while an absent group type gives an empty list.
    EXPECT_EQ(Activity_Config::Inst().GetActivityInfo(ActivityName::Ice), nullptr);
    // The singleton outlives this test, so the groups are emptied again.
    Activity_Config::Inst().SetGroups({});

    ZQ_TaskManager::GetInstance().ResetDataBuffer();
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 2);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 1);
    EXPECT_EQ(ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Jam], 3);
}

TEST(PlatformStandIns, HeartsFullNotificationIsRescheduled) {
    PlatformSeen::Clear();
    const bool saved = Vals::Inst()._isTestMod;
    Vals::Inst()._isTestMod = false;
    ZQ_SDKAgent::Instance().Notification_heart_full(1380);
    Vals::Inst()._isTestMod = true;
    ZQ_SDKAgent::Instance().Notification_heart_full(1380);
    Vals::Inst()._isTestMod = saved;
    // The same id is cancelled before it is set, so a repeated call replaces the pending
    // notification. In test mode the requested 1380 becomes 25.
    EXPECT_EQ(engine::android::Sdk().notificationLog,
              (std::vector<std::string>{"cancel 2", "set 2 1380", "cancel 2", "set 2 25"}));
}
