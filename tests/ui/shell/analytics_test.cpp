#include "foundation/manualclock.h"
#include "shelltestsupport.h"
#include "ui/shell/analyticshelper.h"
#include "ui/shell/analyticsnetworkhandler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace velmora;

class AnalyticsTest : public QObject {
    Q_OBJECT
    QProcess m_peer;
    QString m_host;
    QList<QJsonObject> m_requests;
    ManualClock m_clock;

    // Waits until `count` requests have reached the collector since the last call.
    QList<QJsonObject> takeRequests(int count)
    {
        QDeadlineTimer deadline(10'000);
        while (m_requests.size() < count && !deadline.hasExpired()) {
            if (m_peer.canReadLine() || m_peer.waitForReadyRead(100))
                while (m_peer.canReadLine())
                    m_requests << QJsonDocument::fromJson(m_peer.readLine()).object();
        }
        auto taken = m_requests;
        m_requests.clear();
        return taken;
    }
    // The body's fields, still percent-encoded as sent.
    static QMap<QString, QString> form(const QJsonObject& request)
    {
        QMap<QString, QString> fields;
        for (const QString& pair : request["body"].toString().split('&'))
            fields.insert(pair.section('=', 0, 0), pair.section('=', 1));
        return fields;
    }

private slots:
    void initTestCase()
    {
        m_peer.start("node", {QString(qgetenv("VELMORA_SOURCE_DIR")) + "/tests/ui/shell/analytics_peer.js"});
        QVERIFY(m_peer.waitForStarted(5000));
        QVERIFY(m_peer.waitForReadyRead(5000));
        m_host = "http://127.0.0.1:" + QString::fromUtf8(m_peer.readLine()).trimmed();
    }
    void cleanupTestCase()
    {
        m_peer.kill();
        m_peer.waitForFinished(2000);
    }

    void offWithoutCollectorOrTrackingId()
    {
        test::TemporaryDefaults defaults;
        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, m_host);
        AnalyticsHelper analytics(*defaults.defaults, m_clock);
        analytics.beginPeriodicReportingWithAccount("UA-1", "Velmora", "1.0");
        analytics.recordCachedEventWithCategory("Application", "Open", "AppLaunch", 1);
        analytics.handleApplicationWillClose();
        QVERIFY(!defaults.defaults->contains("analyticsEvents"));
        QCOMPARE(m_clock.pendingTimers(), 0);
    }

    void reportsCarryEncodedFieldsAndCountFailures()
    {
        test::TemporaryDefaults defaults;
        defaults.defaults->setValue(AnalyticsHelper::collectorHostKey, m_host);
        defaults.defaults->setValue(AnalyticsHelper::trackingIdKey, "UA-TEST-1");
        {
            // A previous run quit: its Close event waits in the defaults.
            AnalyticsHelper previous(*defaults.defaults, m_clock);
            previous.handleApplicationWillClose();
        }
        AnalyticsHelper analytics(*defaults.defaults, m_clock);
        analytics.beginPeriodicReportingWithAccount("UA-TEST-1", "Velmora", "1.2");
        auto first = takeRequests(1);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0]["method"].toString(), "POST");
        QCOMPARE(first[0]["path"].toString(), "/collect");
        QCOMPARE(first[0]["headers"].toObject()["content-type"].toString(), "application/x-www-form-urlencoded");
        QVERIFY(first[0]["headers"].toObject()["user-agent"].toString().startsWith("GoogleAnalytics/2.0 (X11; Linux "));
        const auto close = form(first[0]);
        QCOMPARE(close.value("ec"), "Application");
        QCOMPARE(close.value("ea"), "Close");
        QCOMPARE(close.value("tid"), "UA-TEST-1");
        QCOMPARE(close.value("t"), "event");
        const QString machine = close.value("cid");
        QCOMPARE(machine, defaults.defaults->string("analyticsMachineIdentifier"));
        QTRY_VERIFY(!analytics.isReportInProgress());

        analytics.recordCachedEventWithCategory("Application", "Open", "App Launch&x=1", 1);
        analytics.recordCachedEventWithCategory("Application", "fail", "Active", 1);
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
};

QTEST_GUILESS_MAIN(AnalyticsTest)
#include "analytics_test.moc"
