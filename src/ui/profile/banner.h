#pragma once
// The master window's banner as the profile tab uses it: five seconds, nothing while there is no banner.
#include "foundation/enums.h"

#include <QString>

namespace velmora::profile {

void showBanner(const QString& message, MessageType type);

}  // namespace velmora::profile
