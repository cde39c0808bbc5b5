#pragma once
// A members backend that answers from what it was given, on the main queue, and records what was asked:
// for the screen gallery and the members screen's tests without a server.
#include "teams/teammembersbackend.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace velmora {

class CannedTeamMembersBackend final : public TeamMembersBackend {
public:
    // Per team id: every member, in the server's order; pages are cut from it. An unknown team fails.
    QHash<QString, std::vector<TeamMember>> members;
    // Per query type ("request", "admin", "owner"): the pending requests.
    QHash<QString, std::vector<PendingRequest>> requests;
    // Every action is answered with this.
    TeamReply reply{TeamReply::Outcome::Accepted, QStringLiteral("Done."), {}};
    // While true, answers wait in `held` until releaseHeld().
    bool hold = false;
    std::vector<std::function<void()>> held;

    std::vector<TeamMembersByIdQuery> memberFetches;
    std::vector<GetPendingRequestToQuery> requestFetches;
    // "offerAdmin <user id> <team id>", "offerOwnership …", "remove <team id> <membership id>",
    // "approve|decline <type> <request id> <request's team id>".
    QStringList actions;
    int cacheClears = 0;

    void fetchMembers(const TeamMembersByIdQuery& query, PageHandler handler) override;
    void fetchPendingRequests(const GetPendingRequestToQuery& query, RequestsHandler handler) override;
    void clearCache() override { ++cacheClears; }
    void offerRole(MemberAction action, const QString& memberUserId, const QString& teamId, ReplyHandler done) override;
    void removeMember(const QString& teamId, const QString& membershipId, ReplyHandler done) override;
    void answerRequest(PendingRequestKind kind, const PendingRequest& request, bool approve, ReplyHandler done) override;
    void releaseHeld();

    static TeamMember sampleMember(const QString& id, const QString& name, const QString& type,
                                   bool adminOffered = false);
    static PendingRequest sampleRequest(const QString& id, const QString& name, const QString& teamId);
    // `count` members of a team: the first its owner, the second an admin, the others members named
    // "Member 03" and on.
    static std::vector<TeamMember> sampleMembers(int count);

private:
    void answer(std::function<void()> step);
};

}  // namespace velmora
