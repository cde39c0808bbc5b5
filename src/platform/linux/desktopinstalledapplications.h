#pragma once
#include "platform/installedapplications.h"
#include "platform/linux/desktopentries.h"

namespace velmora::platform {

// The installed applications of the XDG data dirs; NoDisplay entries are left out of the list.
class DesktopInstalledApplications : public InstalledApplications {
public:
    explicit DesktopInstalledApplications(DesktopEntries entries = DesktopEntries()) : m_entries(std::move(entries)) {}

    std::vector<AppIdentity> list() const override;
    std::optional<AppIdentity> applicationAt(const QString& path) const override;

private:
    DesktopEntries m_entries;
};

// The identity of an executable that no entry names: its file name is id and name, its path the path.
AppIdentity executableIdentity(const QString& executable);

}  // namespace velmora::platform
