// A window hidden and shown again at once, as a second click on the tray icon or a second start does, takes
// the keys for its widgets too: its field has the focus and gets what is typed on the display (xdotool).
#include "widgets/activewindowfollowsfocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace velmora;

namespace {

// The window the X server gives the keys to.
unsigned long inputFocus()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"getwindowfocus", "-f"});
    xdotool.waitForFinished(10'000);
    return xdotool.readAllStandardOutput().trimmed().toULong();
}

}  // namespace

class ActiveWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { widgets::installActiveWindowFollowsFocus(); }

    void aWindowShownAgainAtOnceTakesTheKeysForItsField()
    {
        QWidget window;
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);  // as the master window under the tray
        auto* field = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(field);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        for (const QString typed : {"ab", "cd", "ef"}) {
            window.hide();
            QCoreApplication::processEvents();
            window.show();
            window.raise();
            window.activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(inputFocus(), window.winId(), 10'000);
            QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow() && field->hasFocus(), 10'000);
            const QString before = field->text();
            QCOMPARE(QProcess::execute("xdotool", {"type", "--delay", "20", typed}), 0);
            QTRY_COMPARE_WITH_TIMEOUT(field->text(), before + typed, 10'000);
        }
    }
};

QTEST_MAIN(ActiveWindowTest)
#include "activewindow_test.moc"
