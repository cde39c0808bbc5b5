#pragma once
// The live channel and the periodic uploads together, as the calculator's synchroniser factory makes
// them: the socket manager lives as long as the synchroniser that sends through it.
#include "server/datasynchronizer.h"
#include "server/velmorasocketmanager.h"

#include <memory>

namespace velmora {

class LiveSync final : public DataSynchroniser {
public:
    LiveSync(DBManager& database, Clock& clock, Executor& mainQueue, AccountChannel& account, ChannelAccess access,
             NotificationCenter& notifications, DataSynchronizer::Settings settings);
    ~LiveSync() override;

    VelmoraSocketManager& socketManager() { return *m_manager; }
    DataSynchronizer& synchronizer() { return *m_synchronizer; }

    // The program's one channel while a LiveSync exists (for the account service and the screens).
    static VelmoraSocketManager* sharedSocketManager();

private:
    std::unique_ptr<VelmoraSocketManager> m_manager;
    std::unique_ptr<DataSynchronizer> m_synchronizer;
};

}  // namespace velmora
