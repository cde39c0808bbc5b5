#include "server/besttimesresponse.h"

#include "server/serverfigures.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velmora {

namespace {

using Json = nlohmann::ordered_json;

// A present, non-null member of the wrong kind refuses the whole reply.
struct Refused {};

const Json* member(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw Refused{};
    return QString::fromStdString(value->get<std::string>());
}

double requiredNumber(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || !value->is_number())
        throw Refused{};
    return value->get<double>();
}

// Points out of range (1e308, -3) read as absent: the slot is kept without them.
std::optional<qint64> optionalPoints(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer() && !value->is_number_unsigned())
        return figures::checkedWhole(figures::Kind::points, double(value->get<qint64>()));
    if (value->is_number()) {
        const double number = value->get<double>();
        if (number == std::trunc(number))
            return figures::checkedWhole(figures::Kind::points, number);
    }
    throw Refused{};
}

std::optional<std::vector<BestTimes>> slotList(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        throw Refused{};
    std::vector<BestTimes> list;
    for (const Json& slot : *value) {
        if (!slot.is_object())
            throw Refused{};
        list.push_back({optionalText(slot, "date"), requiredNumber(slot, "startHour"), requiredNumber(slot, "endHour"),
                        optionalPoints(slot, "earnPoints")});
    }
    return list;
}

Json encodeSlots(const std::vector<BestTimes>& list)
{
    Json array = Json::array();
    for (const BestTimes& slot : list) {
        Json object = Json::object();
        if (slot.date)
            object["date"] = slot.date->toStdString();
        object["startHour"] = slot.startHour;
        object["endHour"] = slot.endHour;
        if (slot.earnPoints)
            object["earnPoints"] = *slot.earnPoints;
        array.push_back(std::move(object));
    }
    return array;
}

}  // namespace

std::optional<BestTimesResponse> BestTimesResponse::decode(const QByteArray& body)
{
    const Json reply = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return std::nullopt;
    try {
        BestTimesResponse response;
        response.message = optionalText(reply, "message");
        const Json* success = member(reply, "success");
        if (!success || !success->is_boolean())
            return std::nullopt;
        response.success = success->get<bool>();
        if (const Json* data = member(reply, "data")) {
            if (!data->is_object())
                return std::nullopt;
            response.data = BTData{slotList(*data, "individual"), slotList(*data, "meeting"), slotList(*data, "available")};
        }
        response.type = optionalText(reply, "type");
        return response;
    } catch (const Refused&) {
        return std::nullopt;
    }
}

QByteArray BestTimesResponse::encode() const
{
    Json reply = Json::object();
    if (message)
        reply["message"] = message->toStdString();
    reply["success"] = success;
    if (data) {
        Json lists = Json::object();
        if (data->individual)
            lists["individual"] = encodeSlots(*data->individual);
        if (data->meeting)
            lists["meeting"] = encodeSlots(*data->meeting);
        if (data->available)
            lists["available"] = encodeSlots(*data->available);
        reply["data"] = std::move(lists);
    }
    if (type)
        reply["type"] = type->toStdString();
    return QByteArray::fromStdString(reply.dump());
}

}  // namespace velmora
