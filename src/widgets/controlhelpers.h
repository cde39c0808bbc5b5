#pragma once
// Small looks and behaviours shared by the text fields and buttons of the screens.
#include <QColor>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

namespace velmora::widgets {

// Shows the field's placeholder in `color`, one point smaller than the field's font. A field without a
// placeholder text is left as it is.
void setPlaceholderColor(QLineEdit* field, const QColor& color);
// Puts the caret after the last character (also after characters made of several code units).
void moveCaretToEnd(QLineEdit* field);
// The button's title in `color`, underlined or not.
void setTitleColor(QAbstractButton* button, const QColor& color, bool underlined);
// The labels show every text as it stands: a name or message from the server or the user is never read
// as markup.
void usePlainText(std::initializer_list<QLabel*> labels);
// A tooltip that shows `text` as it stands, even when it looks like markup; an empty text removes it.
void setPlainToolTip(QWidget* widget, const QString& text);
// The tooltip text that shows `text` as it stands, for an item's tooltip (Qt::ToolTipRole).
QString plainToolTip(const QString& text);

}  // namespace velmora::widgets
