#include "foundation/manualclock.h"
#include "shelltestsupport.h"
#include "support/productserverdouble.h"
#include "ui/shell/analyticshelper.h"
#include "ui/shell/analyticsnetworkhandler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace velmora;

// A request as the collector received it.
struct CollectedRequest {
    QString method, path, contentType, userAgent, body;
};

class AnalyticsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProductServerDouble> m_double;
    QString m_host;
    long m_seen = 0;
    ManualClock m_clock;

    // Waits until `count` requests have reached the collector since the last call.
    QList<CollectedRequest> takeRequests(int count)
    {
        const auto entries = m_double->waitForRequests({.service = "collect", .since = m_seen}, count);
        QList<CollectedRequest> taken;
        for (const auto& entry : entries) {
            m_seen = entry["seq"].get<long>();
            CollectedRequest request{QString::fromStdString(entry["method"]), QString::fromStdString(entry["path"]), {}, {},
                                     QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(entry["body"]["base64"])))};
            for (const auto& header : entry["rawHeaders"]) {
                const QString name = QString::fromStdString(header[0]).toLower();
                if (name == "content-type")
                    request.contentType = QString::fromStdString(header[1]);
                else if (name == "user-agent")
                    request.userAgent = QString::fromStdString(header[1]);
            }
            taken << request;
        }
        return taken;
    }
    // The body's fields, still percent-encoded as sent.
    static QMap<QString, QString> form(const CollectedRequest& request)
    {
        QMap<QString, QString> fields;
        for (const QString& pair : request.body.split('&'))
            fields.insert(pair.section('=', 0, 0), pair.section('=', 1));
        return fields;
    }

private slots:
    void initTestCase()
    {
        m_double = std::make_unique<testsupport::ProductServerDouble>();
        m_host = QString::fromStdString(m_double->urls().collect);
    }
    void cleanupTestCase() { m_double.reset(); }

    void offWithoutCollectorOrTrackingId()
    {
        test::TemporaryDefaults defaults;
        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, m_host);
        AnalyticsHelper analytics(*defaults.defaults, m_clock);
        analytics.beginPeriodicReportingWithAccount("UA-1", "Velmora", "1.0");
        analytics.recordCachedEventWithCategory("Application", "Open", "AppLaunch", 1);
        analytics.handleApplicationWillClose(Deadline::never());
        QVERIFY(!defaults.defaults->contains("analyticsEvents"));
        QCOMPARE(m_clock.pendingTimers(), 0);
    }

    void offWithACollectorAddressTheAddressRuleRefuses()
    {
        const auto collectPort = QUrl(m_host).port();
        for (const QString& collector : {QStringLiteral("http://localhost.example:%1").arg(collectPort),
                                         QStringLiteral("http://192.168.1.20:%1").arg(collectPort),
                                         QStringLiteral("ftp://127.0.0.1:%1").arg(collectPort),
                                         QStringLiteral("http://user:pass@127.0.0.1:%1").arg(collectPort)}) {
            test::TemporaryDefaults defaults;
            defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, collector);
            defaults.defaults->setValue(AnalyticsHelper::trackingIdKey, "UA-TEST-1");
            AnalyticsHelper analytics(*defaults.defaults, m_clock);
            QVERIFY2(!analytics.isConfigured(), qPrintable(collector));
            analytics.beginPeriodicReportingWithAccount("UA-TEST-1", "Velmora", "1.0");
            analytics.recordCachedEventWithCategory("Application", "Open", "AppLaunch", 1);
            analytics.handleApplicationWillClose(Deadline::never());
            QVERIFY(!defaults.defaults->contains("analyticsEvents"));
            QCOMPARE(m_clock.pendingTimers(), 0);
        }
        QCOMPARE(m_double->requests({.service = "collect"}).size(), 0u);
    }

    void reportsCarryEncodedFieldsAndCountFailures()
    {
        test::TemporaryDefaults defaults;
        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, m_host);
        defaults.defaults->setValue(AnalyticsHelper::trackingIdKey, "UA-TEST-1");
        {
            // A previous run quit: its Close event waits in the defaults.
            AnalyticsHelper previous(*defaults.defaults, m_clock);
            previous.handleApplicationWillClose(Deadline::never());
        }
        AnalyticsHelper analytics(*defaults.defaults, m_clock);
        analytics.beginPeriodicReportingWithAccount("UA-TEST-1", "Velmora", "1.2");
        auto first = takeRequests(1);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].method, "POST");
        QCOMPARE(first[0].path, "/collect");
        QCOMPARE(first[0].contentType, "application/x-www-form-urlencoded");
        QVERIFY(first[0].userAgent.startsWith("GoogleAnalytics/2.0 (X11; Linux "));
        const auto close = form(first[0]);
        QCOMPARE(close.value("ec"), "Application");
        QCOMPARE(close.value("ea"), "Close");
        QCOMPARE(close.value("tid"), "UA-TEST-1");
        QCOMPARE(close.value("t"), "event");
        const QString machine = close.value("cid");
        QCOMPARE(machine, defaults.defaults->string("analyticsMachineIdentifier"));
        QTRY_VERIFY(!analytics.isReportInProgress());
        QVERIFY(!defaults.defaults->contains("analyticsEvents"));  // answered, so not sent again

        // The collector fails the first report of the next batch.
        m_double->addFault({{"match", {{"service", "collect"}}}, {"status", 500}, {"times", 1}});
        analytics.recordCachedEventWithCategory("Application", "Open", "App Launch&x=1", 1);
        analytics.recordCachedEventWithCategory("Application", "Running", "Active", 1);
        m_clock.advance(60);
        auto second = takeRequests(2);
        QCOMPARE(second.size(), 2);
        QCOMPARE(form(second[0]).value("el"), "App%20Launch%26x%3D1");
        QCOMPARE(form(second[0]).value("cid"), machine);
        QTRY_COMPARE(analytics.getErrorCount(), 1);

        m_clock.advance(60);
        auto third = takeRequests(1);
        QCOMPARE(third.size(), 1);
        const auto error = form(third[0]);
        QCOMPARE(error.value("ec"), "Error");
        QCOMPARE(error.value("ea"), "Analytics%20Send%20Failure");
        QCOMPARE(error.value("el"), "%28null%29");
        QCOMPARE(error.value("ev"), "1");
        QTRY_VERIFY(!defaults.defaults->contains("analyticsSendErrors"));
    }

    // The collector takes the connection and never answers: the report keeps its items in the settings
    // file meanwhile; the quit abandons it at once instead of waiting 30 seconds for each of its payloads,
    // starts nothing after it, and keeps what it had not sent, which the next start sends.
    void aReportUnderWayAtTheQuitIsAbandonedAndKeptForTheNextStart()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        test::TemporaryDefaults defaults;
        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey,
                                    QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
        defaults.defaults->setValue(AnalyticsHelper::trackingIdKey, "UA-TEST-1");
        {
            AnalyticsHelper previous(*defaults.defaults, m_clock);
            previous.recordScreenWithName("Stats");
            previous.handleApplicationWillClose(Deadline::never());
        }
        QElapsedTimer quitting;
        {
            AnalyticsHelper analytics(*defaults.defaults, m_clock);
            analytics.beginPeriodicReportingWithAccount("UA-TEST-1", "Velmora", "1.2");
            QVERIFY(silent.waitForNewConnection(30'000));
            const std::unique_ptr<QTcpSocket> unanswered(silent.nextPendingConnection());
            QVERIFY(analytics.isReportInProgress());
            // Until the collector answers, each item stays in the settings file: a program killed now
            // sends it at its next start.
            const UserDefaults afterACrash(defaults.defaults->filePath());
            QCOMPARE(afterACrash.value("analyticsScreens").toStringList(), QStringList{"Stats"});
            QCOMPARE(analyticsEventActions(afterACrash), QStringList{"Close"});
            quitting.start();
            analytics.handleApplicationWillClose(Deadline::in(std::chrono::milliseconds(1500)));
            QVERIFY(!analytics.isReportInProgress());
            QCOMPARE(m_clock.pendingTimers(), 0);
            m_clock.advance(60);
        }
        QVERIFY2(quitting.elapsed() < 5000, qPrintable(QString::number(quitting.elapsed())));
        QVERIFY2(!silent.waitForNewConnection(0), "a payload was sent after the quit");
        QCOMPARE(analyticsEventActions(*defaults.defaults), QStringList({"Close", "Close"}));
        QCOMPARE(defaults.defaults->value("analyticsScreens").toStringList(), QStringList{"Stats"});
        QCOMPARE(defaults.defaults->integer("analyticsSendErrors"), 0);

        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, m_host);
        AnalyticsHelper next(*defaults.defaults, m_clock);
        next.beginPeriodicReportingWithAccount("UA-TEST-1", "Velmora", "1.2");
        const auto sent = takeRequests(3);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(form(sent[0]).value("cd"), "Stats");
        QCOMPARE(form(sent[1]).value("ea"), "Close");
        QCOMPARE(form(sent[2]).value("ea"), "Close");
        QTRY_VERIFY(!next.isReportInProgress());
    }

private:
    static QStringList analyticsEventActions(const UserDefaults& defaults)
    {
        QStringList actions;
        for (const QVariant& event : defaults.value("analyticsEvents").toList())
            actions << event.toMap().value("eventAction").toString();
        return actions;
    }
};

QTEST_GUILESS_MAIN(AnalyticsTest)
#include "analytics_test.moc"
