#pragma once
// Looks at a window as its user sees it and names what is wrong: the window reaching past the screen's
// available area, a visible widget reaching past its window or past a parent that cuts it off (any but
// the viewport of a scroll area, which scrolls it: a screen that needs more room than it was given), a text too faint against what is painted
// behind it (measured on the window's picture: labels, button titles on the button's own colour, field
// texts and placeholders, and every text a view paints itself, such as a list row's name or the title of
// a button the row paints), a button that shows only a picture fainter than 3:1, a text cut off (or
// shortened by a list while its row has room), a control or any other stop of the Tab chain without a name
// for screen readers, a sentence over a list that screen readers do not hear with the list, a tooltip wider
// or taller than the screen. The galleries
// run it over every picture they render, and tests run it over real windows.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class QLabel;
class QWidget;

namespace velmora::ScreenCheck {

// The contrast of the text in `area` of `picture`: the most common colour there is what lies behind the
// text, the text is the colour that stands out most from it.
double textContrast(const QImage& picture, const QRect& area);

// What a user reads in the label or the tooltip: markup taken as markup, any other text as written.
QString readText(const QLabel* label);
QString readToolTip(const QString& toolTip);

// What is wrong with `window` (a top-level widget that is shown), one sentence each; empty when nothing is.
QStringList faults(QWidget* window);

}  // namespace velmora::ScreenCheck
