#pragma once
// One row of a query: column names (matched without regard to case) and their values.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// A NULL column is present with an invalid (null) QVariant.
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const std::vector<QString>> names, std::vector<QVariant> values);

    bool isEmpty() const { return m_values.empty(); }
    int columnCount() const { return int(m_values.size()); }
    QString columnName(int index) const;
    QVariant value(int index) const;

    bool contains(QStringView column) const { return indexOf(column) >= 0; }
    // The column's value; an invalid QVariant for NULL or a column the row does not have.
    QVariant value(QStringView column) const;
    bool isNull(QStringView column) const { return !value(column).isValid(); }

    // Typed readers in SQLite's own manner: NULL and missing columns read as 0 or nothing, a real read as
    // an integer drops its fraction, a text reads as the number it begins with.
    qint64 integer(QStringView column) const;
    int int32(QStringView column) const { return int(integer(column)); }
    double real(QStringView column) const;
    std::optional<qint64> optionalInteger(QStringView column) const;
    std::optional<double> optionalReal(QStringView column) const;
    std::optional<QString> text(QStringView column) const;
    bool holdsInteger(QStringView column) const;
    bool holdsReal(QStringView column) const;

    QVariantMap toMap() const;

private:
    int indexOf(QStringView column) const;

    std::shared_ptr<const std::vector<QString>> m_names;
    std::vector<QVariant> m_values;
};

}  // namespace velmora
