/*
 * Declares a backend that forwards each override to a bundle of lookup functions and references
 * fixed at construction. It owns none of the referenced services, so they must outlive it.
 */
#pragma once
// The teams screen's backend in the program: the GraphQL client, the live channel, the REST helpers and
// the picture loader of the server access.
#include "teams/teamsbackend.h"

#include <functional>

namespace velmora {

class UserDefaults;
class VelmoraSocketManager;

namespace server {
class BestTimesHelper;
class ImageLoader;
}  // namespace server

class ServerTeamsBackend final : public TeamsBackend {
public:
    // The references must be bound when the bundle is built and cannot be bound anew, so a backend
    // keeps the same services for life.
    struct Services {
        // Called for each GraphQL request and its result not kept. It must be set: calling an
        // empty std::function throws std::bad_function_call.
        std::function<GraphQLClient&()> graphQL;
        // May be unset or return null; requestTeamStats() checks both.
        std::function<VelmoraSocketManager*()> channel;
        const UserDefaults& defaults;
        const RankedMembersRequester& rankedPages;
        const server::BestTimesHelper& bestTimes;
        server::ImageLoader& images;
        // Called without a check by isConfigured(), so it must be set as well.
        std::function<bool()> configured;
    };
    explicit ServerTeamsBackend(Services services) : m_services(std::move(services)) {}

    bool isConfigured() const override { return m_services.configured(); }
    void fetchTeams(const QString& userId, TeamsHandler handler) override;
    void clearCache() override;
    void fetchTeamsToJoin(const QString& userId, TeamsToJoinHandler handler) override;
    void fetchRequestedTeams(const QString& userId, RequestedTeamsHandler handler) override;
    void fetchTopMembers(const QString& teamId, TopMembersHandler handler) override;
    void requestTeamStats(const QString& teamId) override;
    bool sendRankedPage(const RankedMemberPages::Request& request, RankedMembersRequester::Completion done) override;
    void fetchBestTimes(const QString& teamId, BestTimesCompletion done) override;
    void loadImage(const QUrl& url, QSize shown, std::function<void(QImage)> done) override;

private:
    Services m_services;
};

}  // namespace velmora
