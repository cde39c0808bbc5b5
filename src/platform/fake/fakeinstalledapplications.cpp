#include "platform/fake/fakeinstalledapplications.h"

#include <algorithm>

namespace velmora::platform {

std::optional<AppIdentity> FakeInstalledApplications::applicationAt(const QString& path) const
{
    const auto found = std::find_if(m_apps.begin(), m_apps.end(), [&](const AppIdentity& app) { return app.path == path; });
    if (found == m_apps.end())
        return std::nullopt;
    return *found;
}

}  // namespace velmora::platform
