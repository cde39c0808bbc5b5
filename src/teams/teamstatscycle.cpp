#include "teams/teamstatscycle.h"

#include "foundation/log.h"

namespace velmora {

namespace {
constexpr int kOfflineTick = 4;
}

TeamStatsCycle::TeamStatsCycle(Clock& clock, double intervalSeconds, Hooks hooks)
    : m_clock(clock), m_interval(intervalSeconds), m_hooks(std::move(hooks))
{
}

TeamStatsCycle::~TeamStatsCycle() { stop(); }

void TeamStatsCycle::select(const QString& teamId)
{
    m_selected = teamId;
    stop();
    tick();
    m_timer = m_clock.schedule(m_interval, true, [this] { tick(); });
}

void TeamStatsCycle::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void TeamStatsCycle::tick()
{
    LOG_DEBUG(QStringLiteral("timer fired and no of socket Attempt: ") + QString::number(m_attempts));
    if (!m_selected || !m_hooks.authorized || !m_hooks.authorized())
        return;
    if (m_attempts == 0) {
        m_attempts = 1;
        send();
        return;
    }
    // An unanswered request is asked again on every tick: it may have been lost while the channel was down or
    // the server silent, and waiting for it would keep the figures away for ticks after the server is back.
    if (++m_attempts < kOfflineTick) {
        if (m_hooks.reloadTable)
            m_hooks.reloadTable();
        send();
        return;
    }
    if (m_hooks.showOffline)
        m_hooks.showOffline();
    m_attempts = 0;
    send();
}

void TeamStatsCycle::askAgainIfAwaited()
{
    if (!isRunning() || !m_selected || m_attempts == 0 || !m_hooks.authorized || !m_hooks.authorized())
        return;
    send();
}

void TeamStatsCycle::send()
{
    if (m_hooks.request)
        m_hooks.request(*m_selected);
}

std::optional<QVariantMap> TeamStatsCycle::receive(const QVariantMap& stats)
{
    m_attempts = 0;
    const QVariant team = stats.value(QStringLiteral("teamID"));
    if (stats.isEmpty() || team.typeId() != QMetaType::QString || !m_selected || team.toString() != *m_selected)
        return std::nullopt;
    m_lastStats.insert(*m_selected, stats);
    return stats;
}

std::optional<QVariantMap> TeamStatsCycle::lastStats(const QString& teamId) const
{
    const auto found = m_lastStats.constFind(teamId);
    return found == m_lastStats.constEnd() ? std::nullopt : std::optional<QVariantMap>(*found);
}

}  // namespace velmora
