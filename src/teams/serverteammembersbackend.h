#pragma once
// The members screen's backend in the program: the GraphQL client for the member pages and the pending
// requests (always from the server, so pages of one reading never mix cached and fresh answers), and the
// team requests for the actions.
#include "teams/teammembersbackend.h"

#include <QObject>

#include <functional>

namespace velmora {

class TeamRequests;

class ServerTeamMembersBackend final : public TeamMembersBackend {
public:
    ServerTeamMembersBackend(std::function<GraphQLClient&()> graphQL, const TeamRequests& requests)
        : m_graphQL(std::move(graphQL)), m_requests(requests)
    {
    }

    void fetchMembers(const TeamMembersByIdQuery& query, PageHandler handler) override;
    void fetchPendingRequests(const GetPendingRequestToQuery& query, RequestsHandler handler) override;
    void clearCache() override;
    void offerRole(MemberAction action, const QString& memberUserId, const QString& teamId, ReplyHandler done) override;
    void removeMember(const QString& teamId, const QString& membershipId, ReplyHandler done) override;
    void answerRequest(PendingRequestKind kind, const PendingRequest& request, bool approve, ReplyHandler done) override;

private:
    std::function<GraphQLClient&()> m_graphQL;
    const TeamRequests& m_requests;
    // Answers arriving after the backend is gone are dropped.
    QObject m_receiver;
};

}  // namespace velmora
