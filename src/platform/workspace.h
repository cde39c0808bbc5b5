#pragma once
// The desktop's applications: which one is in front, which run, and sleep and wake of the machine.
#include "platform/appidentity.h"

#include <QObject>
#include <optional>
#include <vector>

namespace velmora::platform {

class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Begins watching; activation, sleep and wake signals come only after this.
    virtual void start() = 0;
    virtual std::optional<AppIdentity> frontmostApplication() const = 0;
    virtual std::vector<AppIdentity> runningApplications() const = 0;
    // The identity of this program itself (a switch to it is not a task change).
    virtual AppIdentity currentApplication() const = 0;

Q_SIGNALS:
    // A different application came to the front. Repeats are not reported: neither the same window again
    // nor another window of the application already in front.
    void applicationActivated(const velmora::platform::AppIdentity& app);
    void willSleep();
    void didWake();
    // The connection to the display server is gone (the X session ended, the server crashed): the
    // toolkit ends the process right after, so the program's termination steps must run now.
    void displayLost();
};

}  // namespace velmora::platform
