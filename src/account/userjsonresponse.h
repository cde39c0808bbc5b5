#pragma once
// The server's answer to a successful sign-in or registration: the session's access token and the user.
#include "account/recordread.h"
#include "account/velmorauser.h"

namespace velmora {

struct UserJsonResponseObject {
    std::optional<QString> jwt;  // a missing or null "jwt" is no token
    VelmoraUser user;

    bool operator==(const UserJsonResponseObject&) const = default;

    static RecordRead<UserJsonResponseObject> fromJson(const nlohmann::ordered_json& value);
    static RecordRead<UserJsonResponseObject> fromJsonData(const QByteArray& bytes);
    std::optional<nlohmann::ordered_json> toJson(QString* error = nullptr) const;

    static UserJsonResponseObject readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
