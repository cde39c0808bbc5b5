#include "database/rowid.h"

#include <cmath>

namespace velmora {

std::optional<qint64> parseRowId(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        return ok && id >= 0 ? std::optional(id) : std::nullopt;
    }
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number < 0 || number != std::floor(number) || number > 9.0e15)
            return std::nullopt;
        return qint64(number);
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.isEmpty() || text.size() > 18)
            return std::nullopt;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        return text.toLongLong();
    }
    default:
        return std::nullopt;
    }
}

}  // namespace velmora
