#pragma once
// A teams backend that answers from what it was given, on the main queue, and records what was asked:
// for the screen gallery and the screen's tests without a server.
#include "teams/teamsbackend.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace velmora {

class CannedTeamsBackend final : public TeamsBackend {
public:
    // Nothing: the list fails with `teamsError`. Answers are held back while `holdTeams` is true.
    std::optional<GetTeamsQuery::Data> teams;
    QString teamsError = QStringLiteral("The team list could not be loaded.");
    bool configured = true;
    bool holdTeams = false;
    std::vector<TeamsHandler> heldTeamFetches;
    // Per team id: the top members answer.
    QHash<QString, TeamMembersByIdQuery::Data> topMembers;
    // Per team id: every member of the ranked list; pages are cut from it. While `holdRankedPages` is true
    // the pages are asked but never answered (a server that hangs).
    QHash<QString, QVariantList> rankedMembers;
    bool holdRankedPages = false;
    bool signedIn = true;
    // The find-and-join lists.
    GetAllOtherTeamsToJoinQuery::Data teamsToJoin;
    GetAlreadyRequestedTeamsQuery::Data requestedTeams;

    QStringList teamFetches;  // user ids
    QStringList statsRequests;  // team ids
    std::vector<RankedMemberPages::Request> pageRequests;
    QStringList bestTimesRequests;
    int cacheClears = 0;

    bool isConfigured() const override { return configured; }
    void fetchTeams(const QString& userId, TeamsHandler handler) override;
    void clearCache() override { ++cacheClears; }
    void fetchTeamsToJoin(const QString& userId, TeamsToJoinHandler handler) override;
    void fetchRequestedTeams(const QString& userId, RequestedTeamsHandler handler) override;
    void fetchTopMembers(const QString& teamId, TopMembersHandler handler) override;
    void requestTeamStats(const QString& teamId) override { statsRequests.append(teamId); }
    bool sendRankedPage(const RankedMemberPages::Request& request, RankedMembersRequester::Completion done) override;
    void fetchBestTimes(const QString& teamId, BestTimesCompletion done) override;
    void loadImage(const QUrl& url, QSize shown, std::function<void(QImage)> done) override;

    // Sample teams of a signed-in user: Alpha (public, 60 members, he owns it) and Beta (private, a week
    // goal of 5000, he is an admin), with their top members and Alpha's ranked members.
    void fillWithSampleTeams();
    static UserTeam sampleTeam(const QString& id, const QString& name, const QString& privacy,
                               const QString& memberType, const QString& noOfMembers,
                               bool usersCanInvite, const QString& goal = {});
    // Teams to join in each row state (join, request access, request sent).
    void fillWithSampleTeamsToJoin();
    // The live statistics the server sends for the sample teams.
    static QVariantMap sampleStats(const QString& teamId);
    static inline const QString alphaId = QStringLiteral("65f1b0000000000000000001");
    static inline const QString betaId = QStringLiteral("65f1b0000000000000000002");
};

}  // namespace velmora
