#pragma once
#include <QFont>

namespace velmora {

// "Source Sans Pro" at the given pixel size, or the system font when that family is not installed.
QFont statsFont(int pixelSize);

}  // namespace velmora
