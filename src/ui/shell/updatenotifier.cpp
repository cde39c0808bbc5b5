/*
 * Listens for finished update checks, logs failures and shows a notification for a newer version,
 * keeping its download address so that a later click can open it.
 */
#include "ui/shell/updatenotifier.h"

#include "foundation/log.h"
#include "ui/shell/notificationservice.h"

namespace velmora {

UpdateNotifier::UpdateNotifier(platform::UpdateChecker& checker, NotificationService& notifications,
                               std::function<void(const QUrl&)> openUrl, QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_openUrl(std::move(openUrl))
{
    connect(&checker, &platform::UpdateChecker::finished, this,
            [this](const platform::UpdateCheckResult& result, bool) { checkFinished(result); });
}

void UpdateNotifier::checkFinished(const platform::UpdateCheckResult& result)
{
    using Outcome = platform::UpdateCheckResult::Outcome;
    if (result.outcome == Outcome::Failed)
        LOG_ERROR(result.message);
    if (result.outcome != Outcome::NewerVersionAvailable)
        return;
    const QUrl url(result.downloadUrl);
    // Only http and https addresses are kept; another scheme, such as file, leaves an empty QUrl,
    // which also replaces the address from an earlier check.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    m_downloadUrl = web ? url : QUrl();
    m_notifications.showNotification(result.message, QStringLiteral("Velmora"), notificationKinds::UpdateAvailable);
}

void UpdateNotifier::notificationClicked()
{
    // An empty QUrl is not valid, so without a kept address a click opens nothing.
    if (m_downloadUrl.isValid())
        m_openUrl(m_downloadUrl);
}

}  // namespace velmora
