#include "account/timezoneoffset.h"

namespace velmora {

QString timeZoneOffsetText(const QDateTime& moment)
{
    const int seconds = moment.toLocalTime().offsetFromUtc();
    if (seconds == 0)
        return QStringLiteral("Z");
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace velmora
