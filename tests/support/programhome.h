#pragma once
// A home folder of the test's own for the real program: the config and runtime folders it needs, and the
// environment that points it there (with a given session bus, or none).
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace velmora::testsupport {

inline void prepareProgramHome(const QString& home)
{
    QDir().mkpath(home + QStringLiteral("/.config/Velmora"));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

inline QProcessEnvironment programEnvironment(const QString& home, const QString& sessionBus = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    if (sessionBus.isEmpty())
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

}  // namespace velmora::testsupport
