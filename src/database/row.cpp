#include "database/row.h"

namespace velmora {

namespace {
qint64 toInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return static_cast<qint64>(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString text = value.toString().trimmed();
        const qint64 whole = text.toLongLong(&ok);
        return ok ? whole : static_cast<qint64>(text.toDouble());
    }
    default:
        return value.isValid() ? value.toLongLong() : 0;
    }
}
}  // namespace

Row::Row(std::shared_ptr<const std::vector<QString>> names, std::vector<QVariant> values)
    : m_names(std::move(names)), m_values(std::move(values))
{
}

QString Row::columnName(int index) const
{
    return m_names && index >= 0 && index < int(m_names->size()) ? (*m_names)[std::size_t(index)] : QString();
}

QVariant Row::value(int index) const
{
    return index >= 0 && index < int(m_values.size()) ? m_values[std::size_t(index)] : QVariant();
}

int Row::indexOf(QStringView column) const
{
    if (!m_names)
        return -1;
    for (std::size_t i = 0; i < m_names->size(); ++i) {
        if (QStringView((*m_names)[i]).compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant Row::value(QStringView column) const { return value(indexOf(column)); }

qint64 Row::integer(QStringView column) const { return toInteger(value(column)); }

double Row::real(QStringView column) const
{
    const QVariant v = value(column);
    return v.isValid() ? v.toDouble() : 0.0;
}

std::optional<qint64> Row::optionalInteger(QStringView column) const
{
    const QVariant v = value(column);
    return v.isValid() ? std::optional(toInteger(v)) : std::nullopt;
}

std::optional<double> Row::optionalReal(QStringView column) const
{
    const QVariant v = value(column);
    return v.isValid() ? std::optional(v.toDouble()) : std::nullopt;
}

std::optional<QString> Row::text(QStringView column) const
{
    const QVariant v = value(column);
    return v.isValid() ? std::optional(v.toString()) : std::nullopt;
}

bool Row::holdsInteger(QStringView column) const { return value(column).typeId() == QMetaType::LongLong; }

bool Row::holdsReal(QStringView column) const { return value(column).typeId() == QMetaType::Double; }

QVariantMap Row::toMap() const
{
    QVariantMap map;
    for (int i = 0; i < columnCount(); ++i)
        map.insert(columnName(i), value(i));
    return map;
}

}  // namespace velmora
