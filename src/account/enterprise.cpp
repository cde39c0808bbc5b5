#include "account/enterprise.h"

#include "account/private/strictjson.h"

namespace velmora {

RecordRead<Enterprise> Enterprise::fromJson(const nlohmann::ordered_json& value)
{
    return strictjson::readRecord<Enterprise>(value);
}

Enterprise Enterprise::readFields(const strictjson::ObjectReader& r)
{
    Enterprise e;
    e.type = r.optionalString("type");
    e.id = r.optionalString("_id");
    e.companyName = r.optionalString("companyName");
    e.ownerName = r.optionalString("ownerName");
    e.companyAddress = r.optionalString("companyAddress");
    e.zipcode = r.optionalString("zipcode");
    e.city = r.optionalString("city");
    e.country = r.optionalString("country");
    e.createdAt = r.optionalString("createdAt");
    e.updatedAt = r.optionalString("updatedAt");
    e.v = r.optionalInteger("__v");
    e.owner = r.optionalString("owner");
    e.companyLogo = r.optionalRecord<Profileimage>("companyLogo");
    e.enterpriseID = r.optionalString("id");
    return e;
}

void Enterprise::writeFields(strictjson::ObjectWriter& w) const
{
    w.optionalString("type", type);
    w.optionalString("_id", id);
    w.optionalString("companyName", companyName);
    w.optionalString("ownerName", ownerName);
    w.optionalString("companyAddress", companyAddress);
    w.optionalString("zipcode", zipcode);
    w.optionalString("city", city);
    w.optionalString("country", country);
    w.optionalString("createdAt", createdAt);
    w.optionalString("updatedAt", updatedAt);
    w.optionalInteger("__v", v);
    w.optionalString("owner", owner);
    w.optionalRecord("companyLogo", companyLogo);
    w.optionalString("id", enterpriseID);
}

}  // namespace velmora
