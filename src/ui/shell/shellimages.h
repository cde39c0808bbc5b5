#pragma once
// The shell's own images (status icons, mascots), looked up by name; a missing one gives a plain
// placeholder rather than nothing.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace velmora::ShellImages {

bool exists(const QString& name);
QIcon icon(const QString& name);
QPixmap pixmap(const QString& name, QSize size);

}  // namespace velmora::ShellImages
