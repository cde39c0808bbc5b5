/*
 * Picks the statistics font by looking through the installed families at each call, so callers
 * need no fallback themselves.
 */
#include "ui/stats/statsfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace velmora {

QFont statsFont(int pixelSize)
{
    QFont font = QFontDatabase::families().contains(QStringLiteral("Source Sans Pro"))
                     ? QFont(QStringLiteral("Source Sans Pro"))
                     : QFont();
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace velmora
