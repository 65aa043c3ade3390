#pragma once

#include <string>

// Build switches and the names of the scenes that are loaded by name.
class Config {
public:
    Config() = delete;

    // The SDK agent reaches the Android side only when true.
    static constexpr bool HasAndroidConnect = true;
    // The Android facade's own connection; off, so every call goes through the SDK agent.
    static constexpr bool AuxAndroid = false;

    static inline const std::string Scenes_MapChange = "MapSence";
    static inline const std::string Scenes_LevelReplay = "LevelScene";
    static inline const std::string Scenes_LevelOut = "MapSence";
};
