#pragma once
// Keys on a focused button, as a user presses them: Return and the keypad's Enter act as Space does.
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace velmora::testsupport {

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

}  // namespace velmora::testsupport
