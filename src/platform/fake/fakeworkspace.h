#pragma once
#include "platform/workspace.h"

namespace velmora::platform {

// A workspace driven by the test: the frontmost application, the running ones, sleep and wake.
class FakeWorkspace : public Workspace {
    Q_OBJECT
public:
    using Workspace::Workspace;

    void start() override { m_started = true; }
    bool isStarted() const { return m_started; }
    std::optional<AppIdentity> frontmostApplication() const override { return m_frontmost; }
    std::vector<AppIdentity> runningApplications() const override { return m_running; }
    AppIdentity currentApplication() const override { return m_current; }

    void setCurrentApplication(const AppIdentity& app) { m_current = app; }
    void setRunningApplications(std::vector<AppIdentity> apps) { m_running = std::move(apps); }
    // Brings `app` to the front; reported (once started) unless it already is in front.
    void activate(const AppIdentity& app);
    void simulateSleep();
    void simulateWake();

private:
    bool m_started = false;
    std::optional<AppIdentity> m_frontmost;
    std::vector<AppIdentity> m_running;
    AppIdentity m_current;
};

}  // namespace velmora::platform
