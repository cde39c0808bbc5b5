#pragma once
// Shared doubles of the shell's tests.
#include "foundation/userdefaults.h"
#include "platform/fake/fakelocalnotifications.h"
#include "ui/shell/notificationservice.h"

#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// The texts of the notifications shown so far, as "title | text | kind", and forgets them.
inline QStringList takeShown(platform::FakeLocalNotifications& notifications)
{
    QStringList result;
    for (const auto& shown : notifications.shown()) {
        const auto& n = shown.notification;
        result << n.title + " | " + n.text + " | " + n.userInfo.value(velmoraNotificationTypeKey).toString();
        notifications.remove(shown.identifier);
    }
    return result;
}

// User defaults in a file of their own, gone with the object.
struct TemporaryDefaults {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(dir.filePath("Velmora.conf"));
};

}  // namespace velmora::test
