#pragma once
// Keys on a focused button, as a user presses them: Return and the keypad's Enter act as Space does; a held
// key as the keyboard repeats it.
#include "foundation/clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWindow>

namespace velmora::testsupport {

// The clock for the application-wide key handling in tests that press keys in quick succession but do not
// look at double presses: each look at it comes a second after the one before, so every press is a
// deliberate one.
class DeliberatePresses final : public Clock {
public:
    TimeInterval now() const override { return systemClock().now(); }
    TimeInterval monotonicNow() const override { return m_seconds += 1.0; }
    TimerPtr schedule(TimeInterval interval, bool repeats, std::function<void()> fire) override
    {
        return systemClock().schedule(interval, repeats, std::move(fire));
    }

private:
    mutable double m_seconds = 0;
};

inline Clock& deliberatePresses()
{
    static DeliberatePresses clock;
    return clock;
}

// The keys that press a focused button besides Space, each with the modifier it arrives with.
struct PressKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
inline constexpr PressKey returnAndEnter[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                                              {"Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// How often `key` clicked `button`, given the focus the way the program gives it; -1 when it took no focus.
// Its window must be shown and active.
inline int clicksOnKey(QAbstractButton* button, const PressKey& key)
{
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    button->setFocus(Qt::OtherFocusReason);
    if (!button->hasFocus())
        return -1;
    QTest::keyClick(button, key.key, key.modifiers);
    return int(clicked.count());
}

// What `key` types: a space, a carriage return, an escape; nothing for the others.
inline QString keyText(Qt::Key key)
{
    return key == Qt::Key_Space                              ? QStringLiteral(" ")
           : key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
           : key == Qt::Key_Escape                         ? QStringLiteral("\x1b")
                                                           : QString();
}

// `key` pressed and let go as the display sends it to `window`, or to the open popup, which grabs the
// keyboard, with the display's time `shownAt` of the press: offered as a shortcut to what takes the keys
// there first, then passed on by the window to what takes them, as Qt does.
inline void keyFromDisplay(QWindow* window, Qt::Key key, quint64 shownAt)
{
    const auto send = [&](QObject* to, QEvent::Type type, quint64 at) {
        QKeyEvent event(type, key, Qt::NoModifier, keyText(key));
        event.setTimestamp(at);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(to, &event);
    };
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* to = popup ? popup->windowHandle() : window;
    send(to->focusObject() ? to->focusObject() : to, QEvent::ShortcutOverride, shownAt);
    popup = QApplication::activePopupWidget();
    to = popup ? popup->windowHandle() : window;
    send(to, QEvent::KeyPress, shownAt);
    send(to, QEvent::KeyRelease, shownAt + 10);
}

// Holds `key` down as a keyboard sends it: the press, `repeats` repeats (each a repeated release and press),
// then the release. Each goes to what has the keyboard focus by then, or to the active window.
inline void holdKey(Qt::Key key, int repeats = 5, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QString text = keyText(key);
    const auto send = [&](QEvent::Type type, bool repeat) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!to)
            return;
        QKeyEvent event(type, key, modifiers, text, repeat);
        QApplication::sendEvent(to, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

}  // namespace velmora::testsupport
