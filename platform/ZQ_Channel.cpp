/*
 * Works out the installed store channel and adapts the game's product list to it. Init starts from
 * row 0, overwrites name and version with the Java side's answers when there is an activity, then
 * picks the row whose name matches. The chosen row supplies the analytics prefix and the violet
 * pack id, so Init has to run before the consumables list is handed to the store.
 */
#include "platform/ZQ_Channel.h"

#include <algorithm>
#include <exception>

#include "engine/Debug.h"
#include "platform/ZQ_SDKAgent.h"
#include "platform/ZQ_SDKConfig.h"

namespace {
constexpr const char* kDefaultViolet = "com.fizzlepop.free.skinsummerviolet.hw";
}

ZQ_Channel::ZQ_Channel()
    : m_channels{{"hw_zorbin", "Zorbin", kDefaultViolet},
                 {"hw_plinket", "Plinket", "com.fizzlepop.free.skinsummerviolet1.hw"}} {
    m_info = m_channels[0];
}

void ZQ_Channel::Init() {
    try {
        m_info = m_channels[0];
        ZQ_SDKAgent& agent = ZQ_SDKAgent::Instance();
        if (agent.isAndroidValid()) {
            m_channel_name = agent.call<std::string>("getChannelName");
            m_version_name = agent.call<std::string>("getVersionName");
            m_version_code = agent.call<int>("getVersionCode");
        }
        for (const ZQ_ChannelInfo& row : m_channels)
            if (row.ChannelName == m_channel_name) {
                m_info = row;
                break;
            }
        engine::Debug::Log("init channel : " + m_channel_name + "," + m_version_name + "," +
                           std::to_string(m_version_code) + "," + GetSkinConfigRes() + "," +
                           m_info.ConsumesSummerviolet);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("init channel: ") + e.what());
    }
    // Runs even after a caught exception, with whichever row is selected by then. For "hw_plinket"
    // the default id becomes "com.fizzlepop.free.skinsummerviolet1.hw"; for row 0 it is replaced
    // by itself.
    std::vector<std::string>& consumes = ZQ_SDKConfig::IAP_SKU_consumes;
    auto it = std::find(consumes.begin(), consumes.end(), kDefaultViolet);
    if (it != consumes.end()) *it = m_info.ConsumesSummerviolet;
}

std::string ZQ_Channel::GetSkinConfigRes() const {
    return "LevelRes/" + m_channel_name + "_Skin_Config";
}
