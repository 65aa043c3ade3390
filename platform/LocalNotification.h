#pragma once

// Local notifications through the static methods of the SDK library's notification class.

#include <cstdint>
#include <string_view>

class LocalNotification {
public:
    static constexpr const char* fullClassName =
        "com.vantorelgames.zq_sdklibary.GameNotificationManager";
    static constexpr const char* appName = "Fizzlepop";
    enum class NotificationExecuteMode { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };

    static void SendNotification(int id, int delaySeconds, std::string_view title,
                                 std::string_view message);
    // The long form: the look and the execute mode are not passed on.
    static void SendNotification(int id, int delaySeconds, std::string_view title,
                                 std::string_view message, std::string_view bgColor, bool sound,
                                 bool vibrate, bool lights, std::string_view bigIcon,
                                 NotificationExecuteMode mode);
    static void SendRepeatingNotification(int id, std::int64_t delaySeconds, std::string_view title,
                                          std::string_view message);
    static void CancelNotification(int id);
    static void CancelAllNotifications();
};
