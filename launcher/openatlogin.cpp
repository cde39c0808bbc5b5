/*
 * Finds the shared settings file and settles one yes-or-no answer from it. A stored value wins; a
 * missing file or key falls back to the defaults built into the launcher, and to no if those lack
 * the key as well. A file that exists but can't be read gives no instead of that default.
 */
#include "openatlogin.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace velmora::launcher {

namespace {
const QString openAtLoginKey = QStringLiteral("OPEN_AT_LOGIN");
const QString defaultsResource = QStringLiteral(":/launcher-defaults.conf");

// velmora stores booleans as INI text ("true"/"false"); reading them the same way keeps the two programs of
// one mind about the same file.
bool isTrue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    // A number counts as true unless it is 0, so "2" is true; other words such as "on" convert to
    // 0 and are false.
    return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
}
}  // namespace

QString sharedSuitePath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is treated as if the variable were unset.
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(configHome) + QStringLiteral("/Velmora/group.org.velmora.Velmora.share.conf");
}

bool readOpenAtLogin(const QString& suitePath, QString* problem)
{
    const QSettings defaults(defaultsResource, QSettings::IniFormat);
    const bool byDefault = isTrue(defaults.value(openAtLoginKey, false));

    const QFileInfo file(suitePath);
    if (!file.exists())
        return byDefault;
    if (!file.isFile() || !file.isReadable()) {
        *problem = QStringLiteral("%1 is not a readable file").arg(suitePath);
        return false;
    }
    const QSettings suite(suitePath, QSettings::IniFormat);
    if (suite.status() != QSettings::NoError) {
        *problem = QStringLiteral("%1 could not be read as a settings file").arg(suitePath);
        return false;
    }
    const QVariant stored = suite.value(openAtLoginKey);
    return stored.isValid() ? isTrue(stored) : byDefault;
}

}  // namespace velmora::launcher
