// The local key monitor counts every key pressed in the program's windows and menus once, whatever an
// application-wide filter of a screen, installed after the monitor as the screens' filters are, or the
// program's press handling does with it.
#include "support/buttonkeys.h"
#include "tracking/trackingharness.h"
#include "ui/shell/localkeymonitor.h"
#include "ui/shell/velmoraapplication.h"
#include "widgets/presshandling.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::testing;

namespace {

// A screen's filter over the whole application that takes the keys `takes` answers yes for.
class ScreenFilter : public QObject {
public:
    explicit ScreenFilter(std::function<bool(int key)> takes) : m_takes(std::move(takes))
    {
        qApp->installEventFilter(this);
    }
    ~ScreenFilter() override { qApp->removeEventFilter(this); }
    int taken = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_takes(static_cast<QKeyEvent*>(event)->key()))
            return false;
        ++taken;
        return true;
    }

private:
    std::function<bool(int)> m_takes;
};

// A field that has the keys, watched by the local key monitor of a tracker.
struct WatchedField {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    QLineEdit field;
    std::unique_ptr<LocalKeyMonitor> monitor;

    bool open()
    {
        h.start();
        field.show();
        QApplication::setActiveWindow(&field);
        if (!QTest::qWaitForWindowActive(&field))
            return false;
        field.setFocus();
        monitor = std::make_unique<LocalKeyMonitor>(h.tracker(), VelmoraApplication::instance());
        return true;
    }
    int keysCounted()
    {
        const auto counts = h.tracker().eventCache().countsAt(0);
        return counts ? (*counts)[std::size_t(EventType::KeyDown)] : 0;
    }
};

}  // namespace

class LocalKeyMonitorTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyIsCountedOnceWhateverAScreenTakes()
    {
        const struct {
            const char* name;
            std::function<bool(int)> takes;
            int taken;
        } cases[] = {
            {"a screen that takes nothing", [](int) { return false; }, 0},
            {"a screen that takes Return, as a request guard does", [](int key) { return key == Qt::Key_Return; }, 10},
            {"a screen that takes every key, as a loader does", [](int) { return true; }, 12},
        };
        for (const auto& c : cases) {
            WatchedField watched;
            QVERIFY(watched.open());
            ScreenFilter screen(c.takes);

            QTest::keyClicks(&watched.field, QStringLiteral("ab"));
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(&watched.field, Qt::Key_Return);

            const int counted = watched.keysCounted();
            QVERIFY2(screen.taken == c.taken && counted == 12,
                     qPrintable(QStringLiteral("%1: %2 taken, %3 counted").arg(c.name).arg(screen.taken).arg(counted)));
        }
    }

    // A modifier pressed alone counts as nothing, as the global monitor counts the keys in other programs; the
    // key it modifies counts once. The same keys as there: Shift, Control, Alt, Super and Caps Lock each
    // alone, then Shift+A.
    void aModifierAloneIsNoKeyPressAsInOtherPrograms()
    {
        WatchedField watched;
        QVERIFY(watched.open());
        for (const Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Super_L, Qt::Key_CapsLock})
            QTest::keyClick(&watched.field, modifier);
        QCOMPARE(watched.keysCounted(), 0);
        QTest::keyClick(&watched.field, Qt::Key_A, Qt::ShiftModifier);  // Shift is pressed first, as a key of its own
        QCOMPARE(watched.keysCounted(), 1);
    }

    // A button's Alt+letter is taken by the shortcut before any key press is sent: it is counted all the same.
    void aKeyThatPressesAShortcutIsCounted()
    {
        TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
        h.start();
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* go = new QPushButton(QStringLiteral("Go"), &window);
        go->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));  // as "&Go" does where the desktop shows mnemonics
        go->move(0, 40);
        int pressed = 0;
        QObject::connect(go, &QPushButton::clicked, [&pressed] { ++pressed; });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        LocalKeyMonitor monitor(h.tracker(), VelmoraApplication::instance());

        QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_A);

        const auto counts = h.tracker().eventCache().countsAt(0);
        QTRY_COMPARE(pressed, 1);  // a shortcut clicks the button a moment later
        QCOMPARE(counts ? (*counts)[std::size_t(EventType::KeyDown)] : 0, 2);  // G and A; Alt alone is none
    }

    // A menu takes the keys by its grab while the keys stay on the button that opened it: what it takes is
    // counted, also the rest of the burst that opened it, which the press handling drops there.
    void keysInAMenuAreCountedAlsoTheRestOfABurst()
    {
        TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
        h.start();
        QWidget window;
        auto* settings = new QPushButton(QStringLiteral("Settings"), &window);
        auto* menu = new QMenu(&window);
        QAction* first = menu->addAction(QStringLiteral("Open at Login"));
        menu->addAction(QStringLiteral("About"));
        QSignalSpy triggered(first, &QAction::triggered);
        QObject::connect(settings, &QPushButton::clicked, menu,
                         [menu, settings] { menu->popup(settings->mapToGlobal(QPoint(0, settings->height()))); });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        settings->setFocus();
        LocalKeyMonitor monitor(h.tracker(), VelmoraApplication::instance());

        quint64 shownAt = 1000;
        testsupport::keyFromDisplay(window.windowHandle(), Qt::Key_Return, shownAt);
        QTRY_VERIFY(menu->isVisible());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Down, Qt::Key_Escape})
            testsupport::keyFromDisplay(window.windowHandle(), key, shownAt += (key == Qt::Key_Return ? 50 : 1000));
        QTRY_VERIFY(!menu->isVisible());

        QCOMPARE(triggered.count(), 0);
        const auto counts = h.tracker().eventCache().countsAt(0);
        QCOMPARE(counts ? (*counts)[std::size_t(EventType::KeyDown)] : 0, 5);
    }
};

int main(int argc, char** argv)
{
    VelmoraApplication app(argc, argv);
    // The program's own handling of presses, which drops the rest of a burst.
    widgets::installPressHandling();
    LocalKeyMonitorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "localkeymonitor_test.moc"
