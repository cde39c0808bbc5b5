#pragma once
// Colours that stay readable: the contrast of two colours as the web's accessibility guidelines measure it,
// and the shade of a colour that a text in that colour needs to be read on a given background.
#include <QColor>

namespace velmora::widgets {

// A text needs this contrast to its background (4.5:1), a large text (18 pt, or 14 pt bold) 3:1.
inline constexpr double readableContrast = 4.5;
inline constexpr double readableLargeContrast = 3.0;

// From 1 (the same colour) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// `colour` itself when it stands out from `background` by `contrast`; otherwise the nearest shade of it
// (the same hue, moved away from the background: darker on a lighter one, lighter on a darker one) that
// does, or black or white when none does.
QColor readableShade(const QColor& colour, const QColor& background, double contrast = readableContrast);

}  // namespace velmora::widgets
