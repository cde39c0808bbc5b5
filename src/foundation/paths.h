#pragma once
#include <QString>

namespace velmora::paths {

// $XDG_CONFIG_HOME/Velmora: the settings files.
QString configDir();
// $XDG_DATA_HOME/Velmora: the product folder (database, caches), created with mode 0700 on first use.
QString productDir();
// $XDG_DATA_HOME/Velmora/Logs
QString logsDir();
// $XDG_CONFIG_HOME
QString xdgConfigHome();

}  // namespace velmora::paths
