/*
 * Chooses a noun's form by its count, with the rule kept in one place.
 */
#include "foundation/countednoun.h"

namespace velmora {

QString nounFor(const std::optional<qint64>& count, const QString& singular, const QString& plural)
{
    // An empty optional is unequal to 1, so it takes the plural, as 0 and -1 do.
    return count == 1 ? singular : plural;
}

QString counted(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + QLatin1Char(' ') + nounFor(count, singular, plural);
}

}  // namespace velmora
