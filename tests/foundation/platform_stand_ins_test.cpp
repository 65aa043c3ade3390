#include <gtest/gtest.h>

#include "activities/Activity_Config.h"
#include "activities/ZQ_TaskManager.h"
#include "engine/Engine.h"
#include "foundation/helpers/Glb.h"
#include "foundation/tuning/Vals.h"
#include "platform/Aux_PlatformAndroid.h"
#include "platform/DataNetManager.h"
#include "platform/DebugConsole.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

TEST(PlatformStandIns, FacadeCallsReachTheOneInstance) {
    engine::Engine::Reset();
    Aux_PlatformAndroid::GAEvent("StartALevel");
    Glb<Aux_PlatformAndroid>::Inst().GAEvent("Activity:Joker:Start", 2);
    EXPECT_FALSE(Aux_PlatformAndroid::showAdInter("Ads:Inter:ShowType:LevelPass", "", {}));
    const auto& calls = Glb<Aux_PlatformAndroid>::Inst().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"Activity:Joker:Start", "2"}));
    EXPECT_EQ(calls[3].name, "GAEvent"); // the interstitial's event point
}

TEST(PlatformStandIns, ResourceEventsSendMemberNames) {
    ZQ_SDKAgent::Instance().calls.clear();
    ZQ_SDKAgent::Instance().Event_Resource(ResourceType::Gold, ResourceItemType::UseTool, 30,
                                           ResourceEvent::Sink, "Hammer");
    ASSERT_EQ(ZQ_SDKAgent::Instance().calls.size(), 1u);
    EXPECT_EQ(ZQ_SDKAgent::Instance().calls[0].args,
              (std::vector<std::string>{"Gold", "UseTool", "30", "Sink", "Hammer"}));
    EXPECT_EQ(ZQ_SDKConfig::IAP_SKU_consumes.size(), 34u);
}

TEST(PlatformStandIns, DataServerAddressKeepsTheLastNonEmptyValues) {
    DataNetManager::Init("https://data.example/api/", "u1");
    DataNetManager::Init("", "");
    EXPECT_EQ(DataNetManager::url(), "https://data.example/api");
    EXPECT_EQ(DataNetManager::userId(), "u1");
}

TEST(PlatformStandIns, DebugConsoleTagsAndKeepsTheLastLines) {
    DebugConsole::isOn = true;
    DebugConsole::maxLine = 2;
    DebugConsole::log("a", engine::Color{1, 0, 0, 1}, true);
    DebugConsole::log("b", engine::Color{1, 0, 0, 0.5f}, false);
    DebugConsole::log("c", engine::Color{0, 0, 1, 1}, false);
    EXPECT_EQ(DebugConsole::text(), "<color=#FFFFFFFF>b</color>\n<color=#0000FFFF>c</color>");
    DebugConsole::isOn = false;
    DebugConsole::maxLine = 20;
    DebugConsole::lines.clear();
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
    EXPECT_EQ(Activity_Config::Inst().GetActivityInfo(ActivityName::Ice), nullptr);
    Activity_Config::Inst().SetGroups({});

    ZQ_TaskManager::GetInstance().ResetDataBuffer();
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 2);
    ZQ_TaskManager::GetInstance().AddData(ZQ_TaskDataType::Collect_Jam, 1);
    EXPECT_EQ(ZQ_TaskManager::GetInstance().TaskData_Buffer[ZQ_TaskDataType::Collect_Jam], 3);
}

TEST(PlatformStandIns, HeartsFullNotificationIsRescheduled) {
    ZQ_SDKAgent::Instance().calls.clear();
    const bool saved = Vals::Inst()._isTestMod;
    Vals::Inst()._isTestMod = false;
    ZQ_SDKAgent::Instance().Notification_heart_full(1380);
    Vals::Inst()._isTestMod = true;
    ZQ_SDKAgent::Instance().Notification_heart_full(1380);
    Vals::Inst()._isTestMod = saved;
    const auto& calls = ZQ_SDKAgent::Instance().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "Cancel_Notification");
    EXPECT_EQ(calls[1].args, (std::vector<std::string>{"2", "1380"}));
    EXPECT_EQ(calls[3].args, (std::vector<std::string>{"2", "25"})); // test mode
}
