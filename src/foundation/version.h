#pragma once
#include <QByteArray>
#include <QString>

namespace velmora {

// The program's version ("1.0.0") and build number, fixed by the build.
QString appVersion();
QString buildNumber();

// The system's version as "major.minor.patch" from os-release's VERSION_ID ("12" -> "12.0.0");
// "0.0.0" when there is none.
QString osVersion();
// The same, worked out from the text of an os-release file.
QString osVersionFromOsRelease(const QByteArray& osRelease);

}  // namespace velmora
