#pragma once
// Result records of GraphQL operations: each selection set is a record over its result map (response key
// to value), with the field list the client uses to read and cache the server's answer.
#include "server/graphqlenum.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using Json = nlohmann::ordered_json;

struct GraphQLSelection;

struct GraphQLField {
    enum class Kind { Text, Float, Boolean, Enum, Object, ObjectList };
    std::string_view name;
    Kind kind;
    bool required = false;
    const GraphQLSelection* nested = nullptr;       // for Object and ObjectList
    std::span<const std::string_view> enumValues{};  // for Enum: the raw texts of the named cases
};

struct GraphQLSelection {
    std::string_view typeName;
    std::vector<GraphQLField> fields;
};

// Reads one answer value through a selection: keeps only the selected keys, turns integers sent for text
// into decimal text, keeps null list elements in place, and refuses a missing or null required field or a
// value that does not fit a text or required field. Nothing, with the reason in `error`, on refusal.
// A list of records never refuses the answer: an element its selection would refuse (no usable id) is left
// out, and inside the kept elements an optional field of the wrong kind is absent.
std::optional<Json> readSelection(Json value, const GraphQLSelection& selection, QString* error);

// A result record: a map from response key to value, with typed access to it.
class GraphQLRecord {
public:
    explicit GraphQLRecord(Json resultMap) : m_map(std::move(resultMap)) {}
    const Json& resultMap() const { return m_map; }

protected:
    GraphQLRecord(std::string_view typeName, std::initializer_list<std::pair<std::string_view, Json>> fields);

    std::optional<QString> text(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    template <typename E>
    std::optional<E> enumeration(std::string_view key) const
    {
        const auto raw = rawText(key);
        return raw ? std::optional<E>(E::fromRawValue(*raw)) : std::nullopt;
    }
    template <typename R>
    std::optional<R> object(std::string_view key) const
    {
        const Json* value = find(key);
        return value && value->is_object() ? std::optional<R>(R(*value)) : std::nullopt;
    }
    template <typename R>
    std::optional<std::vector<std::optional<R>>> list(std::string_view key) const
    {
        const Json* value = find(key);
        if (!value || !value->is_array())
            return std::nullopt;
        std::vector<std::optional<R>> records;
        for (const Json& element : *value) {
            if (element.is_null())
                records.emplace_back();
            else if (element.is_object())
                records.emplace_back(R(element));
            else
                return std::nullopt;
        }
        return records;
    }

    void set(std::string_view key, Json value) { m_map[std::string(key)] = std::move(value); }

    const Json* find(std::string_view key) const;
    std::optional<QString> rawText(std::string_view key) const;

private:
    Json m_map;
};

// Values as they go into a result map: absent becomes null, records their maps, enumerations their raw text.
Json toJson(const std::optional<QString>& value);
Json toJson(const QString& value);
Json toJson(const std::optional<double>& value);
Json toJson(const std::optional<bool>& value);
template <typename Cases>
Json toJson(const std::optional<GraphQLEnum<Cases>>& value)
{
    return value ? Json(value->rawValue().toStdString()) : Json(nullptr);
}
template <typename R>
    requires std::is_base_of_v<GraphQLRecord, R>
Json toJson(const std::optional<R>& value)
{
    return value ? value->resultMap() : Json(nullptr);
}
template <typename R>
    requires std::is_base_of_v<GraphQLRecord, R>
Json toJson(const std::optional<std::vector<std::optional<R>>>& value)
{
    if (!value)
        return nullptr;
    Json list = Json::array();
    for (const auto& element : *value)
        list.push_back(toJson(element));
    return list;
}

}  // namespace velmora
