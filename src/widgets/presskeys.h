#pragma once
// The keys that press what holds the keyboard focus: Return and the keypad's Enter, and Space for what is
// pressed as a button is. A key presses when it goes down without Ctrl, Alt, Shift or Meta; while it is
// held, the repeats the keyboard sends press nothing and go no further, so a held key acts once.
class QKeyEvent;
class QWidget;

namespace velmora::widgets {

// Return or the keypad's Enter.
bool isReturnKey(const QKeyEvent& key);
// Return or Enter going down, with no modifier but the keypad's: what presses a default button.
bool isReturnPress(const QKeyEvent& key);
// Return, Enter or Space going down, with no modifier but the keypad's: what presses a focused button or card.
bool isButtonPress(const QKeyEvent& key);
// A repeat sent while Return, Enter, Space or Escape is held (the keys that press, answer or close), whatever
// its modifiers.
bool isHeldPressKey(const QKeyEvent& key);
// Shift, Ctrl, Alt, AltGr, Meta, Super and the lock keys: keys that change others rather than act.
bool isModifierKey(int key);

// A text the user may type into; `severalLines` tells whether it takes Return as a new line.
bool isEditableText(const QWidget& widget, bool* severalLines = nullptr);
// Whether `key` types in `widget` rather than presses: Space in a text field, Return and Enter in a text of
// several lines.
bool typesIn(const QWidget& widget, const QKeyEvent& key);

// Whether `widget` is the first to get a key now, as Qt passes the keys on: what grabs the keyboard, else the
// open popup (a menu, a dropdown's list) or what holds the keys in it, else what holds the keys, or the window
// when nothing does.
bool getsKeysFirst(const QWidget& widget);

// Two presses of a key or a mouse button closer than this, in milliseconds, are one press made twice: the
// desktop's double-click interval, but never so long that it swallows a deliberate next press.
int samePressInterval();

}  // namespace velmora::widgets
