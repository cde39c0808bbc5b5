// The screen probe's count of keys, with the probe loaded into this test as the program loads it: every key
// pressed in one of the program's windows counts once, also a key whose press made its window go, and never
// takes the place of a later key.
#include <QGenericPlugin>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>

class ScreenProbeKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_socket = m_folder.filePath(QStringLiteral("probe"));
    QLocalSocket m_client;

    // The keys the probe has counted; -1 when it did not answer.
    int keysSeen()
    {
        if (m_client.state() != QLocalSocket::ConnectedState) {
            m_client.connectToServer(m_socket);
            if (!m_client.waitForConnected(5'000))
                return -1;
        }
        m_client.write("input\n");
        // The probe answers on this thread's event loop.
        if (!QTest::qWaitFor([this] { return m_client.canReadLine(); }, 10'000))
            return -1;
        return QJsonDocument::fromJson(m_client.readLine()).object().value(QStringLiteral("keys")).toInt(-1);
    }

    static bool showActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QPluginLoader loader(QStringLiteral(VELMORA_SCREEN_PROBE));
        auto* plugin = qobject_cast<QGenericPlugin*>(loader.instance());
        QVERIFY2(plugin, qPrintable(loader.errorString()));
        QVERIFY(plugin->create(QStringLiteral("velmorascreenprobe"), m_socket));
        QCOMPARE(keysSeen(), 0);
    }

    // Return closes the first window and its release reaches no window of the program; the next Return,
    // pressed and let go in the window that followed, counts too.
    void aKeyThatClosedItsWindowLeavesTheNextPressOfItsOwn()
    {
        QWidget first;
        QWidget next;
        QVERIFY(showActive(first));
        QTest::keyPress(first.windowHandle(), Qt::Key_Return);
        first.hide();
        QCOMPARE(keysSeen(), 1);

        QVERIFY(showActive(next));
        QTest::keyClick(next.windowHandle(), Qt::Key_Return);
        QCOMPARE(keysSeen(), 2);
    }

    // A key whose press made its window go, let go in the window that followed, counts once.
    void aKeyLetGoInTheWindowThatFollowedCountsOnce()
    {
        QWidget first;
        QWidget next;
        QVERIFY(showActive(first));
        const int before = keysSeen();
        QTest::keyPress(first.windowHandle(), Qt::Key_Escape);
        first.hide();
        QVERIFY(showActive(next));
        QTest::keyRelease(next.windowHandle(), Qt::Key_Escape);
        QCOMPARE(keysSeen(), before + 1);
    }
};

QTEST_MAIN(ScreenProbeKeys)
#include "screenprobe_test.moc"
