#pragma once
#include "platform/appidentity.h"

#include <vector>

namespace velmora::platform {

// The applications installed for the user (the visible .desktop entries of the XDG data dirs), with the
// same identities the workspace reports for their windows. Nothing here ever runs an entry.
class InstalledApplications {
public:
    virtual ~InstalledApplications() = default;
    virtual std::vector<AppIdentity> list() const = 0;
};

}  // namespace velmora::platform
