#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "fakenotificationserver.h"
#include "storedvalue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>


using namespace velmora;

class VelmoraSessionTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QProcess m_bus;
    QString m_busAddress;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    QProcessEnvironment m_environment;
    QProcess m_velmora;

    QString dataDir() const { return m_home.filePath(".local/share/Velmora"); }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10'000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Top-level windows of velmora as "x y width height", from the X server's window tree.
    static QList<QRect> velmoraWindows()
    {
        QList<QRect> windows;
        static const QRegularExpression line(R"(\("velmora" "Velmora"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
        const QString tree = run("xwininfo", {"-root", "-tree"});
        for (const QString& text : tree.split('\n')) {
            const auto match = line.match(text);
            if (match.hasMatch())
                windows << QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                                 match.captured(2).toInt());
        }
        return windows;
    }
    static bool masterWindowVisible()
    {
        return !run("xdotool", {"search", "--onlyvisible", "--name", "^StatsTabID$"}).trimmed().isEmpty();
    }
    // The tray icon's window once the tray host has docked it: icon-sized and in the same place on two looks.
    static QRect settledTrayIcon()
    {
        const auto find = [] {
            QRect icon;
            for (const QRect& window : velmoraWindows())
                if (window.width() <= 64 && window.height() <= 64 && window.width() > 4)
                    icon = window;
            return icon;
        };
        const QRect first = find();
        if (!first.isValid())
            return {};
        QTest::qWait(500);
        return find() == first ? first : QRect();
    }
    static void click(const QPoint& point)
    {
        run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    }
    static long long count(const QString& database, const char* sql) { return velmora::testing::storedValue(database, sql); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QVERIFY(m_bus.waitForReadyRead(5000));
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        auto bus = QDBusConnection::connectToBus(m_busAddress, "velmora-test-bus");
        QVERIFY(bus.isConnected());
        m_notifications = std::make_unique<FakeNotificationServer>(bus);
        QVERIFY(m_notifications->isRegistered());

        m_environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        m_environment.insert("HOME", home);
        m_environment.insert("XDG_CONFIG_HOME", home + "/.config");
        m_environment.insert("XDG_DATA_HOME", home + "/.local/share");
        m_environment.insert("XDG_CACHE_HOME", home + "/.cache");
        m_environment.insert("XDG_RUNTIME_DIR", home + "/run");
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        m_environment.remove("QT_QPA_PLATFORM");
        QDir().mkpath(home + "/run");
        QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(home + "/.config/Velmora");
        QFile config(home + "/.config/Velmora/Velmora.conf");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n");
        config.close();

        // 150 points today: the first calculation raises the first-points milestone.
        QDir().mkpath(dataDir());
        DBManager database(dataDir());
        PointsInfo points(database);
        points.numPoints = 150;
        points.insert();
    }

    void cleanupTestCase()
    {
        if (m_velmora.state() != QProcess::NotRunning) {
            m_velmora.kill();
            m_velmora.waitForFinished(5000);
        }
        m_bus.kill();
        m_bus.waitForFinished(2000);
    }

    void trayIconAppearsAndClickingItShowsTheMasterWindow()
    {
        m_velmora.setProcessEnvironment(m_environment);
        m_velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_velmora.start(VELMORA_PROGRAM, {});
        QVERIFY(m_velmora.waitForStarted(5000));
        QRect icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = settledTrayIcon()).isValid(), 15'000);
        QVERIFY(!masterWindowVisible());
        click(icon.center());
        // A click that reached the icon before the tray host had finished docking it is lost; the master window
        // then never shows, and clicking again where the icon now is cannot hide a window that is not there.
        if (!QTest::qWaitFor(masterWindowVisible, 10'000)) {
            QTRY_VERIFY_WITH_TIMEOUT((icon = settledTrayIcon()).isValid(), 5'000);
            click(icon.center());
        }
        QTRY_VERIFY_WITH_TIMEOUT(masterWindowVisible(), 10'000);
        click(icon.center());
        QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 10'000);
    }

    void aSecondStartShowsTheWindowOfTheFirst()
    {
        QProcess second;
        second.setProcessEnvironment(m_environment);
        second.start(VELMORA_PROGRAM, {});
        QVERIFY(second.waitForFinished(15'000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(masterWindowVisible(), 10'000);
        QCOMPARE(m_velmora.state(), QProcess::Running);
    }

    void aMilestoneRaisesADesktopNotification()
    {
        // Another application comes to the front: the tracker opens a task for it.
        QWidget other;
        other.setWindowTitle("another application");
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        run("xdotool", {"search", "--name", "^another application$", "windowactivate"});
        QTRY_VERIFY_WITH_TIMEOUT(m_notifications->shown.contains(
            "Getting there! | Congratulations on your first 10 points! Keep it going 😄"), 90'000);
        QTRY_VERIFY_WITH_TIMEOUT(m_notifications->shown.contains(
            "Getting there! | Congratulations on your first 100 points! You are doing great 🤩"), 5'000);
    }

    void sigtermEndsWithTheTerminationStepsDone()
    {
        const QString database = dataDir() + "/velmora.db";
        QTRY_VERIFY_WITH_TIMEOUT(count(database, "select count(*) from task_info") > 0, 10'000);
        m_velmora.terminate();
        QVERIFY(m_velmora.waitForFinished(15'000));
        QCOMPARE(m_velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_velmora.exitCode(), 0);
        QCOMPARE(count(database, "select count(*) from task_info where endTime is null"), 0);
        QVERIFY(count(database, "select count(*) from task_info where endTime is not null") > 0);
    }
};

QTEST_MAIN(VelmoraSessionTest)
#include "velmora_session_test.moc"
