#pragma once
// An icon whose pixmaps are drawn when a view first asks for a size, not all at once when it is made: an
// icon that is never painted costs nothing, one painted at one size keeps one pixmap.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <functional>

namespace velmora::widgets {

// `draw` gives the picture at a size; `sizes` are the sizes the icon offers to those that ask (a tray host
// picks from them), any other size is drawn too when asked for.
QIcon renderedIcon(std::function<QPixmap(QSize)> draw, QList<QSize> sizes);

}  // namespace velmora::widgets
