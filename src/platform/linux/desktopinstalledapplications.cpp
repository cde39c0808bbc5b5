#include "platform/linux/desktopinstalledapplications.h"

#include <QFileInfo>

namespace velmora::platform {

std::vector<AppIdentity> DesktopInstalledApplications::list() const
{
    std::vector<AppIdentity> apps;
    for (const DesktopEntry& entry : m_entries.entries()) {
        if (!entry.noDisplay)
            apps.push_back(DesktopEntries::identityOf(entry));
    }
    return apps;
}

std::optional<AppIdentity> DesktopInstalledApplications::applicationAt(const QString& path) const
{
    if (const DesktopEntry* entry = m_entries.byPath(path))
        return DesktopEntries::identityOf(*entry);
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.fileName().endsWith(QLatin1String(".desktop"))) {
        // An entry outside the data dirs: its id is its file name.
        if (auto entry = readDesktopEntry(path, info.completeBaseName(), environmentLocaleKeys()); entry && !entry->hidden)
            return DesktopEntries::identityOf(*entry);
        return std::nullopt;
    }
    if (const DesktopEntry* entry = m_entries.forWindow({}, {}, path)) {
        AppIdentity app = DesktopEntries::identityOf(*entry);
        app.path = path;
        return app;
    }
    return executableIdentity(path);
}

AppIdentity executableIdentity(const QString& executable)
{
    AppIdentity app;
    app.bundleId = app.name = QFileInfo(executable).fileName();
    app.path = executable;
    return app;
}

}  // namespace velmora::platform
