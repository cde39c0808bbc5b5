#pragma once
#include "platform/appidentity.h"

#include <optional>
#include <vector>

namespace velmora::platform {

// The applications installed for the user (the visible .desktop entries of the XDG data dirs), with the
// same identities the workspace reports for their windows. Nothing here ever runs an entry.
class InstalledApplications {
public:
    virtual ~InstalledApplications() = default;
    // Sorted by name.
    virtual std::vector<AppIdentity> list() const = 0;
    // What an application's path (a .desktop file or an executable, as in AppIdentity::path) tells: its id,
    // name and icon; nothing when the path is neither a known entry nor an existing file.
    virtual std::optional<AppIdentity> applicationAt(const QString& path) const = 0;
};

}  // namespace velmora::platform
