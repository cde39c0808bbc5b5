#pragma once
// The periodic uploader: every 120 seconds (times the network timer scale) one cycle on its own serial
// queue sends the device points, the workflow executions and the member statistics while the channel is
// up, or asks the account service to connect when it is down. The server's confirmations are applied on
// the same queue, so what was sent has one owner and the main thread never waits on the database.
#include "foundation/clock.h"
#include "foundation/serialqueue.h"
#include "server/memberstatsupload.h"
#include "server/profilestatshelper.h"
#include "server/uploadledger.h"
#include "server/uploadreplies.h"
#include "server/workflowexecutionhelper.h"
#include "tracking/servicehooks.h"

#include <atomic>
#include <functional>
#include <optional>

namespace velmora {

class AccountChannel;
class DBManager;
class NotificationCenter;
class UploadChannel;

class DataSynchronizer final : public DataSynchroniser, public UploadReplies {
public:
    static constexpr TimeInterval cycleInterval = 120.0;

    struct Settings {
        // False: no product server configured; the cycles only say so, once.
        std::function<bool()> serverConfigured;
        double timerScale = 1.0;
        std::function<std::optional<QString>()> liveProductivity;
        std::size_t maxMessageBytes = maxUploadMessageBytes;
    };

    // Schedules the repeating cycle on `clock` from the calling thread; the first cycle runs one interval
    // after creation.
    DataSynchronizer(DBManager& database, Clock& clock, UploadChannel& channel, AccountChannel& account,
                     NotificationCenter& notifications, Settings settings);
    ~DataSynchronizer() override;

    // One cycle, on the synchroniser's queue (the timer's job; tests call it too).
    void syncSoon();
    // Waits until the cycles and confirmations handed to the queue so far have run (tests).
    void waitUntilIdle();
    int totalExecutions() const { return m_totalExecutions.load(); }

    void devicePointsResponseReceived(const Json& data) override;
    void workflowExecutionsResponseReceived(const Json& data) override;

private:
    void sync();

    DBManager& m_database;
    UploadChannel& m_channel;
    AccountChannel& m_account;
    Settings m_settings;
    ProfileStatsHelper m_points;
    WorkflowExecutionHelper m_executions;
    MemberStatsUpload m_memberStats;
    UploadLedger m_ledger;  // only on m_queue
    std::atomic<int> m_totalExecutions{0};
    std::atomic<bool> m_cycleQueued{false};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TimerPtr m_timer;
    SerialQueue m_queue{"DataSynchronizer queue"};  // last: stops first, while the rest still stands
};

}  // namespace velmora
