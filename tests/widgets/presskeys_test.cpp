// Return, Enter, Space and clicks as the program's application-wide handling takes them. Return and Enter
// press the focused push or tool button; no other Return clicks anything, even a push button whose own
// handling presses it on any Return it gets (a default button). A held key acts once, except where it types.
// The rest of a quick burst of presses or clicks does nothing where the first one moved the keys or what it
// opened; after a click the keys rest on a control.
#include "foundation/manualclock.h"
#include "support/buttonkeys.h"
#include "widgets/presshandling.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

// The time that tells a double press from two presses.
ManualClock pressClock;

// "push 1": each button that clicked, named by its spy, with how often.
QStringList clickCounts(const std::vector<std::unique_ptr<QSignalSpy>>& clicks)
{
    QStringList found;
    for (const auto& spy : clicks)
        if (spy->count() > 0)
            found << QStringLiteral("%1 %2").arg(spy->objectName()).arg(spy->count());
    return found;
}

// A window with a push button, a tool button, a check box, a button holding a control of its own, and a
// field, each named by its object name. The push buttons are default buttons, as a dialog's and the store's
// Sign in are: Qt's own handling presses them on any Return, repeated or with modifiers.
struct PressWindow {
    QWidget window;
    std::vector<std::unique_ptr<QSignalSpy>> clicks;

    PressWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        auto* push = new QPushButton(QStringLiteral("Push"));
        auto* tool = new QToolButton;
        tool->setText(QStringLiteral("Tool"));
        auto* check = new QCheckBox(QStringLiteral("Check"));
        auto* holder = new QPushButton(QStringLiteral("Holder"));
        push->setAutoDefault(true);
        holder->setAutoDefault(true);
        auto* inner = new QWidget(holder);
        inner->setFocusPolicy(Qt::StrongFocus);
        auto* field = new QLineEdit;
        const std::pair<QWidget*, const char*> named[] = {
            {push, "push"}, {tool, "tool"}, {check, "check"}, {holder, "holder"}, {inner, "inner"}, {field, "field"}};
        for (const auto& [widget, name] : named) {
            widget->setObjectName(QString::fromLatin1(name));
            if (widget != inner)
                layout->addWidget(widget);
        }
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
            clicks.back()->setObjectName(button->objectName());
        }
    }
    QWidget* widget(const QString& name) const { return window.findChild<QWidget*>(name); }
    QStringList clicked() const { return clickCounts(clicks); }
};

// A window whose Open button opens a screen and gives its keys to the screen's field or its Save button, as
// the team screens do; Return in the field saves too. A Step button stays where it is and counts; so does a
// Next button, which shows a further step beside it and keeps the keys, as the registration's Continue.
struct OpeningWindow {
    QWidget window;
    QPushButton* open = new QPushButton(QStringLiteral("Open"));
    QPushButton* step = new QPushButton(QStringLiteral("Step"));
    QPushButton* next = new QPushButton(QStringLiteral("Next"));
    QWidget* screen = new QWidget;
    QLineEdit* field = new QLineEdit;
    QPushButton* save = new QPushButton(QStringLiteral("Save"));
    QLabel* nextStep = new QLabel(QStringLiteral("Your picture"));
    int saved = 0;
    int steps = 0;

    explicit OpeningWindow(bool keysToField)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(open);
        layout->addWidget(step);
        layout->addWidget(next);
        layout->addWidget(nextStep);
        layout->addWidget(screen);
        nextStep->hide();
        QObject::connect(next, &QPushButton::clicked, next, [this] {
            ++steps;
            nextStep->show();
        });
        auto* inside = new QVBoxLayout(screen);
        inside->addWidget(field);
        inside->addWidget(save);
        screen->hide();
        QObject::connect(open, &QPushButton::clicked, open, [this, keysToField] {
            screen->show();
            if (keysToField)
                field->setFocus(Qt::OtherFocusReason);
            else
                save->setFocus(Qt::OtherFocusReason);
        });
        QObject::connect(step, &QPushButton::clicked, step, [this] { ++steps; });
        QObject::connect(save, &QPushButton::clicked, save, [this] { ++saved; });
        QObject::connect(field, &QLineEdit::returnPressed, field, [this] { ++saved; });
    }
};

// A window whose Open button opens a screen over the whole window, with its Save button where Open was and
// the keys on Save, as the store's popups open over a card; the screen's shade takes the keys on a click, to
// keep them from what lies under it. A Step button stays where it is; a Next button shows a further step
// beside it. Each button is named by its object name.
struct CoveringWindow {
    QWidget window;
    QPushButton* open = new QPushButton(QStringLiteral("Open"), &window);
    QPushButton* step = new QPushButton(QStringLiteral("Step"), &window);
    QPushButton* next = new QPushButton(QStringLiteral("Next"), &window);
    QLabel* nextStep = new QLabel(QStringLiteral("Your picture"), &window);
    QFrame* screen = new QFrame(&window);
    QPushButton* save = new QPushButton(QStringLiteral("Save"), screen);
    std::vector<std::unique_ptr<QSignalSpy>> clicks;

    CoveringWindow()
    {
        window.resize(300, 200);
        open->setGeometry(10, 10, 120, 40);
        step->setGeometry(10, 100, 120, 40);
        next->setGeometry(150, 10, 120, 40);
        nextStep->setGeometry(150, 60, 120, 30);
        nextStep->hide();
        QObject::connect(next, &QPushButton::clicked, nextStep, &QWidget::show);
        screen->setGeometry(0, 0, 300, 200);
        screen->setFocusPolicy(Qt::ClickFocus);
        screen->setAutoFillBackground(true);
        save->setGeometry(open->geometry());
        screen->hide();
        QObject::connect(open, &QPushButton::clicked, screen, [this] {
            screen->show();
            screen->raise();
            save->setFocus(Qt::OtherFocusReason);
        });
        for (QPushButton* button : {open, step, next, save}) {
            button->setObjectName(button->text().toLower());
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
            clicks.back()->setObjectName(button->objectName());
        }
    }
    QStringList clicked() const { return clickCounts(clicks); }
    QPoint spot(const QString& name) const
    {
        if (name == QLatin1String("shade"))
            return {250, 170};
        return window.findChild<QWidget*>(name)->geometry().center();
    }
};

// A click as the display sends it, with its times, so that Qt makes a double-click of a quick second one.
void clickFromDisplay(QWidget& window, QPoint at, int shownAt)
{
    QWindow* handle = window.windowHandle();
    const QPointF global = window.mapToGlobal(at);
    qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, shownAt);
    qt_handleMouseEvent(handle, at, global, {}, Qt::LeftButton, QEvent::MouseButtonRelease, {}, shownAt + 10);
}

// A window with a Settings button that opens its menu a moment after the press, as the Profile's does, and a
// dropdown; each menu item and dropdown choice is counted.
struct MenuWindow {
    QWidget window;
    QPushButton* settings = new QPushButton(QStringLiteral("Settings"));
    QMenu* menu = new QMenu(&window);
    QComboBox* dropdown = new QComboBox;
    QSignalSpy triggered{menu, &QMenu::triggered};
    QSignalSpy chosen{dropdown, &QComboBox::activated};

    MenuWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(settings);
        layout->addWidget(dropdown);
        menu->addAction(QStringLiteral("Open at Login"))->setCheckable(true);
        menu->addAction(QStringLiteral("About"));
        dropdown->addItems({QStringLiteral("Daily"), QStringLiteral("Weekly")});
        QObject::connect(settings, &QPushButton::clicked, menu, [this] {
            QTimer::singleShot(1, menu, [this] { menu->popup(settings->mapToGlobal(QPoint(0, settings->height()))); });
        });
    }
    QWidget* opened() const { return menu->isVisible() ? static_cast<QWidget*>(menu) : dropdown->view()->window(); }
};

}  // namespace

class PressKeysTest : public QObject {
    Q_OBJECT
private slots:
    // `how`: "click" (pressed and let go), "repeat" (one repeat of a held key, alone), "hold" (pressed, five
    // repeats, let go), "hold, repeat missed" (held, its repeat come to the window as a release and a press
    // at the same time, as the platform delivers one it took for a new press). `to`: where the key is sent,
    // when not to what has the focus.
    void onlyTheFocusedButtonsOwnPressClicksOnce_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("clicked");
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        const QStringList nothing;
        QTest::newRow("Return on a push button") << "push" << "" << int(Qt::Key_Return) << none << "click" << QStringList{"push 1"};
        QTest::newRow("Enter on a push button") << "push" << "" << int(Qt::Key_Enter) << keypad << "click" << QStringList{"push 1"};
        QTest::newRow("Return on a tool button") << "tool" << "" << int(Qt::Key_Return) << none << "click" << QStringList{"tool 1"};
        QTest::newRow("Space on a check box") << "check" << "" << int(Qt::Key_Space) << none << "click" << QStringList{"check 1"};
        QTest::newRow("held Return on a push button") << "push" << "" << int(Qt::Key_Return) << none << "hold" << QStringList{"push 1"};
        QTest::newRow("held Enter on a tool button") << "tool" << "" << int(Qt::Key_Enter) << keypad << "hold" << QStringList{"tool 1"};
        QTest::newRow("held Space on a push button") << "push" << "" << int(Qt::Key_Space) << none << "hold" << QStringList{"push 1"};
        QTest::newRow("held Return, its repeat missed") << "push" << "" << int(Qt::Key_Return) << none << "hold, repeat missed" << QStringList{"push 1"};
        // Rows that must not click.
        QTest::newRow("repeated Return") << "push" << "" << int(Qt::Key_Return) << none << "repeat" << nothing;
        QTest::newRow("repeated Enter") << "push" << "" << int(Qt::Key_Enter) << keypad << "repeat" << nothing;
        QTest::newRow("repeated Space") << "push" << "" << int(Qt::Key_Space) << none << "repeat" << nothing;
        QTest::newRow("repeated Return on a tool button") << "tool" << "" << int(Qt::Key_Return) << none << "repeat" << nothing;
        QTest::newRow("Ctrl+Return") << "push" << "" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "click" << nothing;
        QTest::newRow("Alt+Return") << "push" << "" << int(Qt::Key_Return) << int(Qt::AltModifier) << "click" << nothing;
        QTest::newRow("Shift+Return") << "push" << "" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "click" << nothing;
        QTest::newRow("Ctrl+Enter on a tool button") << "tool" << "" << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << "click" << nothing;
        QTest::newRow("Return on a check box") << "check" << "" << int(Qt::Key_Return) << none << "click" << nothing;
        QTest::newRow("Return on a button without the focus") << "field" << "push" << int(Qt::Key_Return) << none << "click" << nothing;
        QTest::newRow("Return passed up from a child") << "inner" << "" << int(Qt::Key_Return) << none << "click" << nothing;
    }
    void onlyTheFocusedButtonsOwnPressClicksOnce()
    {
        QFETCH(QString, focus);
        QFETCH(QString, to);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, how);
        QFETCH(QStringList, clicked);
        PressWindow shown;
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);  // nothing of an earlier case is recent
        shown.widget(focus)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), shown.widget(focus));
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QWidget* receiver = to.isEmpty() ? shown.widget(focus) : shown.widget(to);
        if (how == QLatin1String("click")) {
            QTest::keyClick(receiver, Qt::Key(key), mods);
        } else if (how == QLatin1String("repeat")) {
            QKeyEvent repeat(QEvent::KeyPress, key, mods, QString(), true);
            QApplication::sendEvent(receiver, &repeat);
        } else if (how == QLatin1String("hold")) {
            testsupport::holdKey(Qt::Key(key), 5, mods);
        } else {
            // As the window gets them from the display: spontaneous, with the display's times.
            const auto fromDisplay = [&](QEvent::Type type, quint64 at) {
                QKeyEvent event(type, key, mods, QStringLiteral("\r"));
                event.setTimestamp(at);
                QSpontaneKeyEvent::setSpontaneous(&event);
                qApp->notify(shown.window.windowHandle(), &event);
            };
            fromDisplay(QEvent::KeyPress, 1000);
            fromDisplay(QEvent::KeyRelease, 1500);
            fromDisplay(QEvent::KeyPress, 1500);
            fromDisplay(QEvent::KeyRelease, 1600);
        }
        QCOMPARE(shown.clicked(), clicked);
    }

    // In a dialog, a Return that is not the focused button's own press presses no default button either;
    // a Return where no button takes it still does, as in any dialog.
    void aReturnNotTheButtonsOwnPressesNoDefaultButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("defaultClicks");
        QTest::newRow("Return on a button without the focus") << "field" << "other" << int(Qt::NoModifier) << 0;
        QTest::newRow("Return passed up from a child") << "inner" << "" << int(Qt::NoModifier) << 0;
        QTest::newRow("Ctrl+Enter on a button") << "other" << "" << int(Qt::ControlModifier | Qt::KeypadModifier) << 0;
        QTest::newRow("Return in a field") << "field" << "" << int(Qt::NoModifier) << 1;
    }
    void aReturnNotTheButtonsOwnPressesNoDefaultButton()
    {
        QFETCH(QString, focus);
        QFETCH(QString, to);
        QFETCH(int, modifiers);
        QFETCH(int, defaultClicks);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit;
        auto* other = new QPushButton(QStringLiteral("Other"));
        auto* inner = new QWidget(other);
        inner->setFocusPolicy(Qt::StrongFocus);
        auto* byDefault = new QPushButton(QStringLiteral("Default"));
        byDefault->setDefault(true);
        field->setObjectName(QStringLiteral("field"));
        other->setObjectName(QStringLiteral("other"));
        inner->setObjectName(QStringLiteral("inner"));
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(byDefault);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QSignalSpy defaultClicked(byDefault, &QAbstractButton::clicked);
        QSignalSpy otherClicked(other, &QAbstractButton::clicked);
        auto* focused = dialog.findChild<QWidget*>(focus);
        focused->setFocus(Qt::TabFocusReason);
        QWidget* receiver = to.isEmpty() ? focused : dialog.findChild<QWidget*>(to);
        const bool keypad = modifiers & Qt::KeypadModifier;
        QTest::keyClick(receiver, keypad ? Qt::Key_Enter : Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(defaultClicked.count(), defaultClicks);
        QCOMPARE(otherClicked.count(), 0);
    }

    // A quick second Return, Enter or Space does nothing where the first one moved the keys (the field or
    // button of the screen it opened); pressed where the first press left them, later, or after the user
    // moved the keys, it acts.
    void theRestOfADoublePressActsOnlyWhereTheFirstDid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keysToField");
        QTest::addColumn<QString>("between");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("saved");
        const int returnKey = Qt::Key_Return;
        QTest::newRow("Return twice, the field took the keys") << returnKey << true << "" << 2 << 0;
        QTest::newRow("Enter twice, Save took the keys") << int(Qt::Key_Enter) << false << "" << 2 << 0;
        QTest::newRow("Space twice, Save took the keys") << int(Qt::Key_Space) << false << "" << 2 << 0;
        QTest::newRow("Return three times") << returnKey << false << "" << 3 << 0;
        QTest::newRow("Return four times, the field took the keys") << returnKey << true << "" << 4 << 0;
        QTest::newRow("Space three times") << int(Qt::Key_Space) << false << "" << 3 << 0;
        QTest::newRow("held Return") << returnKey << false << "hold" << 1 << 0;
        QTest::newRow("Return, a moment later Return") << returnKey << true << "later" << 2 << 1;
        QTest::newRow("Space, a moment later Space") << int(Qt::Key_Space) << false << "later" << 2 << 1;
        QTest::newRow("Return, Tab back and forth, Return") << returnKey << false << "tab" << 2 << 1;
        QTest::newRow("Return, a click on Save") << returnKey << false << "click" << 2 << 1;
        QTest::newRow("Return, typing, Return") << returnKey << true << "type" << 2 << 1;
        // A double-click setting for a slow hand holds no deliberate press back for long.
        QTest::newRow("Return, Return after 600 ms, a long double-click setting") << returnKey << false << "slow hand" << 2 << 1;
    }
    void theRestOfADoublePressActsOnlyWhereTheFirstDid()
    {
        QFETCH(int, key);
        QFETCH(bool, keysToField);
        QFETCH(QString, between);
        QFETCH(int, presses);
        QFETCH(int, saved);
        OpeningWindow shown(keysToField);
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);  // nothing of an earlier case is recent
        shown.open->setFocus(Qt::TabFocusReason);
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        if (between == QLatin1String("hold")) {
            testsupport::holdKey(Qt::Key(key), 5, modifiers);
            QVERIFY(shown.screen->isVisible());
            QCOMPARE(shown.saved, saved);
            return;
        }
        QTest::keyClick(shown.open, Qt::Key(key), modifiers);
        QVERIFY(shown.screen->isVisible());
        QWidget* keys = QApplication::focusWidget();
        QCOMPARE(keys, keysToField ? static_cast<QWidget*>(shown.field) : shown.save);
        QCoreApplication::processEvents();  // the event loop comes round between two presses, however quick
        pressClock.advance(0.05);
        const int doubleClick = QApplication::doubleClickInterval();
        if (between == QLatin1String("slow hand")) {
            QApplication::setDoubleClickInterval(2000);
            pressClock.advance(0.55);
        } else if (between == QLatin1String("later")) {
            pressClock.advance(QApplication::doubleClickInterval() / 1000.0);
        } else if (between == QLatin1String("tab")) {
            QTest::keyClick(keys, Qt::Key_Backtab, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else if (between == QLatin1String("click")) {
            QTest::mousePress(shown.save, Qt::LeftButton);
            QTest::mouseRelease(shown.save, Qt::LeftButton);
            shown.saved = 0;
        } else if (between == QLatin1String("type")) {
            QTest::keyClicks(keys, QStringLiteral("a"));
        }
        QCOMPARE(QApplication::focusWidget(), keys);
        for (int press = 1; press < presses; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
            QCoreApplication::processEvents();
            pressClock.advance(0.05);
        }
        QApplication::setDoubleClickInterval(doubleClick);
        QCOMPARE(shown.saved, saved);
    }

    // The rest of a burst is dropped also where the keys went with what its first press opened: a menu or a
    // dropdown's list, which take the keys by their grab while the keys stay on the button. Neither the menu's
    // first item nor a choice is made; pressed later, the keys act there. `gaps`: the milliseconds between the
    // presses.
    void theRestOfABurstActsNowhereInAMenuOrDropdownItOpened_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<int>("acted");
        const int returnKey = Qt::Key_Return;
        QTest::newRow("Return three times on Settings") << "settings" << returnKey << QList<int>{50, 50} << 0;
        QTest::newRow("Return four times on Settings") << "settings" << returnKey << QList<int>{50, 50, 50} << 0;
        QTest::newRow("Space, then Return twice on a dropdown") << "dropdown" << int(Qt::Key_Space) << QList<int>{50, 50} << 0;
        QTest::newRow("Return on Settings, twice more a moment later") << "settings" << returnKey << QList<int>{700, 50} << 1;
        QTest::newRow("Space on a dropdown, Return a moment later") << "dropdown" << int(Qt::Key_Space) << QList<int>{700} << 1;
    }
    void theRestOfABurstActsNowhereInAMenuOrDropdownItOpened()
    {
        QFETCH(QString, on);
        QFETCH(int, key);
        QFETCH(QList<int>, gaps);
        QFETCH(int, acted);
        MenuWindow shown;
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);
        QWidget* first = on == QLatin1String("settings") ? static_cast<QWidget*>(shown.settings) : shown.dropdown;
        first->setFocus(Qt::TabFocusReason);
        static quint64 shownAt = 1000000;
        shownAt += 10000;
        testsupport::keyFromDisplay(shown.window.windowHandle(), Qt::Key(key), shownAt);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget* opened = QApplication::activePopupWidget();
        QCOMPARE(opened, shown.opened());
        // A dropdown's list takes the rest as Return: Space there is a key of the list.
        const Qt::Key rest = first == shown.dropdown ? Qt::Key_Return : Qt::Key(key);
        for (const int gap : gaps) {
            shownAt += quint64(gap);
            testsupport::keyFromDisplay(shown.window.windowHandle(), rest, shownAt);
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(shown.triggered.count() + shown.chosen.count()), acted);
        QCOMPARE(opened->isVisible(), acted == 0);
        if (opened->isVisible())
            testsupport::keyFromDisplay(shown.window.windowHandle(), Qt::Key_Escape, shownAt += 1000);
        QTRY_VERIFY(!opened->isVisible());
    }

    // A menu item chosen acts once and closes the menu, however it was chosen: clicked, with Return, or
    // pressed by a screen reader through the accessibility interface.
    void aChosenMenuItemActsOnceAndClosesTheMenu_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click") << "click";
        QTest::newRow("Return") << "Return";
        QTest::newRow("a screen reader's press") << "screen reader";
    }
    void aChosenMenuItemActsOnceAndClosesTheMenu()
    {
        QFETCH(QString, how);
        MenuWindow shown;
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        shown.menu->popup(shown.window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(shown.menu));
        QAction* about = shown.menu->actions().at(1);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(shown.menu, Qt::LeftButton, {}, shown.menu->actionGeometry(about).center());
        } else if (how == QLatin1String("Return")) {
            shown.menu->setActiveAction(about);
            QTest::keyClick(shown.menu, Qt::Key_Return);
        } else {
            QAccessibleInterface* item = QAccessible::queryAccessibleInterface(shown.menu)->child(1);
            QVERIFY(item && item->actionInterface());
            QCOMPARE(item->text(QAccessible::Name), about->text());
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QTRY_COMPARE(shown.triggered.count(), 1);
        QCOMPARE(shown.triggered.at(0).at(0).value<QAction*>(), about);
        QVERIFY(!shown.menu->isVisible());
        QVERIFY(!QApplication::activePopupWidget());
    }

    // A quick second or third click at the spot of the first does nothing on what the first click opened there
    // (a screen over the window); on a button that stays, each click acts. Clicked later, or at another spot,
    // what it opened takes the click. After a click the keys rest on a control, never on what holds it.
    // `clicks`: where each click lands, with the milliseconds since the one before ("open 50").
    void theRestOfABurstOfClicksActsOnlyWhereTheFirstDid_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QString>("keys");
        QTest::newRow("double-click on a button that opens") << QStringList{"open", "open 50"} << QStringList{"open 1"} << "save";
        QTest::newRow("triple-click on it") << QStringList{"open", "open 50", "open 50"} << QStringList{"open 1"} << "save";
        QTest::newRow("double-click on a button that stays") << QStringList{"step", "step 50"} << QStringList{"step 2"} << "step";
        QTest::newRow("double-click on a button that shows a step") << QStringList{"next", "next 50"} << QStringList{"next 1"} << "next";
        QTest::newRow("a click, a moment later a click where it opened") << QStringList{"open", "open 700"} << QStringList{"open 1", "save 1"} << "save";
        QTest::newRow("a click, a click on the shade it opened") << QStringList{"open", "shade 700"} << QStringList{"open 1"} << "save";
        QTest::newRow("a double-click, a click on the shade") << QStringList{"open", "open 50", "shade 700"} << QStringList{"open 1"} << "save";
        QTest::newRow("a click, a double-click on the shade it opened") << QStringList{"open", "shade 700", "shade 50"} << QStringList{"open 1"} << "save";
    }
    void theRestOfABurstOfClicksActsOnlyWhereTheFirstDid()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, clicked);
        QFETCH(QString, keys);
        CoveringWindow shown;
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        static int shownAt = 1000000;
        for (const QString& click : clicks) {
            const QStringList spotAndGap = click.split(QLatin1Char(' '));
            shownAt += spotAndGap.size() > 1 ? spotAndGap[1].toInt() : 10000;
            clickFromDisplay(shown.window, shown.spot(spotAndGap[0]), shownAt);
            QCoreApplication::processEvents();
        }
        QCOMPARE(shown.clicked(), clicked);
        QCOMPARE(QApplication::focusWidget(), shown.window.findChild<QWidget*>(keys));
    }

    // Pressed again where the keys stayed, a quick second press acts as the first did, unless the first
    // opened something: a step shown beside the button is not gone through by the rest of the burst.
    void aDoublePressWhereTheKeysStayActsTwiceUnlessItOpened_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("steps");
        QTest::newRow("a button that only counts") << "Step" << 2;
        QTest::newRow("a button that shows a step") << "Next" << 1;
    }
    void aDoublePressWhereTheKeysStayActsTwiceUnlessItOpened()
    {
        QFETCH(QString, button);
        QFETCH(int, steps);
        OpeningWindow shown(true);
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);
        QPushButton* pressed = button == QLatin1String("Step") ? shown.step : shown.next;
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Return);
        QCoreApplication::processEvents();
        pressClock.advance(0.05);
        QTest::keyClick(pressed, Qt::Key_Return);
        QCOMPARE(shown.steps, steps);
    }

    // A button's Alt+letter held down presses it once: a repeat starts no second press, and types nothing
    // where the keys are, whether the button stays or went with the step it left (the keys then in the field
    // of the next step).
    void aHeldShortcutPressesOnce_data()
    {
        QTest::addColumn<bool>("buttonLeaves");
        QTest::newRow("a button that stays") << false;
        QTest::newRow("a button that leaves with its step") << true;
    }
    void aHeldShortcutPressesOnce()
    {
        QFETCH(bool, buttonLeaves);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("&Mnemonic"));
        auto* next = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(next);
        if (buttonLeaves)
            QObject::connect(button, &QPushButton::clicked, next, [button, next] {
                button->hide();
                next->setFocus(Qt::OtherFocusReason);
            });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::simulateEvent(field, true, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), false);
        QTRY_COMPARE(clicked.count(), 1);
        QVERIFY(!button->isDown());
        QWidget* keys = buttonLeaves ? next : field;
        QCOMPARE(QApplication::focusWidget(), keys);
        for (int i = 0; i < 3; ++i) {
            QTest::simulateEvent(keys, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
            QTest::simulateEvent(keys, true, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
            QVERIFY2(!button->isDown(), "a repeat pressed the button again");
        }
        QTest::simulateEvent(keys, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), false);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(field->text(), QString());
        QCOMPARE(next->text(), QString());
        // Let go, the letter types again.
        QTest::keyClick(keys, Qt::Key_M);
        QCOMPARE(qobject_cast<QLineEdit*>(keys)->text(), QStringLiteral("m"));
    }

    // Where a held key types, its repeats type: Space in a field, Return in a text of several lines. A
    // field's Return acts once.
    void aHeldKeyTypesWhereItTypes()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* text = new QPlainTextEdit;
        layout->addWidget(field);
        layout->addWidget(text);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy returned(field, &QLineEdit::returnPressed);

        field->setFocus();
        testsupport::holdKey(Qt::Key_Space, 5);
        QCOMPARE(field->text(), QStringLiteral("      "));
        testsupport::holdKey(Qt::Key_Return, 5);
        QCOMPARE(returned.count(), 1);

        text->setFocus();
        testsupport::holdKey(Qt::Key_Return, 5);
        testsupport::holdKey(Qt::Key_Space, 2);
        QCOMPARE(text->toPlainText(), QStringLiteral("\n\n\n\n\n\n   "));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    widgets::installPressHandling(pressClock);
    PressKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "presskeys_test.moc"
