#pragma once
#include "platform/installedapplications.h"

namespace velmora::platform {

// A fixed list of installed applications, set by the test.
class FakeInstalledApplications : public InstalledApplications {
public:
    FakeInstalledApplications() = default;
    explicit FakeInstalledApplications(std::vector<AppIdentity> apps) : m_apps(std::move(apps)) {}

    void setApplications(std::vector<AppIdentity> apps) { m_apps = std::move(apps); }
    std::vector<AppIdentity> list() const override { return m_apps; }
    // The application whose path is `path`, from the list.
    std::optional<AppIdentity> applicationAt(const QString& path) const override;

private:
    std::vector<AppIdentity> m_apps;
};

}  // namespace velmora::platform
