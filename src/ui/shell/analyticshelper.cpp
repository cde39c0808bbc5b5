#include "ui/shell/analyticshelper.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/webaddress.h"
#include "ui/shell/analyticsnetworkhandler.h"

#include <QLocale>
#include <QUuid>

#include <condition_variable>
#include <mutex>
#include <utility>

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

// What a report sends, and how far it got: shared by the main thread and the send queue.
struct AnalyticsHelper::Report {
    struct Item {
        QByteArray payload;
        QVariant stored;  // the screen's name or the event's stored form; none for the error report
        bool isScreen = false;
    };
    std::vector<Item> items;

    std::mutex mutex;
    std::condition_variable ended;
    std::size_t next = 0;       // the first item not answered (sent or failed)
    std::size_t forgotten = 0;  // the items taken from the user defaults (main thread)
    qint64 failures = 0;
    bool errorEventSent = false;
    bool abandoned = false;  // the send queue sends nothing more
    bool taken = false;      // the main thread has kept what was left: the send queue changes nothing more
    bool done = false;
};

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
    stopReporting();
    keepWhatWasNotSent(Deadline::in(std::chrono::seconds(1)));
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

void AnalyticsHelper::stopReporting()
{
    m_allowReporting = false;
    if (m_timer)
        m_timer->invalidate();
    if (!m_report)
        return;
    {
        std::lock_guard lock(m_report->mutex);
        m_report->abandoned = true;
    }
    m_networkHandler->abandon();
}

void AnalyticsHelper::handleApplicationWillClose(Deadline by)
{
    stopReporting();
    keepWhatWasNotSent(by);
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
    if (m_report || !m_networkHandler)
        return;

    const QStringList screens = m_defaults.value(screensKey).toStringList();
    const QVariantList events = m_defaults.value(eventsKey).toList();
    const qint64 errorCount = getErrorCount();
    if (screens.isEmpty() && events.empty() && errorCount <= 0)
        return;  // nothing to report: no thread, no settings write
    const QString machine = getUniqueMachineIdentifier();

    auto report = std::make_shared<Report>();
    AnalyticsNetworkHandler& handler = *m_networkHandler;
    for (const QString& screen : screens)
        report->items.push_back({handler.createScreenViewPayload(screen, machine, m_googleAccountIdentifier, m_appName,
                                                                 m_appVersion),
                                 screen, true});
    for (const QVariant& stored : events)
        report->items.push_back(
            {handler.createEventPayload(AnalyticsEvent::analyticsEventWithDictionary(stored.toMap()), machine,
                                        m_googleAccountIdentifier, m_appName, m_appVersion),
             stored, false});
    if (errorCount > 0) {
        const AnalyticsEvent failures{QStringLiteral("Error"), QStringLiteral("Analytics Send Failure"), std::nullopt,
                                      errorCount};
        report->items.push_back(
            {handler.createEventPayload(failures, machine, m_googleAccountIdentifier, m_appName, m_appVersion), {}, false});
    }
    m_report = report;

    m_sendQueue.async([this, report, handler = m_networkHandler, alive = m_alive] {
        std::unique_lock lock(report->mutex);
        while (!report->abandoned && report->next < report->items.size()) {
            const Report::Item& item = report->items[report->next];
            lock.unlock();
            const bool sent = handler->sendPayload(item.payload);
            lock.lock();
            // A payload cut short by the quit is neither sent nor failed: it is kept.
            if (report->taken || (report->abandoned && !sent))
                break;
            ++report->next;
            if (!item.stored.isValid())
                report->errorEventSent = sent;
            else if (!sent)
                ++report->failures;
            mainQueue().async([this, report, alive] {
                if (*alive)
                    forgetAnswered(*report);
            });
        }
        report->done = true;
        const bool abandoned = report->abandoned;
        lock.unlock();
        report->ended.notify_all();
        if (!abandoned)
            mainQueue().async([this, report, alive] {
                if (*alive)
                    reportEnded(report);
            });
    });
}

void AnalyticsHelper::reportEnded(const std::shared_ptr<Report>& report)
{
    if (m_report != report)
        return;  // abandoned meanwhile: the quit has taken care of it
    m_report.reset();
    forgetAnswered(*report);
    std::lock_guard lock(report->mutex);
    if (report->failures > 0)
        recordSendErrorWithCount(report->failures);
    else if (report->errorEventSent)
        clearErrors();
}

void AnalyticsHelper::forgetAnswered(Report& report)
{
    std::lock_guard lock(report.mutex);
    if (report.forgotten >= report.next)
        return;
    QStringList screens = m_defaults.value(screensKey).toStringList();
    QVariantList events = m_defaults.value(eventsKey).toList();
    for (; report.forgotten < report.next; ++report.forgotten) {
        const Report::Item& item = report.items[report.forgotten];
        if (item.isScreen)
            screens.removeOne(item.stored.toString());
        else if (item.stored.isValid())
            events.removeOne(item.stored);
    }
    m_defaults.setValues({{screensKey, screens.isEmpty() ? QVariant() : QVariant(screens)},
                          {eventsKey, events.isEmpty() ? QVariant() : QVariant(events)}});
}

void AnalyticsHelper::keepWhatWasNotSent(Deadline by)
{
    const std::shared_ptr<Report> report = std::exchange(m_report, nullptr);
    if (!report)
        return;
    std::unique_lock lock(report->mutex);
    const auto ended = [&] { return report->done; };
    if (by.isNever())
        report->ended.wait(lock, ended);
    else
        report->ended.wait_until(lock, by.at(), ended);
    // What was not answered (the payload still under way when the sending thread did not end in time
    // included) stays in the user defaults for the next start, ahead of what was saved since.
    report->taken = true;
    std::size_t kept = 0;
    for (std::size_t i = report->next; i < report->items.size(); ++i)
        kept += report->items[i].stored.isValid() ? 1 : 0;
    const qint64 failures = report->failures;
    const bool errorEventSent = report->errorEventSent;
    const bool done = report->done;
    lock.unlock();

    forgetAnswered(*report);
    if (failures > 0)
        recordSendErrorWithCount(failures);
    else if (errorEventSent)
        clearErrors();
    if (!done || kept > 0)
        LOG_INFO(QStringLiteral("AnalyticsHelper: the report under way was abandoned%1; %2 of its items are kept for "
                                "the next start....")
                     .arg(done ? QString() : QStringLiteral(" (its thread did not end in time)"))
                     .arg(kept));
}

}  // namespace velmora
