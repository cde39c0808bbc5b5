// Return, Enter and Space as the program's application-wide handling takes them. Return and Enter press
// the focused push or tool button; no other Return clicks anything, even a push button whose own handling
// presses it on any Return it gets (a default button). A held key acts once, except where it types. The
// rest of a quick double press does nothing where the first press moved the keys.
#include "foundation/manualclock.h"
#include "support/buttonkeys.h"
#include "widgets/returnpressesbuttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

// The time that tells a double press from two presses.
ManualClock pressClock;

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
    // "push 1": each button that clicked, with how often.
    QStringList clicked() const
    {
        QStringList found;
        for (const auto& spy : clicks)
            if (spy->count() > 0)
                found << QStringLiteral("%1 %2").arg(spy->objectName()).arg(spy->count());
        return found;
    }
};

// A window whose Open button opens a screen and gives its keys to the screen's field or its Save button, as
// the team screens do; Return in the field saves too. A Step button stays where it is and counts.
struct OpeningWindow {
    QWidget window;
    QPushButton* open = new QPushButton(QStringLiteral("Open"));
    QPushButton* step = new QPushButton(QStringLiteral("Step"));
    QWidget* screen = new QWidget;
    QLineEdit* field = new QLineEdit;
    QPushButton* save = new QPushButton(QStringLiteral("Save"));
    int saved = 0;
    int steps = 0;

    explicit OpeningWindow(bool keysToField)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(open);
        layout->addWidget(step);
        layout->addWidget(screen);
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
        QTest::addColumn<int>("saved");
        QTest::newRow("Return twice, the field took the keys") << int(Qt::Key_Return) << true << "" << 0;
        QTest::newRow("Enter twice, Save took the keys") << int(Qt::Key_Enter) << false << "" << 0;
        QTest::newRow("Space twice, Save took the keys") << int(Qt::Key_Space) << false << "" << 0;
        QTest::newRow("Return, a moment later Return") << int(Qt::Key_Return) << true << "later" << 1;
        QTest::newRow("Space, a moment later Space") << int(Qt::Key_Space) << false << "later" << 1;
        QTest::newRow("Return, Tab back and forth, Return") << int(Qt::Key_Return) << false << "tab" << 1;
        QTest::newRow("Return, a click on Save") << int(Qt::Key_Return) << false << "click" << 1;
        QTest::newRow("Return, typing, Return") << int(Qt::Key_Return) << true << "type" << 1;
    }
    void theRestOfADoublePressActsOnlyWhereTheFirstDid()
    {
        QFETCH(int, key);
        QFETCH(bool, keysToField);
        QFETCH(QString, between);
        QFETCH(int, saved);
        OpeningWindow shown(keysToField);
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);  // nothing of an earlier case is recent
        shown.open->setFocus(Qt::TabFocusReason);
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(shown.open, Qt::Key(key), modifiers);
        QVERIFY(shown.screen->isVisible());
        QWidget* keys = QApplication::focusWidget();
        QCOMPARE(keys, keysToField ? static_cast<QWidget*>(shown.field) : shown.save);
        QCoreApplication::processEvents();  // the event loop comes round between two presses, however quick
        pressClock.advance(0.05);
        if (between == QLatin1String("later")) {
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
        QTest::keyClick(keys, Qt::Key(key), modifiers);
        QCOMPARE(shown.saved, saved);
    }

    // Pressed again where the keys stayed, a quick second press acts as the first did.
    void aDoublePressWhereTheKeysStayActsTwice()
    {
        OpeningWindow shown(true);
        shown.window.show();
        QApplication::setActiveWindow(&shown.window);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        pressClock.advance(10);
        shown.step->setFocus(Qt::TabFocusReason);
        QTest::keyClick(shown.step, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::keyClick(shown.step, Qt::Key_Return);
        QCOMPARE(shown.steps, 2);
    }

    // A button's Alt+letter held down presses it once: a repeat starts no second press, and types nothing in
    // the field the press gave the keys to (the button went with the step it left).
    void aHeldShortcutPressesOnce()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("&Mnemonic"));
        auto* next = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(next);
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
        QCOMPARE(QApplication::focusWidget(), next);
        for (int i = 0; i < 3; ++i) {
            QTest::simulateEvent(next, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
            QTest::simulateEvent(next, true, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
        }
        QVERIFY(!button->isDown());
        QTest::simulateEvent(next, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), false);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(field->text(), QString());
        QCOMPARE(next->text(), QString());
        // Let go, the letter types again.
        QTest::keyClick(next, Qt::Key_M);
        QCOMPARE(next->text(), QStringLiteral("m"));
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
    widgets::installReturnPressesButtons(pressClock);
    PressKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "presskeys_test.moc"
