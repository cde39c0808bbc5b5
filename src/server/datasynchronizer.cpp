#include "server/datasynchronizer.h"

#include "foundation/log.h"
#include "server/accountchannel.h"
#include "server/serversettings.h"
#include "server/uploadchannel.h"

#include <algorithm>

namespace velmora {

DataSynchronizer::DataSynchronizer(DBManager& database, Clock& clock, UploadChannel& channel,
                                   AccountChannel& account, NotificationCenter& notifications, Settings settings)
    : m_database(database)
    , m_channel(channel)
    , m_account(account)
    , m_settings(std::move(settings))
    , m_points(database, notifications)
    , m_executions(database, m_settings.maxMessageBytes)
    , m_memberStats(database, m_settings.liveProductivity)
{
    const TimeInterval interval = std::max(1.0, cycleInterval * m_settings.timerScale);
    m_timer = clock.schedule(interval, true, [this] { syncSoon(); });
}

DataSynchronizer::~DataSynchronizer()
{
    *m_alive = false;
    if (m_timer)
        m_timer->invalidate();
}

void DataSynchronizer::syncSoon()
{
    // A cycle that is still waiting covers this one: cycles never pile up behind a slow one.
    if (m_cycleQueued.exchange(true))
        return;
    m_queue.async([this] {
        m_cycleQueued = false;
        sync();
    });
}

void DataSynchronizer::waitUntilIdle()
{
    m_queue.sync([] {});
}

void DataSynchronizer::sync()
{
    if (m_settings.serverConfigured && !m_settings.serverConfigured()) {
        // One sentence for the whole program: the server access logs the same one.
        server::logSettingErrorOnce(server::noServerConfiguredMessage());
        return;
    }
    if (!m_channel.isChannelConnected()) {
        LOG_ERROR("DataSynchronization: Socket is not connected, requesting for socket reconnection...");
        m_account.connectSocketForUserState();
        return;
    }

    // Every upload carries the rows of the user the connection was opened for, and of no one else: another
    // user's rows wait in the database until that user's own connection takes them.
    const auto user = m_channel.connectedUserId();
    if (!user) {
        LOG_DEBUG("DataSynchronization: no user is signed in on the connection, nothing to upload....");
        return;
    }

    const Json points = m_points.getPointInfoToSendToServer(*user, m_ledger);
    if (!points.empty())
        m_channel.sendUpload(*user, QStringLiteral("DevicePoints"), Json{{"DevicePoints", points}}, {});
    else
        LOG_DEBUG("DataSynchronization: No device points to send to server...");

    const Json executions = m_executions.getWorkflowExecutionsToUpload(*user, m_ledger);
    if (!executions.empty())
        m_channel.sendUpload(*user, QStringLiteral("SaveWorkflowExecutionInfoEvent"), Json{{"data", executions}}, {});
    else
        LOG_DEBUG("DataSynchronization: No workflow execution to send..");

    ++m_totalExecutions;

    const Json stats = m_memberStats.pendingMemberStats(*user, m_ledger);
    std::weak_ptr<bool> alive = m_alive;
    m_channel.sendUpload(*user, QStringLiteral("MemberStats"), Json{{"member_stats", stats}},
                         [this, alive, stats](const Json& ack) {
                             if (!alive.lock())
                                 return;
                             m_queue.async([this, ack, stats] { m_memberStats.applyAcknowledgement(ack, stats, m_ledger); });
                         });
}

void DataSynchronizer::devicePointsResponseReceived(const Json& data)
{
    m_queue.async([this, data] { m_points.ProcessDevicePointsInfoResponse(&data, m_ledger); });
}

void DataSynchronizer::workflowExecutionsResponseReceived(const Json& data)
{
    m_queue.async([this, data] { m_executions.processWorkflowExeutionsResponseEvent(data, m_ledger); });
}

}  // namespace velmora
