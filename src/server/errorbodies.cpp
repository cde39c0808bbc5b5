#include "server/errorbodies.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace velmora::server {

namespace {

using nlohmann::json;

std::optional<json> parseObject(const QByteArray& body)
{
    json value = json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

std::optional<qint64> integerField(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    // Unsigned first: an unsigned number counts as an integer too, and 2^63 or more would wrap.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value <= std::uint64_t(std::numeric_limits<qint64>::max()) ? std::optional<qint64>(qint64(value))
                                                                         : std::nullopt;
    }
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double value = it->get<double>();
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
            return qint64(value);
    }
    return std::nullopt;
}

std::optional<QString> stringField(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QVector<Datum>> datumList(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        return std::nullopt;
    QVector<Datum> list;
    for (const json& item : *it) {
        if (!item.is_object())
            return std::nullopt;
        const auto messages = item.find("messages");
        if (messages == item.end() || !messages->is_array())
            return std::nullopt;
        Datum datum;
        for (const json& entry : *messages) {
            if (!entry.is_object())
                return std::nullopt;
            auto id = stringField(entry, "id");
            auto text = stringField(entry, "message");
            if (!id || !text)
                return std::nullopt;
            datum.messages.append(Message{std::move(*id), std::move(*text)});
        }
        list.append(std::move(datum));
    }
    return list;
}

}  // namespace

std::optional<OKJsonResponseObject> OKJsonResponseObject::decode(const QByteArray& body)
{
    const auto object = parseObject(body);
    if (!object)
        return std::nullopt;
    const auto it = object->find("ok");
    if (it == object->end() || !it->is_boolean())
        return std::nullopt;
    return OKJsonResponseObject{it->get<bool>()};
}

std::optional<ErrorWithData> ErrorWithData::decode(const QByteArray& body)
{
    const auto object = parseObject(body);
    if (!object)
        return std::nullopt;
    auto statusCode = integerField(*object, "statusCode");
    auto error = stringField(*object, "error");
    auto message = datumList(*object, "message");
    auto data = datumList(*object, "data");
    if (!statusCode || !error || !message || !data)
        return std::nullopt;
    return ErrorWithData{*statusCode, std::move(*error), std::move(*message), std::move(*data)};
}

std::optional<ErrorWithStringMessage> ErrorWithStringMessage::decode(const QByteArray& body)
{
    const auto object = parseObject(body);
    if (!object)
        return std::nullopt;
    auto statusCode = integerField(*object, "statusCode");
    auto error = stringField(*object, "error");
    auto message = stringField(*object, "message");
    if (!statusCode || !error || !message)
        return std::nullopt;
    return ErrorWithStringMessage{*statusCode, std::move(*error), std::move(*message)};
}

QString getErrorMessage(const std::optional<QByteArray>& body)
{
    if (!body)
        return {};
    if (const auto withData = ErrorWithData::decode(*body); withData && withData->statusCode != 200) {
        if (withData->message.isEmpty() || withData->message.first().messages.isEmpty())
            return {};
        return withData->message.first().messages.first().message;
    }
    if (const auto plain = ErrorWithStringMessage::decode(*body); plain && plain->statusCode != 200)
        return plain->message;
    return {};
}

std::optional<QMap<QString, QString>> getErrorMessagesByID(const std::optional<QByteArray>& body)
{
    if (!body)
        return std::nullopt;
    const auto withData = ErrorWithData::decode(*body);
    if (!withData || withData->statusCode == 200 || withData->message.isEmpty() ||
        withData->message.first().messages.isEmpty())
        return std::nullopt;
    QMap<QString, QString> byId;
    for (const Message& entry : withData->message.first().messages)
        byId.insert(entry.id, entry.message);
    return byId;
}

}  // namespace velmora::server
