#include "server/requestertimezone.h"

#include <cstdlib>

namespace velmora::server {

QString requesterTimeZone(const QDateTime& instant, const QTimeZone& zone)
{
    const int offset = zone.isValid() ? zone.offsetFromUtc(instant) : 0;
    if (offset == 0)
        return QStringLiteral("Z");
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1%2%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString requesterTimeZone()
{
    return requesterTimeZone(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
}

}  // namespace velmora::server
