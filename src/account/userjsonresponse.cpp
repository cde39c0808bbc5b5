#include "account/userjsonresponse.h"

#include "account/private/strictjson.h"

namespace velmora {

RecordRead<UserJsonResponseObject> UserJsonResponseObject::fromJson(const nlohmann::ordered_json& value)
{
    return strictjson::readRecord<UserJsonResponseObject>(value);
}

RecordRead<UserJsonResponseObject> UserJsonResponseObject::fromJsonData(const QByteArray& bytes)
{
    return strictjson::readRecord<UserJsonResponseObject>(bytes);
}

std::optional<nlohmann::ordered_json> UserJsonResponseObject::toJson(QString* error) const
{
    return strictjson::writeRecord(*this, error);
}

UserJsonResponseObject UserJsonResponseObject::readFields(const strictjson::ObjectReader& r)
{
    UserJsonResponseObject reply;
    reply.jwt = r.optionalString("jwt");
    reply.user = r.record<VelmoraUser>("user");
    return reply;
}

void UserJsonResponseObject::writeFields(strictjson::ObjectWriter& w) const
{
    w.optionalString("jwt", jwt);
    w.record("user", user);
}

}  // namespace velmora
