#include "platform/LocalNotification.h"

#include "engine/Android.h"

namespace {
// The notification manager's class, named once.
const engine::android::JavaClass& Manager() {
    static const engine::android::JavaClass manager(LocalNotification::fullClassName);
    return manager;
}
} // namespace

void LocalNotification::SendNotification(int id, int delaySeconds, const std::string& title,
                                         const std::string& message) {
    Manager().CallStatic("SetNotification", appName, id, title, message, delaySeconds, false);
}

void LocalNotification::SendNotification(int id, int delaySeconds, const std::string& title,
                                         const std::string& message, const std::string&, bool, bool,
                                         bool, const std::string&, NotificationExecuteMode) {
    SendNotification(id, delaySeconds, title, message);
}

void LocalNotification::SendRepeatingNotification(int id, std::int64_t delaySeconds,
                                                  const std::string& title,
                                                  const std::string& message) {
    Manager().CallStatic("SetNotification", appName, id, title, message, delaySeconds, true);
}

void LocalNotification::CancelNotification(int id) {
    Manager().CallStatic("CancelNotification", id);
}

void LocalNotification::CancelAllNotifications() {
    Manager().CallStatic("CancelAll");
}
