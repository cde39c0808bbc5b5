#pragma once
// The sentence every screen shows when a request cannot go out because the computer is offline.
#include <QString>

namespace velmora::server {

inline const QString kOfflineMessage = QStringLiteral("Failed. The Internet connection appears to be offline.");

}  // namespace velmora::server
