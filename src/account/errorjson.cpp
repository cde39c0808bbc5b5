#include "account/errorjson.h"

#include "account/private/strictjson.h"

namespace velmora {

RecordRead<ErrorJSON> ErrorJSON::fromJson(const nlohmann::ordered_json& value)
{
    return strictjson::readRecord<ErrorJSON>(value);
}

RecordRead<ErrorJSON> ErrorJSON::fromJsonData(const QByteArray& bytes)
{
    return strictjson::readRecord<ErrorJSON>(bytes);
}

nlohmann::ordered_json ErrorJSON::toJson() const { return strictjson::writeRecord(*this, nullptr).value(); }

ErrorJSON ErrorJSON::readFields(const strictjson::ObjectReader& r)
{
    ErrorJSON e;
    e.statusCode = r.integer("statusCode");
    e.message = r.string("message");
    e.error = r.string("error");
    return e;
}

void ErrorJSON::writeFields(strictjson::ObjectWriter& w) const
{
    w.integer("statusCode", statusCode);
    w.string("message", message);
    w.string("error", error);
}

}  // namespace velmora
