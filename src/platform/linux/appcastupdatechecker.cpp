/*
 * Fetches the configured appcast feed, picks its highest version and reports whether that is newer
 * than the running one. checkForUpdates starts at most one request at a time; replyFinished passes
 * the body to resultOf, and early refusals and real results alike leave through finish as the
 * finished signal. m_reply doubles as the busy flag, so it is cleared before a result goes out.
 */
#include "platform/linux/appcastupdatechecker.h"

#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/private/appcastparser.h"
#include "platform/webaddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace velmora::platform {

namespace {
constexpr int timeoutMs = 60 * 1000;
constexpr qint64 largestFeed = 4 * 1024 * 1024;

UpdateCheckResult failure(const QString& cause)
{
    UpdateCheckResult result;
    result.outcome = UpdateCheckResult::Outcome::Failed;
    result.message = QStringLiteral("The update check failed: %1").arg(cause);
    return result;
}
}  // namespace

AppcastUpdateChecker::AppcastUpdateChecker(UserDefaults& defaults, QString currentVersion, QObject* parent)
    : UpdateChecker(parent), m_defaults(defaults), m_currentVersion(std::move(currentVersion)),
      m_network(new QNetworkAccessManager(this))
{
    // Lets the result type travel through queued signal connections.
    qRegisterMetaType<UpdateCheckResult>();
}

AppcastUpdateChecker::~AppcastUpdateChecker()
{
    if (m_reply) {
        // Disconnecting comes first: abort() makes the reply emit finished, which would otherwise
        // call replyFinished on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void AppcastUpdateChecker::checkForUpdates(bool userInitiated)
{
    if (m_reply) {
        // The running check answers for both: a user who asks meanwhile is shown its result.
        LOG_DEBUG("UpdateChecker: a check is already running....");
        m_userWaiting = m_userWaiting || userInitiated;
        return;
    }
    // Read afresh for each check, so a changed setting takes effect without a restart; a value of
    // only spaces counts as empty.
    const QString feed = m_defaults.string(feedUrlKey).trimmed();
    if (feed.isEmpty()) {
        LOG_INFO("UpdateChecker: no update feed is configured, no check....");
        UpdateCheckResult result;
        result.message = QStringLiteral("No update feed is configured.");
        finish(result, userInitiated);
        return;
    }
    const QUrl url(feed, QUrl::StrictMode);
    if (const auto refused = refusedWebAddress(url, feedUrlKey)) {
        // The log names the setting; the user reads what went wrong.
        LOG_ERROR(QStringLiteral("UpdateChecker: ") + *refused);
        finish(failure(QStringLiteral("the address of the update feed cannot be used.")), userInitiated);
        return;
    }
    QNetworkRequest request(url);
    // Counts time without any transferred data, not the whole download: a slow but steady feed may
    // take longer than a minute.
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Velmora/%1").arg(m_currentVersion));
    m_reply = m_network->get(request);
    // Exactly 4194304 bytes still pass, one more aborts. The aborted reply finishes with an error
    // and so ends as a failed check. abort() can run replyFinished at once, which clears m_reply,
    // so nothing in this lambda may use m_reply after it.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > largestFeed)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, [this, userInitiated] { replyFinished(userInitiated); });
}

void AppcastUpdateChecker::replyFinished(bool userInitiated)
{
    userInitiated = userInitiated || std::exchange(m_userWaiting, false);
    // Cleared before finish, so isChecking() is already false when listeners get the result. The
    // reply is still read below; deleteLater keeps it alive while its own signal is being handled.
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        LOG_ERROR(QStringLiteral("UpdateChecker: can't read the update feed: %1").arg(reply->errorString()));
        finish(failure(reply->errorString()), userInitiated);
        return;
    }
    finish(resultOf(reply->readAll()), userInitiated);
}

UpdateCheckResult AppcastUpdateChecker::resultOf(const QByteArray& feed) const
{
    QString error;
    const auto items = parseAppcast(feed, &error);
    if (!items) {
        LOG_ERROR(QStringLiteral("UpdateChecker: the update feed is no valid XML: %1").arg(error));
        return failure(QStringLiteral("the update feed could not be read."));
    }
    if (items->empty()) {
        LOG_ERROR("UpdateChecker: the update feed names no version");
        return failure(QStringLiteral("the update feed names no version."));
    }
    // The feed may list versions in any order. Only a strictly higher version replaces the
    // candidate, so of two equal entries the first one supplies the link.
    const AppcastItem* newest = &items->front();
    for (const AppcastItem& item : *items) {
        if (compareVersions(item.version, newest->version) > 0)
            newest = &item;
    }
    UpdateCheckResult result;
    result.latestVersion = newest->version;
    // The shell may open this link: it passes the same rule as the feed's own address.
    if (const QUrl download(newest->downloadUrl, QUrl::StrictMode); !newest->downloadUrl.isEmpty()) {
        // A refused link costs only the link: the version and the outcome are still reported.
        if (const auto refused = refusedWebAddress(download, feedUrlKey))
            LOG_ERROR(QStringLiteral("UpdateChecker: the download link of the update feed is left out. ") + *refused);
        else
            result.downloadUrl = download.toString();
    }
    // An equal or older feed version counts as up to date: running 2.1 against a newest entry of
    // 2.0 gives UpToDate.
    if (compareVersions(newest->version, m_currentVersion) > 0) {
        result.outcome = UpdateCheckResult::Outcome::NewerVersionAvailable;
        result.message = QStringLiteral("A newer version of Velmora (%1) is available. You have %2.")
                             .arg(newest->version, m_currentVersion);
    } else {
        result.outcome = UpdateCheckResult::Outcome::UpToDate;
        result.message = QStringLiteral("Velmora %1 is up to date.").arg(m_currentVersion);
    }
    LOG_INFO(QStringLiteral("UpdateChecker: %1").arg(result.message));
    return result;
}

void AppcastUpdateChecker::finish(UpdateCheckResult result, bool userInitiated)
{
    // Queued, so that finished is not emitted from inside checkForUpdates, even when it refuses at
    // once. If this object is destroyed first, the pending call is dropped.
    QMetaObject::invokeMethod(this, [this, result = std::move(result), userInitiated] {
        Q_EMIT finished(result, userInitiated);
    }, Qt::QueuedConnection);
}

}  // namespace velmora::platform
