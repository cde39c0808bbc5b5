#pragma once
#include <QDateTime>
#include <QString>

namespace velmora {

// The local offset of `moment` as the server takes it: "Z" at zero, else sign, hours and minutes without a
// colon ("+0530", "-0330").
QString timeZoneOffsetText(const QDateTime& moment);

}  // namespace velmora
