#include "platform/fake/fakeaccessibility.h"

namespace velmora::platform {

bool FakeAccessibility::openSettings()
{
    ++m_openSettingsCount;
    return m_canOpenSettings;
}

void FakeAccessibility::setTrusted(bool trusted, const QString& reason)
{
    const bool changed = trusted != m_trusted;
    m_trusted = trusted;
    m_reason = reason;
    if (changed)
        Q_EMIT permissionChanged();
}

}  // namespace velmora::platform
