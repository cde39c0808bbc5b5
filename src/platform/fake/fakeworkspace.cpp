#include "platform/fake/fakeworkspace.h"

namespace velmora::platform {

void FakeWorkspace::activate(const AppIdentity& app)
{
    if (m_frontmost == app)
        return;
    m_frontmost = app;
    if (m_started)
        Q_EMIT applicationActivated(app);
}

void FakeWorkspace::simulateSleep()
{
    if (m_started)
        Q_EMIT willSleep();
}

void FakeWorkspace::simulateWake()
{
    if (m_started)
        Q_EMIT didWake();
}

}  // namespace velmora::platform
