#pragma once
// What one row of the ranked members list shows, read from a member as a ranked page or a private team's
// statistics carry it (numbers, not the texts of the GraphQL members). A figure not sent leaves its field empty,
// one that is no figure of its kind (server/serverfigures.h) shows "—"; other wrong types leave a field empty.
#include <QString>
#include <QVariantMap>

namespace velmora {

struct RankedMemberRow {
    enum class Offer { none, admin, owner };
    enum class Role { member, admin, owner };

    QString rank;          // "12."
    QString name;
    QString points;        // whole: "455"
    QString activeTime;    // "2H 5m"
    QString productivity;  // truncated: 87.6 -> "87%"
    QString userId;
    QString pictureUrl;    // the member's picture; "" without one
    Offer offer = Offer::none;  // only on the signed-in user's own row; admin wins over owner
    Role role = Role::member;
};

RankedMemberRow rankedMemberRow(const QVariantMap& member, const QString& signedInUserId);

}  // namespace velmora
