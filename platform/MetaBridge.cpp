/*
 * Keeps what is known about each ad kind and translates between numeric message codes and game
 * calls. Requests leave through invokeMeta as a code with JSON text; answers enter through
 * invokeMetaCallback, which updates the availability or calls Aux_PlatformAndroid. KindOf maps a
 * code to its flag, time and counter, so one set of methods serves the six kinds. Sending a query
 * changes no flag: IfHasAds returns the value known so far, and only a later answer alters it.
 */
#include "platform/MetaBridge.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "foundation/helpers/Common_Expand.h"
#include "platform/Aux_PlatformAndroid.h"

std::string MetaBridge::ToText(double v) {
    char buf[32];
    // Nine significant digits are enough to tell any two floats apart, at the price of texts such
    // as 0.100000001 for 0.1f.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

MetaBridge& MetaBridge::GetInstance() {
    if (MetaBridge* live = instance_.get()) return *live;
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    MetaBridge& bridge = go.AddComponent<MetaBridge>();
    instance_ = &bridge;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The icon is a square of 15% of the screen width, flush with the right edge: a 1000 x 2000
    // screen gives x 850, y 1850 and side 150.
    bridge.invokeMeta(KX_SET_ICON, JsonStr("x", 0.85f * w, "y", h - 0.15f * w, "width", 0.15f * w,
                                           "height", 0.15f * w));
    return bridge;
}

void MetaBridge::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

// Keys keep the order of the arguments, and a repeated key takes the later value.
std::string MetaBridge::JsonStr(const std::vector<std::string>& args) {
    if (args.size() % 2 != 0) {
        engine::Debug::LogError("JsonStr Error: JsonStr requires an even number of arguments!");
        return {};
    }
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < args.size(); i += 2)
        j[args[i]] = args[i + 1];
    // With the replace handler, invalid UTF-8 becomes a replacement character; the default handler
    // would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string MetaBridge::invokeMeta(int code, const std::string& text) {
    // No native plug-in in this build: the message goes nowhere.
    if (sent.size() >= kSentKept) sent.erase(sent.begin());
    // The oldest entry was dropped first when the list was full, so this never takes it past
    // kSentKept.
    sent.emplace_back(code, text);
    return {};
}

// Fills k with pointers into this bridge, so writing through them changes its fields. For other
// codes k stays untouched and must not be used. A new ad kind needs a case here, one in
// invokeMetaCallback and an entry in SendAvailabilityQueries.
bool MetaBridge::KindOf(int code, Kind& k) {
    switch (code) {
    case KX_HAS_BANNER:
        k = {&Has_Banner, &CheckBannerTime, &CheckTimes_Banner, 2, "main"};
        return true;
    case KX_HAS_INTERSTITIAL_GIFT:
        k = {&Has_InterstitalGift, &CheckGiftTime, &CheckTimes_Gift, 3, "gift"};
        return true;
    case KX_HAS_VIDEO:
        k = {&Has_Video, &CheckVideoTime, &CheckTimes_Video, 1, "main"};
        return true;
    case KX_HAS_NATIVE:
        k = {&Has_Native, &CheckNativeTime, &CheckTimes_Native, 3, "main"};
        return true;
    case KX_HAS_ICON:
        k = {&Has_Icon, &CheckIconTime, &CheckTimes_Icon, 3, "main"};
        return true;
    case KX_HAS_MORE:
        k = {&Has_More, &CheckMoreTime, &CheckTimes_More, 3, "main"};
        return true;
    default:
        return false;
    }
}

void MetaBridge::Query(int code) {
    Kind k{};
    invokeMeta(code, KindOf(code, k) ? JsonStr("page", k.page) : std::string());
}

void MetaBridge::SendAvailabilityQueries() {
    for (int code : {KX_HAS_VIDEO, KX_HAS_BANNER, KX_HAS_NATIVE, KX_HAS_ICON, KX_HAS_MORE,
                     KX_HAS_INTERSTITIAL_GIFT})
        Query(code);
}

bool MetaBridge::IfHasAds(int code) {
    Kind k{};
    if (!KindOf(code, k)) {
        Query(code);
        return false;
    }
    // The time is renewed on every call, so the wait counts from the previous call even if that
    // sent nothing. With a wait of 3 and a call at 10 s, one at 12 s sends nothing and one at 16 s
    // queries.
    const float now = engine::Time::time();
    const float previous = *k.time;
    *k.time = now;
    if (!*k.has && now - previous > k.wait) Query(code);
    return *k.has;
}

void MetaBridge::OnAvailability(int code, const std::string& message) {
    Kind k{};
    if (!KindOf(code, k)) return;
    if (message == "true") {
        *k.has = true;
        // The gift interstitial forgets its query time; the others their re-check count.
        if (code == KX_HAS_INTERSTITIAL_GIFT)
            *k.time = 0;
        else
            *k.times = 0;
        return;
    }
    // Text other than "true" or "false" leaves the flag and the counter as they were.
    if (message != "false") return;
    *k.has = false;
    // Three refusals in a row each plan a re-check and raise the counter from 0 to 3; the fourth
    // resets it and plans none.
    if (*k.times < 3) {
        ++*k.times;
        // The flag's address is copied because k no longer exists when the delayed call runs. The
        // call tests it again, so an ad that arrived in the meantime causes no query.
        bool* has = k.has;
        Common_Expand::delayCall(
            this,
            [this, has, code] {
                if (!*has) Query(code);
            },
            5.0f);
    } else {
        *k.times = 0;
    }
}

void MetaBridge::invokeMetaCallback(const std::string& text) {
    // Only the first comma separates, so the message may contain commas itself. "5,true" gives
    // KX_HAS_BANNER and "true"; without a comma the message is empty.
    const std::size_t comma = text.find(',');
    const std::string head = comma == std::string::npos ? text : text.substr(0, comma);
    const std::string message = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    char* end = nullptr;
    const long parsed = std::strtol(head.c_str(), &end, 10);
    // The whole head must be a number: "5x" is rejected and becomes -1, which matches no case and
    // is logged.
    const bool numeric = !head.empty() && end && *end == '\0';
    const int code = numeric ? static_cast<int>(parsed) : -1;
    const float now = engine::Time::time();
    switch (code) {
    case KX_SHOW_BANNER:
        // After a show the availability is asked for anew, and the stamp makes IfHasAds count its
        // wait from here.
        CheckBannerTime = now;
        Query(KX_HAS_BANNER);
        return;
    case KX_HAS_BANNER:
    case KX_HAS_INTERSTITIAL_GIFT:
    case KX_HAS_VIDEO:
    case KX_HAS_NATIVE:
    case KX_HAS_ICON:
    case KX_HAS_MORE:
        OnAvailability(code, message);
        return;
    case KX_SHOW_INTERSTITIAL_COMMON:
    case KX_SHOW_INTERSTITIAL_GIFT: {
        const std::string kind = code == KX_SHOW_INTERSTITIAL_GIFT ? "gift" : "common";
        if (message == kind + " interstitial shown")
            Aux_PlatformAndroid::OnAdInterShow();
        else if (message == kind + " interstitial closed")
            Aux_PlatformAndroid::OnAdInterClosed();
        return;
    }
    case KX_SHOW_VIDEO:
        // One code reports both ends of a video: this text for the start, "true" or "false" for
        // the close. Only the close asks for the next video.
        if (message == "video shown") {
            Aux_PlatformAndroid::onAdVideoShown(message);
        } else if (message == "true" || message == "false") {
            Aux_PlatformAndroid::onAdVideoClosed(message);
            CheckVideoTime = now;
            Query(KX_HAS_VIDEO);
        }
        return;
    case KX_GET_IS_VIDEO_SHOW:
        if (message == "true") Aux_PlatformAndroid::onAdVideoShown(message);
        return;
    case KX_SHOW_NATIVE:
        CheckNativeTime = now;
        Query(KX_HAS_NATIVE);
        return;
    case KX_SHOW_ICON:
        CheckIconTime = now;
        Query(KX_HAS_ICON);
        return;
    case KX_SHOW_MORE:
        CheckMoreTime = now;
        Query(KX_HAS_MORE);
        return;
    case KX_SOCIAL_LOGIN:
        // Text other than "true" is taken as the player's social id.
        if (message != "true") Aux_PlatformAndroid::SetPlayerSocialID(message);
        return;
    case KX_SOCIAL_LOGOUT:
        return;
    case KX_IAP_RESTORE:
        if (message == "IAP restore success") Aux_PlatformAndroid::RestoreSuccess();
        return;
    case KX_IAP_BUY_ITEM:
        if (message == "IAP success")
            Aux_PlatformAndroid::onIapOk(message);
        else if (message == "IAP failed")
            Aux_PlatformAndroid::onIapCancel(message);
        return;
    default:
        engine::Debug::Log("[未处理的回传消息 ]" + head + "/" + message);
    }
}
