#pragma once
// The program's own artwork, looked up by the names the views use ("star-icon", "white-circle", ...).
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace velmora::widgets {

// The named image drawn at `size` (its own size when empty); a null image for an unknown name.
QImage namedImage(const QString& name, QSize size = {});
QIcon namedIcon(const QString& name);
bool hasNamedImage(const QString& name);

}  // namespace velmora::widgets
