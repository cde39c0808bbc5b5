/*
 * Builds the program's folder paths from the XDG variables, with fallbacks under the home folder;
 * only productDir(), and logsDir() through it, changes anything on disk.
 */
#include "foundation/paths.h"

#include "foundation/log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace velmora::paths {

namespace {
QString envDir(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset, empty or relative value is ignored: XDG_CONFIG_HOME=conf gives ~/.config.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + fallbackUnderHome;
}
}  // namespace

QString xdgConfigHome() { return envDir("XDG_CONFIG_HOME", QStringLiteral("/.config")); }

QString configDir() { return xdgConfigHome() + QStringLiteral("/Velmora"); }

QString productDir()
{
    const QString dir = envDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/Velmora");
    if (!QDir().mkpath(dir)) {
        LOG_ERROR(QStringLiteral("EEUtils: can't create support direcotry %1").arg(dir));
        return dir;
    }
    // Runs on each call, so a folder that already existed with wider permissions is narrowed to
    // 0700 as well.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

QString logsDir() { return productDir() + QStringLiteral("/Logs"); }

}  // namespace velmora::paths
