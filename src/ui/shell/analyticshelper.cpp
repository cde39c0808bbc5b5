#include "ui/shell/analyticshelper.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/webaddress.h"
#include "ui/shell/analyticsnetworkhandler.h"

#include <QLocale>
#include <QUuid>

namespace velmora {

namespace {
const QString eventsKey = QStringLiteral("analyticsEvents");
const QString screensKey = QStringLiteral("analyticsScreens");
const QString errorsKey = QStringLiteral("analyticsSendErrors");
const QString machineKey = QStringLiteral("analyticsMachineIdentifier");

QUrl collectorAddress(const UserDefaults& defaults)
{
    return QUrl(defaults.string(AnalyticsHelper::collectorHostKey).trimmed(), QUrl::StrictMode);
}
}  // namespace

const QString AnalyticsHelper::collectorHostKey = QStringLiteral("ANALYTICS_COLLECTOR_HOST");
const QString AnalyticsHelper::trackingIdKey = QStringLiteral("ANALYTICS_TRACKING_ID");

AnalyticsHelper::AnalyticsHelper(UserDefaults& defaults, Clock& clock)
    : m_defaults(defaults)
    , m_clock(clock)
    , m_launchDate(clock.nowDateTime())
{
    if (isConfigured())
        m_networkHandler = std::make_shared<ProductionNetworkHandler>(collectorAddress(m_defaults));
}

AnalyticsHelper::~AnalyticsHelper()
{
    *m_alive = false;
    if (m_timer)
        m_timer->invalidate();
}

bool AnalyticsHelper::isConfigured() const
{
    return !m_defaults.string(trackingIdKey).isEmpty()
        && !platform::refusedWebAddress(collectorAddress(m_defaults), collectorHostKey);
}

void AnalyticsHelper::beginPeriodicReportingWithAccount(const QString& account, const QString& name,
                                                        const QString& version)
{
    if (!isConfigured()) {
        const auto refused = platform::refusedWebAddress(collectorAddress(m_defaults), collectorHostKey);
        if (refused && !m_defaults.string(collectorHostKey).trimmed().isEmpty())
            LOG_ERROR(QStringLiteral("AnalyticsHelper: usage reports are off. ") + *refused);
        else
            LOG_INFO("AnalyticsHelper: no collector or tracking id configured, usage reports are off....");
        return;
    }
    m_googleAccountIdentifier = account;
    m_appName = name;
    m_appVersion = version;
    m_allowReporting = true;
    resetTimer();
    createAndSendReport();
}

void AnalyticsHelper::recordCachedEventWithCategory(const QString& category, const QString& action,
                                                    const QString& label, qint64 value)
{
    if (!isConfigured())
        return;
    m_cachedEvents.push_back(AnalyticsEvent{category, action, label, value});
}

void AnalyticsHelper::recordScreenWithName(const QString& name)
{
    if (isConfigured())
        m_cachedScreens.append(name);
}

void AnalyticsHelper::handleApplicationWillClose()
{
    m_allowReporting = false;
    const QString launched = QLocale().toString(m_launchDate, QLocale::ShortFormat);
    const auto seconds = static_cast<qint64>(m_launchDate.secsTo(m_clock.nowDateTime()));
    recordCachedEventWithCategory(QStringLiteral("Application"), QStringLiteral("Close"), launched, seconds);
    saveCachedScreensToDisk();
    saveCachedEventsToDisk();
}

void AnalyticsHelper::setReportInterval(int seconds)
{
    m_sendInterval = seconds;
    resetTimer();
}

qint64 AnalyticsHelper::getErrorCount() const { return m_defaults.integer(errorsKey); }
void AnalyticsHelper::recordSendError() { recordSendErrorWithCount(1); }
void AnalyticsHelper::recordSendErrorWithCount(qint64 count) { m_defaults.setValue(errorsKey, getErrorCount() + count); }
void AnalyticsHelper::clearErrors() { m_defaults.remove(errorsKey); }

void AnalyticsHelper::testSetNetworkHandler(std::shared_ptr<AnalyticsNetworkHandler> handler)
{
    m_networkHandler = std::move(handler);
}

void AnalyticsHelper::resetTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer = m_clock.schedule(m_sendInterval, true, [this] { createAndSendReport(); });
}

void AnalyticsHelper::createAndSendReport()
{
    if (!m_allowReporting)
        return;
    saveCachedScreensToDisk();
    saveCachedEventsToDisk();
    sendReport();
}

void AnalyticsHelper::saveCachedScreensToDisk()
{
    if (m_cachedScreens.isEmpty())
        return;
    m_defaults.setValue(screensKey, m_defaults.value(screensKey).toStringList() + m_cachedScreens);
    m_cachedScreens.clear();
}

void AnalyticsHelper::saveCachedEventsToDisk()
{
    if (m_cachedEvents.empty())
        return;
    QVariantList stored = m_defaults.value(eventsKey).toList();
    for (const auto& event : m_cachedEvents)
        stored.append(event.dictionaryRepresenation());
    m_defaults.setValue(eventsKey, stored);
    m_cachedEvents.clear();
}

QString AnalyticsHelper::getUniqueMachineIdentifier()
{
    QString identifier = m_defaults.string(machineKey);
    if (identifier.isEmpty()) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_defaults.setValue(machineKey, identifier);
    }
    return identifier;
}

void AnalyticsHelper::sendReport()
{
    if (m_reportInProgress || !m_networkHandler)
        return;
    m_reportInProgress = true;

    const QStringList screens = m_defaults.value(screensKey).toStringList();
    std::vector<AnalyticsEvent> events;
    for (const QVariant& stored : m_defaults.value(eventsKey).toList())
        events.push_back(AnalyticsEvent::analyticsEventWithDictionary(stored.toMap()));
    const qint64 errorCount = getErrorCount();
    if (screens.isEmpty() && events.empty() && errorCount <= 0) {
        m_reportInProgress = false;  // nothing to report: no thread, no settings write
        return;
    }
    const QString machine = getUniqueMachineIdentifier();
    if (m_defaults.contains(screensKey) || m_defaults.contains(eventsKey))
        m_defaults.setValues({{screensKey, QVariant()}, {eventsKey, QVariant()}});

    auto handler = m_networkHandler;
    auto alive = m_alive;
    const QString account = m_googleAccountIdentifier;
    const QString name = m_appName;
    const QString version = m_appVersion;
    m_sendQueue.async([=, this] {
        qint64 failures = 0;
        for (const QString& screen : screens)
            failures += handler->sendPayload(handler->createScreenViewPayload(screen, machine, account, name, version)) ? 0 : 1;
        for (const AnalyticsEvent& event : events)
            failures += handler->sendPayload(handler->createEventPayload(event, machine, account, name, version)) ? 0 : 1;
        bool errorEventSent = false;
        if (errorCount > 0) {
            const AnalyticsEvent report{QStringLiteral("Error"), QStringLiteral("Analytics Send Failure"), std::nullopt,
                                        errorCount};
            errorEventSent = handler->sendPayload(handler->createEventPayload(report, machine, account, name, version));
        }
        mainQueue().async([=, this] {
            if (!*alive)
                return;
            if (failures > 0)
                recordSendErrorWithCount(failures);
            else if (errorEventSent)
                clearErrors();
            m_reportInProgress = false;
        });
    });
}

}  // namespace velmora
