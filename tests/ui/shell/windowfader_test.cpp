// The master window's fades on the real X server with its window manager: a window that fades away leaves
// the focus where the user put it.
#include "ui/shell/windowfader.h"

#include <QApplication>
#include <QEvent>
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
};

QTEST_MAIN(WindowFaderTest)
#include "windowfader_test.moc"
