#pragma once
// The product server's user record: read strictly from its JSON (the sign-in answer, users/me, the stored
// copy) and written back for the stored copy.
#include "account/enterprise.h"
#include "account/profileimage.h"
#include "account/recordread.h"
#include "account/role.h"

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

struct VelmoraUser {
    bool confirmed = false;
    bool blocked = false;
    QString id;  // "_id": the identifier the session keys and requests carry
    QString email;
    std::optional<QString> fullname;
    std::optional<QString> velmoraauthtype;
    std::optional<QString> password;
    std::optional<bool> sendoffers;
    std::optional<qint64> partsOfTeam;  // a count; one that is no count reads as none
    std::optional<bool> subscriptionActive;
    std::optional<QString> subscription;
    QString username;
    QString provider;
    QString createdAt;
    QString updatedAt;
    qint64 v = 0;  // "__v"
    Role role;
    QString userID;  // "id"
    std::optional<Profileimage> profileimage;
    std::optional<Enterprise> enterprise;
    std::optional<QString> newemailforchange;

    bool operator==(const VelmoraUser&) const = default;

    static RecordRead<VelmoraUser> fromJson(const nlohmann::ordered_json& value);
    static RecordRead<VelmoraUser> fromJsonData(const QByteArray& bytes);
    // Nothing (and the reason in `error`) only for a picture size that is not a finite number.
    std::optional<nlohmann::ordered_json> toJson(QString* error = nullptr) const;
    std::optional<QByteArray> toJsonData(QString* error = nullptr) const;

    static VelmoraUser readFields(const strictjson::ObjectReader& reader);
    void writeFields(strictjson::ObjectWriter& writer) const;
};

}  // namespace velmora
