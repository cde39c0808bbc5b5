/*
 * Maps each kind of pending request to its query's type text, to who loads it and to the line
 * shown for it.
 */
#include "teams/pendingrequests.h"

namespace velmora {

QString requestTypeName(PendingRequestKind kind)
{
    switch (kind) {
    case PendingRequestKind::join:
        return QStringLiteral("request");
    case PendingRequestKind::adminOffer:
        return QStringLiteral("admin");
    case PendingRequestKind::ownerOffer:
        return QStringLiteral("owner");
    }
    return {};
}

bool loadsPendingRequests(PendingRequestKind kind, bool viewerManagesTeam)
{
    // Without management rights only join fails the second test; both offers still pass.
    return viewerManagesTeam || kind != PendingRequestKind::join;
}

GetPendingRequestToQuery pendingRequestsQuery(const QString& userId, const QString& teamId, PendingRequestKind kind)
{
    return GetPendingRequestToQuery(userId, teamId, requestTypeName(kind));
}

QString pendingRequestText(PendingRequestKind kind, const PendingRequest& request)
{
    const auto by = request.requestedBy();
    // A request without a requester or a full name still gives a text, which then ends after "by
    // ".
    const QString name = by ? by->fullname().value_or(QString()) : QString();
    switch (kind) {
    case PendingRequestKind::join:
        return QStringLiteral("Member Request by ") + name;
    case PendingRequestKind::adminOffer:
        return QStringLiteral("Admin Request by ") + name;
    case PendingRequestKind::ownerOffer:
        return QStringLiteral("Owner Request by ") + name;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about a kind left out.
    return {};
}

}  // namespace velmora
