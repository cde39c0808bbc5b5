/*
 * Reads the server address from the standard settings at each call, and takes the named colours
 * from one fixed table that the three level colour functions share.
 */
#include "foundation/constants.h"

#include "foundation/userdefaults.h"

#include <QHash>

namespace velmora {

QString serverBaseURL() { return UserDefaults::standard().string(QStringLiteral("SERVER_BASE_URL")); }

// The table is built at the first call and kept for the rest of the run; names match exactly,
// letter case included.
QColor namedColor(const QString& name)
{
    // The program's palette: level colours of bars and warning texts, and the window's bottom bar.
    static const QHash<QString, QColor> palette{
        {QStringLiteral("low.value.bar.color"), QColor(0xE5, 0x48, 0x4D)},
        {QStringLiteral("medium.value.bar.color"), QColor(0xF5, 0xA6, 0x23)},
        {QStringLiteral("high.value.bar.color"), QColor(0x30, 0xA4, 0x6C)},
        {QStringLiteral("bottom-bar-color"), QColor(0xF2, 0xF2, 0xF5)},
        {QStringLiteral("custom-link-color"), QColor(0x4A, 0x9B, 0xF5)},
    };
    // An unknown name yields a default-constructed QColor, whose isValid() is false.
    return palette.value(name);
}

QColor lowValueBarColor() { return namedColor(QStringLiteral("low.value.bar.color")); }
QColor mediumValueBarColor() { return namedColor(QStringLiteral("medium.value.bar.color")); }
QColor highValueBarColor() { return namedColor(QStringLiteral("high.value.bar.color")); }

}  // namespace velmora
