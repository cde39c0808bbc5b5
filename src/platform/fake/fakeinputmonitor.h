#pragma once
#include "platform/inputmonitor.h"
#include "platform/inputtally.h"

#include <tuple>
#include <vector>

namespace velmora::platform {

// An input monitor driven by the test: it reports what the test makes it report.
class FakeInputMonitor : public InputMonitor {
    Q_OBJECT
public:
    using InputMonitor::InputMonitor;

    bool start(QString* error = nullptr) override;
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

    // The next start() fails with this error (empty: it succeeds).
    void setStartError(const QString& error) { m_startError = error; }
    int startCount() const { return m_startCount; }

    // Reports `count` events of `kind`, as if the user made them in another application.
    void simulate(InputEventKind kind, int count = 1);
    // Counts `count` events of `kind` that arrived at `arrivalMs` (ms since 1970), as a monitor that counts on
    // a thread of its own does: they wait to be taken, and the first of them says so (inputWaiting).
    void arrive(InputEventKind kind, qint64 arrivalMs, int count = 1);
    // Events that reached the monitor but wait to be read: counted only when it is asked to catch up.
    void arriveUnread(InputEventKind kind, qint64 arrivalMs, int count = 1);
    InputArrivals takeInput() override { return m_tally.take(); }
    void catchUp() override;
    // Stops on its own, as when the display goes away.
    void simulateLoss(const QString& reason);

private:
    bool m_running = false;
    int m_startCount = 0;
    QString m_startError;
    InputTally m_tally;
    std::vector<std::tuple<InputEventKind, qint64, int>> m_unread;
};

}  // namespace velmora::platform
