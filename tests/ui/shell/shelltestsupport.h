#pragma once
// Shared doubles of the shell's tests.
#include "foundation/userdefaults.h"
#include "ui/shell/notificationservice.h"

#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::test {

struct DeliveredNotification {
    QString title;
    QString text;
    QString type;
    bool withSound = false;
};

class RecordingPoster final : public NotificationPoster {
public:
    void deliver(const QString&, const QString& title, const QString& text, const QString& type,
                 bool withSound) override
    {
        std::lock_guard lock(mutex);
        delivered.push_back({title, text, type, withSound});
    }
    std::mutex mutex;
    std::vector<DeliveredNotification> delivered;
};

// User defaults in a file of their own, gone with the object.
struct TemporaryDefaults {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(dir.filePath("Velmora.conf"));
};

}  // namespace velmora::test
