/*
 * Forwards each request to a static Java method through one class handle shared by the whole file.
 * One-shot and repeating notifications use the same Java method and differ in its last argument.
 */
#include "platform/LocalNotification.h"

#include "engine/Android.h"

namespace {
// The notification manager's class, named as the program starts (the first notification is
// set as a lost level ends).
const engine::android::JavaClass manager(LocalNotification::fullClassName);

// The handle is built during static initialisation, so static initialisers in other files must not
// rely on it: their order is not fixed.
const engine::android::JavaClass& Manager() {
    return manager;
}
} // namespace

void LocalNotification::SendNotification(int id, int delaySeconds, std::string_view title,
                                         std::string_view message) {
    Manager().CallStatic("SetNotification", appName, id, title, message, delaySeconds, false);
}

// The unnamed parameters are dropped here. Four arguments select the short overload, so this does
// not call itself.
void LocalNotification::SendNotification(int id, int delaySeconds, std::string_view title,
                                         std::string_view message, std::string_view, bool, bool,
                                         bool, std::string_view, NotificationExecuteMode) {
    SendNotification(id, delaySeconds, title, message);
}

void LocalNotification::SendRepeatingNotification(int id, std::int64_t delaySeconds,
                                                  std::string_view title,
                                                  std::string_view message) {
    // The final true marks the notification as repeating; the one-shot form passes false.
    Manager().CallStatic("SetNotification", appName, id, title, message, delaySeconds, true);
}

void LocalNotification::CancelNotification(int id) {
    Manager().CallStatic("CancelNotification", id);
}

void LocalNotification::CancelAllNotifications() {
    Manager().CallStatic("CancelAll");
}
