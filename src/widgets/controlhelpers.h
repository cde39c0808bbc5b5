#pragma once
// Small looks and behaviours shared by the text fields and buttons of the screens.
#include <QColor>

class QAbstractButton;
class QLineEdit;

namespace velmora::widgets {

// Shows the field's placeholder in `color`, one point smaller than the field's font. A field without a
// placeholder text is left as it is.
void setPlaceholderColor(QLineEdit* field, const QColor& color);
// Puts the caret after the last character (also after characters made of several code units).
void moveCaretToEnd(QLineEdit* field);
// The button's title in `color`, underlined or not.
void setTitleColor(QAbstractButton* button, const QColor& color, bool underlined);

}  // namespace velmora::widgets
