#pragma once
// Tells the user about a newer version found by an update check. A background check stays silent
// unless there is one; clicking the notification opens the page that offers it.
#include "platform/updatechecker.h"

#include <QObject>
#include <QUrl>
#include <functional>

namespace velmora {

class NotificationService;

class UpdateNotifier : public QObject {
    Q_OBJECT
public:
    // `openUrl` shows a web page (the desktop's browser in the program, a recorder in tests).
    UpdateNotifier(platform::UpdateChecker& checker, NotificationService& notifications,
                   std::function<void(const QUrl&)> openUrl, QObject* parent = nullptr);

    // The user clicked the update notification.
    void notificationClicked();

private:
    void checkFinished(const platform::UpdateCheckResult& result);

    NotificationService& m_notifications;
    std::function<void(const QUrl&)> m_openUrl;
    QUrl m_downloadUrl;
};

}  // namespace velmora
