#pragma once
#include <QString>

namespace velmora::launcher {

// The settings file velmora shares with its launcher:
// $XDG_CONFIG_HOME/Velmora/group.org.velmora.Velmora.share.conf (XDG_CONFIG_HOME defaults to ~/.config).
QString sharedSuitePath();

// Whether the user asked for velmora at login: OPEN_AT_LOGIN in [General] of `suitePath`, else the launcher's
// own default. A file that cannot be read counts as "no", and `problem` then says why; the file is never
// written.
bool readOpenAtLogin(const QString& suitePath, QString* problem);

}  // namespace velmora::launcher
