#include "platform/fake/fakeinputmonitor.h"

#include <utility>

namespace velmora::platform {

bool FakeInputMonitor::start(QString* error)
{
    ++m_startCount;
    if (!m_startError.isEmpty()) {
        if (error)
            *error = m_startError;
        return false;
    }
    m_running = true;
    return true;
}

void FakeInputMonitor::simulate(InputEventKind kind, int count)
{
    if (!m_running)
        return;
    for (int i = 0; i < count; ++i)
        Q_EMIT inputEvent(kind);
}

void FakeInputMonitor::arrive(InputEventKind kind, qint64 arrivalMs, int count)
{
    if (!m_running)
        return;
    bool wasEmpty = false;
    for (int i = 0; i < count; ++i)
        wasEmpty = m_tally.add(kind, arrivalMs) || wasEmpty;
    if (wasEmpty)
        Q_EMIT inputWaiting();
}

void FakeInputMonitor::arriveUnread(InputEventKind kind, qint64 arrivalMs, int count)
{
    if (m_running)
        m_unread.emplace_back(kind, arrivalMs, count);
}

void FakeInputMonitor::catchUp()
{
    for (const auto& [kind, arrivalMs, count] : std::exchange(m_unread, {})) {
        for (int i = 0; i < count; ++i)
            m_tally.add(kind, arrivalMs);
    }
}

void FakeInputMonitor::simulateLoss(const QString& reason)
{
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT stopped(reason);
}

}  // namespace velmora::platform
