#pragma once

// The keys of the ad callback tables: an ad type and an event, named together ("Video" and
// "Complete" give "VideoComplete"), and the two ad networks.

#include <functional>
#include <string>
#include <string_view>

namespace SDKAds {

enum class AdsType { Banner = 0, Inter = 1, Video = 2 };
enum class CallBackType { Show = 0, Complete = 1, Dismiss = 2, Loaded = 3 };
// Mopub is the second ad network (the in-process driver); HuaWei the Java library's.
enum class AdsPlatform { Mopub = 0, HuaWei = 1 };

inline constexpr AdsType kAdsTypes[] = {AdsType::Banner, AdsType::Inter, AdsType::Video};
inline constexpr CallBackType kCallBackTypes[] = {CallBackType::Show, CallBackType::Complete,
                                                  CallBackType::Dismiss, CallBackType::Loaded};

constexpr std::string_view Name(AdsType t) {
    switch (t) {
    case AdsType::Banner:
        return "Banner";
    case AdsType::Inter:
        return "Inter";
    case AdsType::Video:
        return "Video";
    }
    return "";
}
constexpr std::string_view Name(CallBackType t) {
    switch (t) {
    case CallBackType::Show:
        return "Show";
    case CallBackType::Complete:
        return "Complete";
    case CallBackType::Dismiss:
        return "Dismiss";
    case CallBackType::Loaded:
        return "Loaded";
    }
    return "";
}
inline std::string Key(AdsType ads, CallBackType evt) {
    return std::string(Name(ads)) + std::string(Name(evt));
}

// One callback registration.
struct CallBackUnit {
    AdsType _AdsType = AdsType::Video;
    CallBackType _CallBackType = CallBackType::Complete;
    std::function<void()> _Action;
    std::string _Key() const { return Key(_AdsType, _CallBackType); }
};

} // namespace SDKAds
