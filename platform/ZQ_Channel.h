#pragma once

// The store channel the build was installed from, as the Java side names it, with the
// channel's analytics prefix and its own id of the violet summer skin pack.

#include <string>
#include <vector>

struct ZQ_ChannelInfo {
    std::string ChannelName;
    std::string Prefix;               // before the version name in the analytics build name
    std::string ConsumesSummerviolet; // this channel's id of the violet summer skin pack
};

class ZQ_Channel {
public:
    ZQ_Channel();

    // Asks the Java side for channel, version name and code, selects the channel's row (row 0
    // when unknown) and puts the channel's violet pack id into the consumables list.
    void Init();
    // "LevelRes/" + channel name + "_Skin_Config".
    std::string GetSkinConfigRes() const;
    std::string GetVersionNameWithPrefix() const { return m_info.Prefix + m_version_name; }
    const std::string& ChannelName() const { return m_channel_name; }
    const ZQ_ChannelInfo& Info() const { return m_info; }
    const std::string& VersionName() const { return m_version_name; }
    int VersionCode() const { return m_version_code; }

private:
    std::string m_channel_name = "hw_zorbin";
    std::string m_version_name;
    int m_version_code = 0;
    ZQ_ChannelInfo m_info;
    std::vector<ZQ_ChannelInfo> m_channels;
};
