// Return, Enter and Space as the program's application-wide handling takes them. Return and Enter press
// the focused push or tool button; no other Return clicks anything, even a push button whose own handling
// presses it on any Return it gets (a default button). A held key acts once, except where it types.
#include "support/buttonkeys.h"
#include "widgets/returnpressesbuttons.h"

#include <QApplication>
#include <QCheckBox>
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

    // A button's Alt+letter held down presses it once: a repeat starts no second press.
    void aHeldShortcutPressesOnce()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        auto* button = new QPushButton(QStringLiteral("&Mnemonic"));
        layout->addWidget(field);
        layout->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::simulateEvent(field, true, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), false);
        QTRY_COMPARE(clicked.count(), 1);
        QVERIFY(!button->isDown());
        QTest::simulateEvent(field, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
        QTest::simulateEvent(field, true, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), true);
        QVERIFY(!button->isDown());
        QTest::simulateEvent(field, false, Qt::Key_M, Qt::AltModifier, QStringLiteral("m"), false);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(field->text(), QString());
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
    widgets::installReturnPressesButtons();
    PressKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "presskeys_test.moc"
