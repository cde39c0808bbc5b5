#pragma once
// The sign-in window's picture for the gallery: the window program shows a stand-in provider page served on
// this machine and saves itself as a PNG file.
#include <QString>

namespace velmora {

// Saves the window's picture as `file`; false (after a message) when that failed.
bool saveSignInWindowPicture(const QString& file);

}  // namespace velmora
