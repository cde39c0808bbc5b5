#include "server/livesync.h"

#include "database/dbmanager.h"

#include <algorithm>
#include <atomic>

namespace velmora {

namespace {

std::atomic<VelmoraSocketManager*> g_shared{nullptr};

// Whoever the database's current state says is signed in: the account service replaces that state.
class CurrentSignedInState final : public SignedInState {
public:
    explicit CurrentSignedInState(DBManager& database) : m_database(database) {}
    UserState userState() const override { return m_database.signedInState()->userState(); }
    std::optional<QString> loggedInUserId() const override { return m_database.signedInState()->loggedInUserId(); }
    std::optional<QString> userId() const override { return m_database.signedInState()->userId(); }
    std::optional<QString> enterpriseId() const override { return m_database.signedInState()->enterpriseId(); }
    std::uint64_t signInGeneration() const override { return m_database.signedInState()->signInGeneration(); }

private:
    DBManager& m_database;
};

}  // namespace

LiveSync::LiveSync(DBManager& database, Clock& clock, Executor& mainQueue, AccountChannel& account, ChannelAccess access,
                   NotificationCenter& notifications, DataSynchronizer::Settings settings)
    : m_manager(std::make_unique<VelmoraSocketManager>(clock, mainQueue, std::make_shared<CurrentSignedInState>(database), account,
                                                       std::move(access), notifications))
    , m_synchronizer(std::make_unique<DataSynchronizer>(database, clock, *m_manager, account, notifications,
                                                        settings))
{
    // The upload's ack wait follows the server timers' scale, as the cycle does.
    SocketIoClient::Options options;
    options.ackTimeout = std::max(1.0, options.ackTimeout * settings.timerScale);
    m_manager->setClientOptions(options);
    m_manager->setUploadReplies(m_synchronizer.get());
    g_shared = m_manager.get();
}

LiveSync::~LiveSync()
{
    g_shared = nullptr;
    m_manager->setUploadReplies(nullptr);
    m_synchronizer.reset();
}

VelmoraSocketManager* LiveSync::sharedSocketManager() { return g_shared.load(); }

}  // namespace velmora
