#pragma once

// The bridge to the iOS edition's native plug-in (ads, analytics, social login, store) by
// numeric message codes and JSON texts. This build has no such plug-in: invokeMeta sends
// nothing and answers "", so the bridge only keeps the availability it would have been told.
// The title still makes it and sends its availability queries at start.
//
// Sections: 1. message codes   2. the bridge

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"

// ---- 1. message codes: group number x 0x100000 + running number ------------------------------

namespace meta_codes {
constexpr int Group(int g, int n) {
    return g * 1048576 + n;
}
} // namespace meta_codes

inline constexpr int KX_INIT_PLUGIN = 1118481;
// banner
inline constexpr int KX_SHOW_BANNER = meta_codes::Group(0, 1);
inline constexpr int KX_HIDE_BANNER = meta_codes::Group(0, 2);
inline constexpr int KX_SET_BANNER_POSITION = meta_codes::Group(0, 3);
inline constexpr int KX_GET_IS_BANNER_SHOW = meta_codes::Group(0, 4);
inline constexpr int KX_HAS_BANNER = meta_codes::Group(0, 5);
// interstitial
inline constexpr int KX_GET_IS_INTERSTITIAL_SHOW = meta_codes::Group(1, 1);
inline constexpr int KX_SHOW_INTERSTITIAL_COMMON = meta_codes::Group(1, 2);
inline constexpr int KX_SHOW_INTERSTITIAL_SPECIAL = meta_codes::Group(1, 3);
inline constexpr int KX_HAS_INTERSTITIAL_GIFT = meta_codes::Group(1, 4);
inline constexpr int KX_SHOW_INTERSTITIAL_GIFT = meta_codes::Group(1, 5);
inline constexpr int KX_SHOW_TYPE_INTERSTITIAL = meta_codes::Group(1, 6);
inline constexpr int KX_SHOW_TYPE_INTERSTITIAL_SPECIAL = meta_codes::Group(1, 7);
// video
inline constexpr int KX_HAS_VIDEO = meta_codes::Group(2, 1);
inline constexpr int KX_SHOW_VIDEO = meta_codes::Group(2, 2);
inline constexpr int KX_SET_VIDEO_ZONE_ID = meta_codes::Group(2, 3);
inline constexpr int KX_GET_IS_VIDEO_SHOW = meta_codes::Group(2, 4);
inline constexpr int KX_HAS_VIDEO_OR_TASK = meta_codes::Group(2, 5);
// native
inline constexpr int KX_HAS_NATIVE = meta_codes::Group(3, 1);
inline constexpr int KX_SHOW_NATIVE = meta_codes::Group(3, 2);
inline constexpr int KX_HIDE_NATIVE = meta_codes::Group(3, 3);
inline constexpr int KX_SELF_NATIVE_CLICK = meta_codes::Group(3, 4);
inline constexpr int KX_GET_NATIVE_DATA = meta_codes::Group(3, 5);
inline constexpr int KX_SET_NATIVE_BG_ENABLE = meta_codes::Group(3, 6);
inline constexpr int KX_GET_NATIVE_DATAS = meta_codes::Group(3, 7);
inline constexpr int KX_NATIVE_CLICK = meta_codes::Group(3, 8);
inline constexpr int KX_SET_SCALE_ENABLE = meta_codes::Group(3, 9);
// icon
inline constexpr int KX_SET_ICON = meta_codes::Group(4, 1);
inline constexpr int KX_HAS_ICON = meta_codes::Group(4, 2);
inline constexpr int KX_SHOW_ICON = meta_codes::Group(4, 3);
inline constexpr int KX_HIDE_ICON = meta_codes::Group(4, 4);
inline constexpr int KX_ICON_CLICK = meta_codes::Group(4, 5);
inline constexpr int KX_SET_ICON_SCALE_ENABLE = meta_codes::Group(4, 6);
// more games
inline constexpr int KX_HAS_MORE = meta_codes::Group(5, 1);
inline constexpr int KX_SHOW_MORE = meta_codes::Group(5, 2);
// offers and tasks
inline constexpr int KX_HAS_OFFER = meta_codes::Group(6, 1);
inline constexpr int KX_SHOW_OFFER = meta_codes::Group(6, 2);
inline constexpr int KX_SET_COIN_UNIT = meta_codes::Group(6, 3);
inline constexpr int KX_SET_COIN_CURRENCY = meta_codes::Group(6, 4);
inline constexpr int KX_SET_EXE_TASK_REWARD = meta_codes::Group(6, 5);
inline constexpr int KX_SHOW_TASK = meta_codes::Group(6, 6);
// follow tasks
inline constexpr int KX_HAS_FOLLOW_TASK = meta_codes::Group(7, 1);
inline constexpr int KX_HAS_FOLLOW_TASK_FOR_FEATURE = meta_codes::Group(7, 2);
inline constexpr int KX_CLICK_FOLLOW_TASK_FOR_FEATURE = meta_codes::Group(7, 3);
// analytics
inline constexpr int KX_SET_UMENG = meta_codes::Group(8, 1);
inline constexpr int KX_VN_UMENG_COUNTEVENT = meta_codes::Group(8, 3);
inline constexpr int KX_VN_UMENG_LEVELSTART = meta_codes::Group(8, 4);
inline constexpr int KX_VN_UMENG_LEVELEND = meta_codes::Group(8, 5);
inline constexpr int KX_VN_UMENG_LEVELFAIL = meta_codes::Group(8, 6);
inline constexpr int KX_VN_UMENG_LEVELID = meta_codes::Group(8, 7);
inline constexpr int KX_VN_UMENG_PAYITEM = meta_codes::Group(8, 8);
inline constexpr int KX_VN_UMENG_BONUS_GOLD = meta_codes::Group(8, 9);
inline constexpr int KX_VN_UMENG_GOLDCOST = 8 * 16777216 + 16; // not in the group scheme
// social login
inline constexpr int KX_SET_SOCIAL_TRACK_APPID = meta_codes::Group(9, 1);
inline constexpr int KX_SOCIAL_LOGIN = meta_codes::Group(9, 2);
inline constexpr int KX_SOCIAL_LOGOUT = meta_codes::Group(9, 3);
inline constexpr int KX_SOCIAL_AUTOLOGIN = meta_codes::Group(9, 4);
// attribution
inline constexpr int KX_SET_ATTRIBUTION_WITH_APPTOKEN = meta_codes::Group(10, 1);
// control
inline constexpr int KX_GET_CHECK_CTRL = meta_codes::Group(11, 1);
inline constexpr int KX_SET_LEVEL = meta_codes::Group(11, 2);
inline constexpr int KX_GET_ONLINE_PARAM = meta_codes::Group(11, 3);
inline constexpr int KX_SET_AUTO_ROTATE_ENABLE = meta_codes::Group(11, 4);
inline constexpr int KX_SET_POSITION_OF_L_P = meta_codes::Group(11, 5);
inline constexpr int KX_GET_GEO = meta_codes::Group(11, 6);
inline constexpr int KX_GET_AREA_CODE = meta_codes::Group(11, 7);
inline constexpr int KX_SET_PUSH_ENABLE = meta_codes::Group(11, 8);
// debug
inline constexpr int KX_CLEAR_FOLLOW = meta_codes::Group(12, 1);
inline constexpr int KX_SET_ADMOB_TEST_ID = meta_codes::Group(12, 2);
inline constexpr int KX_SET_SOCIAL_TEST_ID = meta_codes::Group(12, 3);
inline constexpr int KX_CLEAR_INSTALLED_APP = meta_codes::Group(12, 4);
inline constexpr int KX_CLEAR_DEBUG_HELPER = meta_codes::Group(12, 5);
// store and sharing
inline constexpr int KX_IAP_RESTORE = meta_codes::Group(13, 1);
inline constexpr int KX_IAP_BUY_ITEM = meta_codes::Group(13, 2);
inline constexpr int KX_RATE = meta_codes::Group(13, 3);
inline constexpr int KX_CAN_SHARE_TO = meta_codes::Group(13, 4);
inline constexpr int KX_SHARE_TO = meta_codes::Group(13, 5);

// ---- 2. the bridge ----------------------------------------------------------------------------

class MetaBridge : public engine::Component {
public:
    static constexpr const char* kObjectName = "MetaBridgeGo";

    // Availability per ad kind, the engine time of its last query and its re-check counter.
    bool Has_Banner = false, Has_InterstitalGift = false, Has_Video = false, Has_Native = false,
         Has_Icon = false, Has_More = false;
    float CheckBannerTime = 0, CheckGiftTime = 0, CheckVideoTime = 0, CheckNativeTime = 0,
          CheckIconTime = 0, CheckMoreTime = 0;
    int CheckTimes_Banner = 0, CheckTimes_Gift = 0, CheckTimes_Video = 0, CheckTimes_Native = 0,
        CheckTimes_Icon = 0, CheckTimes_More = 0;

    // The last messages handed to the plug-in (code, text), at most kSentKept: nothing
    // receives them in this build.
    static constexpr std::size_t kSentKept = 64;
    std::vector<std::pair<int, std::string>> sent;

    // The persistent bridge; the first use makes it and sends the icon ad's rectangle.
    static MetaBridge& GetInstance();
    // A JSON object of key/value pairs, every value as its text; none (with a logged error)
    // for an odd number of arguments.
    static std::string JsonStr(const std::vector<std::string>& args);
    template <class... A> static std::string JsonStr(const A&... args) {
        return JsonStr(std::vector<std::string>{ToText(args)...});
    }
    // The call to the native plug-in: kept, answered with "".
    std::string invokeMeta(int code, const std::string& text = "");
    // The plug-in's answer: "<code>,<message>".
    void invokeMetaCallback(const std::string& text);
    // The kept availability of an ad kind; queries again when it is false and was last asked
    // long enough ago. Other codes: false, and a query.
    bool IfHasAds(int code);
    // The title's start: the availability of every ad kind.
    void SendAvailabilityQueries();

    void Awake() override;

private:
    struct Kind {
        bool* has;
        float* time;
        int* times;
        float wait; // seconds between re-checks
        const char* page;
    };
    bool KindOf(int code, Kind& out);
    void Query(int code);
    void OnAvailability(int code, const std::string& message);

    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(const char* v) { return v; }
    static std::string ToText(std::string_view v) { return std::string(v); }
    static std::string ToText(bool v) { return v ? "True" : "False"; }
    static std::string ToText(double v);
    static std::string ToText(float v) { return ToText(static_cast<double>(v)); }
    template <class N> static std::string ToText(N v) { return std::to_string(v); }

    static inline engine::Ref<MetaBridge> instance_;
};
