#include "platform/deviceidentity.h"

#include <QStringList>

namespace velmora::platform {

std::optional<QString> formatHardwareAddress(const QByteArray& bytes)
{
    if (bytes.size() < 6 || bytes.count('\0') == bytes.size())
        return std::nullopt;
    QStringList pairs;
    for (int i = 0; i < 6; ++i)
        pairs.append(QStringLiteral("%1").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(QLatin1Char(':'));
}

}  // namespace velmora::platform
