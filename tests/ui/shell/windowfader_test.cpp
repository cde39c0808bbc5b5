// The master window's fades on the real X server with its window manager: a window that fades away leaves
// the focus where the user put it, and a fade cut short by another (a second tray click within the fade)
// ends as the later one says.
#include "ui/shell/windowfader.h"

#include <QApplication>
#include <QEvent>
#include <QPropertyAnimation>
#include <QTest>
#include <QWidget>

using namespace velmora;

namespace {
// Counts the activations a window receives.
class Activations : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        return false;
    }
};
}  // namespace

class WindowFaderTest : public QObject {
    Q_OBJECT
private slots:
    void aWindowFadingAwayLeavesTheFocusWithTheWindowTheUserWentTo()
    {
        QWidget popover;
        popover.setWindowTitle(QStringLiteral("popover"));
        popover.setGeometry(100, 100, 300, 200);
        WindowFader::fadeInWindow(&popover);
        QVERIFY(QTest::qWaitForWindowActive(&popover));

        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.setGeometry(500, 100, 300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        Activations activations;
        popover.installEventFilter(&activations);
        WindowFader::fadeOutWindow(&popover);
        QTRY_VERIFY(popover.isHidden());
        QTest::qWait(500);
        QCOMPARE(activations.count, 0);
        QCOMPARE(QApplication::activeWindow(), &other);
    }

    void aWindowCountsAsShownFromTheStartOfItsFadeInUntilItsFadeOutStarts()
    {
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        QVERIFY(!WindowFader::isShown(&window));
        WindowFader::fadeInWindow(&window);
        QVERIFY(WindowFader::isShown(&window));  // opacity still 0: the animation has not ticked yet
        QTRY_COMPARE(window.windowOpacity(), 1.0);
        QVERIFY(WindowFader::isShown(&window));
        WindowFader::fadeOutWindow(&window);
        QVERIFY(!WindowFader::isShown(&window));
        QTRY_VERIFY(window.isHidden());
        QVERIFY(!WindowFader::isShown(&window));
    }

    void aFadeCutShortByAnotherEndsAsTheLaterOneSays_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<bool>("endsShown");
        QTest::newRow("a fade-out cut short by a fade-in") << true << true;
        QTest::newRow("a fade-in cut short by a fade-out") << false << false;
    }
    void aFadeCutShortByAnotherEndsAsTheLaterOneSays()
    {
        QFETCH(bool, shownFirst);
        QFETCH(bool, endsShown);
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        if (shownFirst) {
            WindowFader::fadeInWindow(&window);
            QTRY_COMPARE(window.windowOpacity(), 1.0);
            QTRY_VERIFY(window.findChildren<QPropertyAnimation*>().isEmpty());
            WindowFader::fadeOutWindow(&window);
            WindowFader::fadeInWindow(&window);
        } else {
            WindowFader::fadeInWindow(&window);
            WindowFader::fadeOutWindow(&window);
        }
        QCOMPARE(WindowFader::isShown(&window), endsShown);
        // Every fade has run to its end and is gone.
        QTRY_VERIFY(window.findChildren<QPropertyAnimation*>().isEmpty());
        QCOMPARE(window.isVisible(), endsShown);
        QCOMPARE(WindowFader::isShown(&window), endsShown);
        if (endsShown)
            QCOMPARE(window.windowOpacity(), 1.0);
    }
};

QTEST_MAIN(WindowFaderTest)
#include "windowfader_test.moc"
