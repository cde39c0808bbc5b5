#include "server/graphqlrecord.h"

#include "foundation/log.h"

#include <cmath>

namespace velmora {

namespace {

QString name(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString fieldPath(const GraphQLSelection& selection, const GraphQLField& field)
{
    return name(selection.typeName) + QLatin1Char('.') + name(field.name);
}

// A JSON number that is a whole number, as decimal text; nothing for a fraction.
std::optional<std::string> wholeNumberText(const Json& value)
{
    if (value.is_number_integer())
        return value.dump();
    const double number = value.get<double>();
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return std::to_string(static_cast<long long>(number));
}

std::optional<Json> readRecord(Json value, const GraphQLSelection& selection, bool inList, QString* error);

// A list of records: null elements stay in place; an element that is no record or that its selection refuses
// (its id or another required field missing or unusable) is left out, named once in the log by count.
Json readRecordList(Json* value, const GraphQLSelection& selection)
{
    Json list = Json::array();
    std::size_t leftOut = 0;
    for (Json& element : *value) {
        if (element.is_null()) {
            list.push_back(nullptr);
            continue;
        }
        auto record = element.is_object() ? readRecord(std::move(element), selection, true, nullptr) : std::nullopt;
        if (record)
            list.push_back(std::move(*record));
        else
            ++leftOut;
    }
    if (leftOut > 0)
        LOG_WARNING(QStringLiteral("The server's list of %1 held %2 of %3 records without a usable id or required "
                                   "field; they are left out")
                        .arg(name(selection.typeName))
                        .arg(leftOut)
                        .arg(value->size()));
    return list;
}

// One field's value as the client keeps it; nothing when its record must be refused. Inside a list's record an
// optional field of the wrong kind is absent; elsewhere only a missing optional field is.
// The value is moved from when it is kept.
std::optional<Json> readField(Json* value, const GraphQLSelection& selection, const GraphQLField& field,
                              bool inList, QString* error)
{
    auto refuse = [&](const QString& why) -> std::optional<Json> {
        if (!field.required && inList)
            return Json(nullptr);
        if (error)
            *error = why + QStringLiteral(" in the server's answer: ") + fieldPath(selection, field) + QLatin1Char('.');
        return std::nullopt;
    };
    if (!value || value->is_null())
        return field.required ? refuse(QStringLiteral("Missing value")) : std::optional<Json>(nullptr);
    using Kind = GraphQLField::Kind;
    switch (field.kind) {
    case Kind::Text:
        if (value->is_string())
            return std::move(*value);
        if (value->is_number()) {
            if (auto text = wholeNumberText(*value))
                return Json(*text);
            return refuse(QStringLiteral("A fraction where text is expected"));
        }
        break;
    case Kind::Float:
        if (value->is_number())
            return std::move(*value);
        break;
    case Kind::Boolean:
        if (value->is_boolean())
            return std::move(*value);
        break;
    case Kind::Enum:
        if (value->is_string())
            return std::move(*value);
        break;
    case Kind::Object:
        if (value->is_object()) {
            auto record = readRecord(std::move(*value), *field.nested, inList, error);
            return record || field.required || !inList ? record : std::optional<Json>(nullptr);
        }
        break;
    case Kind::ObjectList:
        if (value->is_array())
            return readRecordList(value, *field.nested);
        break;
    }
    return field.required ? refuse(QStringLiteral("A value of the wrong kind")) : std::optional<Json>(nullptr);
}

std::optional<Json> readRecord(Json value, const GraphQLSelection& selection, bool inList, QString* error)
{
    if (!value.is_object()) {
        if (error)
            *error = QStringLiteral("The server's answer holds no ") + name(selection.typeName) + QLatin1Char('.');
        return std::nullopt;
    }
    Json record = Json::object();
    for (const GraphQLField& field : selection.fields) {
        const auto found = value.find(field.name);
        auto read = readField(found == value.end() ? nullptr : &*found, selection, field, inList, error);
        if (!read)
            return std::nullopt;
        if (found != value.end())
            record[std::string(field.name)] = std::move(*read);
    }
    return record;
}

}  // namespace

std::optional<Json> readSelection(Json value, const GraphQLSelection& selection, QString* error)
{
    return readRecord(std::move(value), selection, false, error);
}

GraphQLRecord::GraphQLRecord(std::string_view typeName,
                             std::initializer_list<std::pair<std::string_view, Json>> fields)
    : m_map(Json::object())
{
    if (!typeName.empty())
        m_map["__typename"] = std::string(typeName);
    for (const auto& [key, value] : fields)
        m_map[std::string(key)] = value;
}

const Json* GraphQLRecord::find(std::string_view key) const
{
    if (!m_map.is_object())
        return nullptr;
    const auto found = m_map.find(std::string(key));
    return found == m_map.end() ? nullptr : &*found;
}

std::optional<QString> GraphQLRecord::rawText(std::string_view key) const
{
    const Json* value = find(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<QString> GraphQLRecord::text(std::string_view key) const
{
    const Json* value = find(key);
    if (value && value->is_number()) {
        if (auto whole = wholeNumberText(*value))
            return QString::fromStdString(*whole);
        return std::nullopt;
    }
    return rawText(key);
}

std::optional<double> GraphQLRecord::number(std::string_view key) const
{
    const Json* value = find(key);
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

std::optional<bool> GraphQLRecord::boolean(std::string_view key) const
{
    const Json* value = find(key);
    return value && value->is_boolean() ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

Json toJson(const std::optional<QString>& value) { return value ? Json(value->toStdString()) : Json(nullptr); }
Json toJson(const QString& value) { return Json(value.toStdString()); }
Json toJson(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }
Json toJson(const std::optional<bool>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace velmora
