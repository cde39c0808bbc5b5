#pragma once
// Small looks and behaviours shared by the text fields and buttons of the screens.
#include <QColor>

#include <initializer_list>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QString;
class QWidget;

namespace velmora::widgets {

// The shade of `color` a placeholder shows in on a field of colour `base`: one that reads there, with some
// room to spare, as the smoothed edges of its small letters rarely show the full colour.
QColor placeholderShade(const QColor& color, const QColor& base);
// Shows the field's placeholder in `color` (in its readable shade), one point smaller than the field's font.
// A field without a placeholder text is left as it is.
void setPlaceholderColor(QLineEdit* field, const QColor& color);
// The placeholders that the fields inside `widget` paint themselves (they take its palette) in the readable
// shade of grey on the fields' colour.
void useReadablePlaceholders(QWidget* widget);
// Puts the caret after the last character (also after characters made of several code units).
void moveCaretToEnd(QLineEdit* field);
// The button's title in `color`, underlined or not.
void setTitleColor(QAbstractButton* button, const QColor& color, bool underlined);
// The labels show every text as it stands: a name or message from the server or the user is never read
// as markup.
void usePlainText(std::initializer_list<QLabel*> labels);
// A tooltip that shows `text` as it stands, even when it looks like markup, its lines wrapped inside the
// screen and, past a dozen lines, cut with an ellipsis; an empty text removes it. Every tooltip that can be long goes through it or plainToolTip().
void setPlainToolTip(QWidget* widget, const QString& text);
// Gives `widget` the keyboard focus only while it is on screen. An answer that arrives after the user has
// moved to another screen must not pull the keys into the hidden one (Qt lets a hidden widget take them).
void focusIfShown(QWidget* widget, Qt::FocusReason reason = Qt::OtherFocusReason);
// A scroll area that holds controls takes no focus itself (it would be a stop with nothing to operate, no
// name and no mark): Tab goes straight to the controls, and the area scrolls to the one that has the keys,
// however they came.
void passFocusToContents(QScrollArea* area);
// The tooltip text that shows `text` as it stands, wrapped and cut inside the screen, for an item's tooltip
// (Qt::ToolTipRole) or QToolTip::showText().
QString plainToolTip(const QString& text);

}  // namespace velmora::widgets
