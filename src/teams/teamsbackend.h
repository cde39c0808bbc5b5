#pragma once
// Everything the teams screen asks of the product server, in one place: the team list, the top members,
// a team's live statistics, ranked member pages, best times and member pictures. The program uses the
// server's; tests and the gallery hand in their own. Every answer comes on the main thread.
#include "server/besttimesresponse.h"
#include "server/graphqlclient.h"
#include "server/teamoperations.h"
#include "teams/rankedmembersrequester.h"
#include "teams/topmembers.h"

#include <QImage>
#include <QSize>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {

class TeamsBackend {
public:
    using TeamsHandler = std::function<void(const GraphQLResult<GetTeamsQuery::Data>& result)>;
    using TeamsToJoinHandler = std::function<void(const GraphQLResult<GetAllOtherTeamsToJoinQuery::Data>& result)>;
    using RequestedTeamsHandler = std::function<void(const GraphQLResult<GetAlreadyRequestedTeamsQuery::Data>& result)>;
    using BestTimesCompletion = std::function<void(std::optional<BestTimesResponse>, std::optional<QString> message)>;

    virtual ~TeamsBackend() = default;

    // Whether a product server is set up; without one the screen sends nothing.
    virtual bool isConfigured() const = 0;
    // Cache first: a team list answered before comes from the cache, without a request.
    virtual void fetchTeams(const QString& userId, TeamsHandler handler) = 0;
    virtual void clearCache() = 0;
    // The teams the user is not in, and the user's own join requests: from the cache when it holds them,
    // then from the server (the handlers may run twice).
    virtual void fetchTeamsToJoin(const QString& userId, TeamsToJoinHandler handler) = 0;
    virtual void fetchRequestedTeams(const QString& userId, RequestedTeamsHandler handler) = 0;
    virtual void fetchTopMembers(const QString& teamId, TopMembersHandler handler) = 0;
    // One statistics request over the live channel; the answer arrives through the account service.
    virtual void requestTeamStats(const QString& teamId) = 0;
    // False when nothing could be sent (nobody signed in); the completion then never runs.
    virtual bool sendRankedPage(const RankedMemberPages::Request& request, RankedMembersRequester::Completion done) = 0;
    // The completion may run on any thread.
    virtual void fetchBestTimes(const QString& teamId, BestTimesCompletion done) = 0;
    // A null image when the picture cannot be had. `shown`: the size in pixels it is shown at, which a larger
    // picture is decoded to cover (server::ImageLoader::load).
    virtual void loadImage(const QUrl& url, QSize shown, std::function<void(QImage)> done) = 0;
};

}  // namespace velmora
