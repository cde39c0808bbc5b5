#include "server/besttimesresponse.h"

#include "server/serverfigures.h"

#include <nlohmann/json.hpp>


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

// A slot is placed by its hours and its day: one without hours as numbers or with a day that is no text is
// dropped, and the other slots still show. Its points are a figure like any other.
std::optional<BestTimes> readSlot(const Json& slot)
{
    if (!slot.is_object())
        return std::nullopt;
    const Json* start = member(slot, "startHour");
    const Json* end = member(slot, "endHour");
    const Json* date = member(slot, "date");
    if (!start || !start->is_number() || !end || !end->is_number() || (date && !date->is_string()))
        return std::nullopt;
    const auto points = slot.find("earnPoints");
    return BestTimes{optionalText(slot, "date"), start->get<double>(), end->get<double>(),
                     points == slot.end() ? std::nullopt : figures::read(figures::Kind::points, *points).whole()};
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
        if (auto read = readSlot(slot))
            list.push_back(std::move(*read));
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
