#pragma once
#include "platform/inputmonitor.h"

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
    // Stops on its own, as when the display goes away.
    void simulateLoss(const QString& reason);

private:
    bool m_running = false;
    int m_startCount = 0;
    QString m_startError;
};

}  // namespace velmora::platform
