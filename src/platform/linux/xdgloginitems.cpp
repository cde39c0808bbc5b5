/*
 * Turns starting at login on and off by writing or removing one autostart file per application id.
 * entryPath() is the gate for setEnabled() and isEnabled(): an id it refuses gives an empty path,
 * and nothing on disk is touched. The file is the only state kept, so there is nothing else to
 * hold in step with it.
 */
#include "platform/linux/xdgloginitems.h"

#include "foundation/log.h"
#include "foundation/paths.h"
#include "platform/private/applicationid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora::platform {

XdgLoginItems::XdgLoginItems(QString executablePath) : m_executablePath(std::move(executablePath)) {}

QString XdgLoginItems::defaultLauncherPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-launcher");
}

QString XdgLoginItems::entryPath(const QString& appId)
{
    if (!isApplicationId(appId))
        return {};
    return paths::xdgConfigHome() + QStringLiteral("/autostart/") + appId + QStringLiteral(".desktop");
}

QString XdgLoginItems::execArgument(const QString& path)
{
    // A line break would end the Exec line and begin a new key, so a path with control characters
    // is refused with an empty result.
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    // Inside a quoted Exec argument ", `, $ and \ take a backslash; "%" is doubled (field codes). The whole
    // value is then a desktop-entry string, in which every backslash is written twice.
    QString quoted;
    // The path /opt/a$b becomes /opt/a\$b here and /opt/a\\$b after the doubling below; 50%
    // becomes 50%%.
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    // Must follow the loop, as the backslashes added there need doubling too: a single one in the
    // path ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

bool XdgLoginItems::setEnabled(const QString& appId, bool enabled)
{
    const QString path = entryPath(appId);
    if (path.isEmpty()) {
        LOG_ERROR(QStringLiteral("LoginItems: refusing the application id '%1'").arg(appId));
        return false;
    }
    if (!enabled) {
        // An entry that is already absent counts as success.
        if (QFile::exists(path) && !QFile::remove(path)) {
            LOG_ERROR(QStringLiteral("LoginItems: can't remove %1").arg(path));
            return false;
        }
        return true;
    }

    const QString exec = execArgument(m_executablePath);
    // An empty path comes back as a pair of quotes, not as an empty string; the test for an
    // absolute path is what refuses it.
    if (exec.isEmpty() || !QFileInfo(m_executablePath).isAbsolute()) {
        LOG_ERROR(QStringLiteral("LoginItems: the launcher path '%1' can't be used in an autostart entry")
                      .arg(m_executablePath));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        LOG_ERROR(QStringLiteral("LoginItems: can't create %1").arg(QFileInfo(path).absolutePath()));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure leaves
    // an earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_ERROR(QStringLiteral("LoginItems: can't write %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Velmora Launcher\n"
                                         "Comment=Starts Velmora when you log in\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(exec);
    file.write(entry.toUtf8());
    // Also reports a failed write(), which is why that result is not looked at above.
    if (!file.commit()) {
        LOG_ERROR(QStringLiteral("LoginItems: can't write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool XdgLoginItems::isEnabled(const QString& appId) const
{
    const QString path = entryPath(appId);
    // Only existence counts, matching setEnabled(), which removes the file to disable; the content
    // is not read.
    return !path.isEmpty() && QFile::exists(path);
}

}  // namespace velmora::platform
