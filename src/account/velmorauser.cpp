#include "account/velmorauser.h"

#include "account/private/strictjson.h"

namespace velmora {

RecordRead<VelmoraUser> VelmoraUser::fromJson(const nlohmann::ordered_json& value)
{
    return strictjson::readRecord<VelmoraUser>(value);
}

RecordRead<VelmoraUser> VelmoraUser::fromJsonData(const QByteArray& bytes)
{
    return strictjson::readRecord<VelmoraUser>(bytes);
}

std::optional<nlohmann::ordered_json> VelmoraUser::toJson(QString* error) const
{
    return strictjson::writeRecord(*this, error);
}

std::optional<QByteArray> VelmoraUser::toJsonData(QString* error) const
{
    const auto json = toJson(error);
    if (!json)
        return std::nullopt;
    return strictjson::serialise(*json);
}

// The keys are taken in the server's order, which is not the order of the fields: the first failure in
// that order is the one reported.
VelmoraUser VelmoraUser::readFields(const strictjson::ObjectReader& r)
{
    VelmoraUser u;
    u.confirmed = r.boolean("confirmed");
    u.blocked = r.boolean("blocked");
    u.id = r.string("_id");
    u.email = r.string("email");
    u.fullname = r.optionalString("fullname");
    u.velmoraauthtype = r.optionalString("velmoraauthtype");
    u.password = r.optionalString("password");
    u.sendoffers = r.optionalBoolean("sendoffers");
    u.username = r.string("username");
    u.provider = r.string("provider");
    u.createdAt = r.string("createdAt");
    u.updatedAt = r.string("updatedAt");
    u.v = r.integer("__v");
    u.role = r.record<Role>("role");
    u.profileimage = r.optionalRecord<Profileimage>("profileimage");
    u.enterprise = r.optionalRecord<Enterprise>("enterprise");
    u.userID = r.string("id");
    u.newemailforchange = r.optionalString("newemailforchange");
    u.partsOfTeam = r.figure("partsOfTeam", figures::Kind::count).whole();
    u.subscriptionActive = r.optionalBoolean("subscriptionActive");
    u.subscription = r.optionalString("subscription");
    return u;
}

void VelmoraUser::writeFields(strictjson::ObjectWriter& w) const
{
    w.boolean("confirmed", confirmed);
    w.boolean("blocked", blocked);
    w.string("_id", id);
    w.string("email", email);
    w.optionalString("fullname", fullname);
    w.optionalString("velmoraauthtype", velmoraauthtype);
    w.optionalString("password", password);
    w.optionalBoolean("sendoffers", sendoffers);
    w.string("username", username);
    w.string("provider", provider);
    w.string("createdAt", createdAt);
    w.string("updatedAt", updatedAt);
    w.integer("__v", v);
    w.record("role", role);
    w.optionalRecord("profileimage", profileimage);
    w.optionalRecord("enterprise", enterprise);
    w.string("id", userID);
    w.optionalString("newemailforchange", newemailforchange);
    w.optionalInteger("partsOfTeam", partsOfTeam);
    w.optionalBoolean("subscriptionActive", subscriptionActive);
    w.optionalString("subscription", subscription);
}

}  // namespace velmora
