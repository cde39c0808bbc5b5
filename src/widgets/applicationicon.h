#pragma once
// How an application looks wherever the program shows one (workflow tiles, the live statistics, the
// application picker): its own icon, or, without one, the first letter of its name on a disc whose colour
// comes from its id, so that two applications without icons are told apart at a glance.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace velmora::widgets {

// The icon named by a theme name or an absolute file; a null icon when it does not resolve.
QIcon resolvedApplicationIcon(const QString& icon);
// The colour of the fallback disc: the same id always gives the same colour.
QColor applicationColor(const QString& id);
// The application's picture in a square of `side` pixels.
QImage applicationImage(const QString& icon, const QString& name, const QString& id, int side);
QIcon applicationIcon(const QString& icon, const QString& name, const QString& id);

}  // namespace velmora::widgets
