#pragma once
// The application entries of the XDG data dirs, and which of them a window or a path belongs to.
#include "platform/appidentity.h"
#include "platform/linux/desktopentry.h"

#include <QHash>

#include <vector>

namespace velmora::platform {

class DesktopEntries {
public:
    // The applications folders, most important first: $XDG_DATA_HOME's, then those of $XDG_DATA_DIRS.
    static QStringList applicationDirs();

    explicit DesktopEntries(QStringList dirs = applicationDirs(), QStringList locales = environmentLocaleKeys());
    // Reads the folders again (an entry of an earlier folder wins over one with the same id in a later one).
    void reload();

    // Every entry that is not hidden, NoDisplay ones included (they still name their windows).
    const std::vector<DesktopEntry>& entries() const { return m_entries; }
    const DesktopEntry* byId(const QString& id) const;
    const DesktopEntry* byPath(const QString& path) const;
    // The entry of a window: its WM_CLASS (instance and class) against StartupWMClass and the ids, then the
    // file name of its executable against the program the entries start.
    const DesktopEntry* forWindow(const QString& instance, const QString& windowClass, const QString& executable) const;

    static AppIdentity identityOf(const DesktopEntry& entry);

private:
    void scan(const QString& dir, const QString& prefix, QHash<QString, DesktopEntry>& found);

    QStringList m_dirs;
    QStringList m_locales;
    std::vector<DesktopEntry> m_entries;
};

}  // namespace velmora::platform
