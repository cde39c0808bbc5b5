/*
 * Passes the teams screen's calls on to the services it was given and picks the cache policy for
 * the GraphQL lists. Fetching methods move the caller's handler on to the service.
 * requestTeamStats() takes no handler, so its caller gets no result from the call.
 */
#include "teams/serverteamsbackend.h"

#include "foundation/log.h"
#include "server/besttimeshelper.h"
#include "server/imageloader.h"
#include "teams/teamstatsrequest.h"

namespace velmora {

void ServerTeamsBackend::fetchTeams(const QString& userId, TeamsHandler handler)
{
    // A cached team list is good enough here, so a caller that needs a fresh one calls
    // clearCache() first.
    m_services.graphQL().fetch(GetTeamsQuery(userId), CachePolicy::CacheElseServer, std::move(handler));
}

void ServerTeamsBackend::clearCache() { m_services.graphQL().clearCache(); }

void ServerTeamsBackend::fetchTeamsToJoin(const QString& userId, TeamsToJoinHandler handler)
{
    m_services.graphQL().fetch(GetAllOtherTeamsToJoinQuery(userId), CachePolicy::CacheAndServer, std::move(handler));
}

void ServerTeamsBackend::fetchRequestedTeams(const QString& userId, RequestedTeamsHandler handler)
{
    m_services.graphQL().fetch(GetAlreadyRequestedTeamsQuery(userId), CachePolicy::CacheAndServer, std::move(handler));
}

void ServerTeamsBackend::fetchTopMembers(const QString& teamId, TopMembersHandler handler)
{
    // The qualification is needed: inside the class the plain name finds this two-argument member,
    // and the call would not compile.
    velmora::fetchTopMembers(m_services.graphQL(), teamId, std::move(handler));
}

void ServerTeamsBackend::requestTeamStats(const QString& teamId)
{
    // An unset function and a null channel are treated alike: nothing is sent, and the caller is
    // not told.
    VelmoraSocketManager* channel = m_services.channel ? m_services.channel() : nullptr;
    if (!channel) {
        LOG_DEBUG("Team statistics not asked: the live channel is not set up....");
        return;
    }
    velmora::requestTeamStats(*channel, m_services.defaults, teamId);
}

bool ServerTeamsBackend::sendRankedPage(const RankedMemberPages::Request& request, RankedMembersRequester::Completion done)
{
    // When this is false, done is not called, so the caller has to end the wait for that page
    // itself.
    return m_services.rankedPages.send(request, std::move(done));
}

void ServerTeamsBackend::fetchBestTimes(const QString& teamId, BestTimesCompletion done)
{
    m_services.bestTimes.getBestTimesFor(teamId, std::move(done));
}

void ServerTeamsBackend::loadImage(const QUrl& url, QSize shown, std::function<void(QImage)> done)
{
    // The loader's text argument is dropped, so the caller can judge the outcome only by the
    // image.
    m_services.images.load(url, shown, [done = std::move(done)](QImage image, QString) { done(std::move(image)); });
}

}  // namespace velmora
