/*
 * Reads one member map into the texts and states of a row. Figures go through figureText(), which
 * tells not sent, unusable and usable apart; names, ids and addresses go through type checks that
 * do not convert. The offer is decided after the user id is read, because it depends on whose row
 * this is.
 */
#include "teams/rankedmemberrow.h"

#include "server/serverfigures.h"

namespace velmora {

namespace {
// Checks the type first, because QVariant would also turn a non-zero number or the text "yes" into
// true.
bool isTrue(const QVariant& value) { return value.typeId() == QMetaType::Bool && value.toBool(); }

// Does not convert: an id sent as the number 7 reads as empty, not as "7".
QString text(const QVariant& value) { return value.typeId() == QMetaType::QString ? value.toString() : QString(); }

using figures::Kind;

// A figure not sent leaves the field empty; one that is no figure of its kind shows as unknown.
template <class Format>
QString figureText(Kind kind, const QVariant& value, Format format)
{
    const figures::Figure figure = figures::read(kind, value);
    if (!figure.sent())
        return QString();
    return figure.value() ? format(*figure.value()) : figures::unknownText();
}
}  // namespace

RankedMemberRow rankedMemberRow(const QVariantMap& member, const QString& signedInUserId)
{
    RankedMemberRow row;
    row.rank = figureText(Kind::count, member.value("rank"),
                          [](double rank) { return QString::number(qint64(rank)) + QLatin1Char('.'); });
    // The cast cuts toward zero, so a fraction in the figure is dropped and not rounded.
    row.points = figureText(Kind::points, member.value("weekPoints"),
                            [](double points) { return QString::number(qint64(points)); });
    row.activeTime = figureText(Kind::minutes, member.value("weekActiveTime"),
                                [](double minutes) { return figures::minutesText(qint64(minutes)); });
    row.productivity = figureText(Kind::percent, member.value("weekProductivity"),
                                  [](double percent) { return QString::number(qint64(percent)) + QLatin1Char('%'); });

    // A missing user gives an empty map, and a missing picture likewise, so the lookups below end
    // in empty texts without checks of their own.
    const QVariantMap user = member.value("user").toMap();
    row.name = text(user.value("fullname"));
    row.userId = text(user.value("id"));
    row.pictureUrl = text(user.value("profileimage").toMap().value("url"));

    // Without the test for empty, a row that has no id would match an empty signed-in id.
    if (!row.userId.isEmpty() && row.userId == signedInUserId) {
        if (isTrue(member.value("isAdminPendingRequest")))
            row.offer = RankedMemberRow::Offer::admin;
        else if (isTrue(member.value("isOwnerPendingRequest")))
            row.offer = RankedMemberRow::Offer::owner;
    }
    // The comparison is case-sensitive, and a missing or unknown type counts as member.
    const QString type = text(member.value("type"));
    row.role = type == QLatin1String("owner")   ? RankedMemberRow::Role::owner
               : type == QLatin1String("admin") ? RankedMemberRow::Role::admin
                                                : RankedMemberRow::Role::member;
    return row;
}

}  // namespace velmora
