#include "teams/rankedmemberrow.h"

#include "foundation/velmorautils.h"
#include "teams/teamstatsreading.h"

#include <cmath>

namespace velmora {

namespace {
bool isTrue(const QVariant& value) { return value.typeId() == QMetaType::Bool && value.toBool(); }

QString text(const QVariant& value) { return value.typeId() == QMetaType::QString ? value.toString() : QString(); }

// The integral part of a finite number within range; nothing otherwise.
std::optional<long long> integralPart(const QVariant& value)
{
    const auto number = jsonNumber(value);
    if (!number || !std::isfinite(*number) || std::fabs(*number) > 9e15)
        return std::nullopt;
    return static_cast<long long>(std::trunc(*number));
}
}  // namespace

RankedMemberRow rankedMemberRow(const QVariantMap& member, const QString& signedInUserId)
{
    RankedMemberRow row;
    if (const auto rank = integralPart(member.value("rank")))
        row.rank = QString::number(*rank) + QLatin1Char('.');
    if (const auto points = jsonNumber(member.value("weekPoints")))
        row.points = QString::number(*points, 'g', 15);
    if (const auto minutes = integralPart(member.value("weekActiveTime")))
        row.activeTime = VelmoraUtils::formatMinutes(*minutes);
    if (const auto productivity = integralPart(member.value("weekProductivity")))
        row.productivity = QString::number(*productivity) + QLatin1Char('%');

    const QVariantMap user = member.value("user").toMap();
    row.name = text(user.value("fullname"));
    row.userId = text(user.value("id"));
    row.pictureUrl = text(user.value("profileimage").toMap().value("url"));

    if (!row.userId.isEmpty() && row.userId == signedInUserId) {
        if (isTrue(member.value("isAdminPendingRequest")))
            row.offer = RankedMemberRow::Offer::admin;
        else if (isTrue(member.value("isOwnerPendingRequest")))
            row.offer = RankedMemberRow::Offer::owner;
    }
    const QString type = text(member.value("type"));
    row.role = type == QLatin1String("owner")   ? RankedMemberRow::Role::owner
               : type == QLatin1String("admin") ? RankedMemberRow::Role::admin
                                                : RankedMemberRow::Role::member;
    return row;
}

}  // namespace velmora
