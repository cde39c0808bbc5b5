#pragma once
// The pending requests of the members screen: requests to join the team (answered by its owner and admins)
// and offers of the admin role or the ownership made to the signed-in user.
#include "server/teamoperations.h"

#include <QString>

namespace velmora {

using PendingRequest = ReceivedMemberRequest;

enum class PendingRequestKind { join, adminOffer, ownerOffer };

// The query's type: "request", "admin" or "owner".
QString requestTypeName(PendingRequestKind kind);
// Owners and admins see every kind; other members only the offers made to them.
bool loadsPendingRequests(PendingRequestKind kind, bool viewerManagesTeam);
GetPendingRequestToQuery pendingRequestsQuery(const QString& userId, const QString& teamId, PendingRequestKind kind);
// "Member Request by Eve", "Admin Request by Ada", "Owner Request by Ben".
QString pendingRequestText(PendingRequestKind kind, const PendingRequest& request);

}  // namespace velmora
