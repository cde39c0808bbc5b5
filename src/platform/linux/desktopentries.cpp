#include "platform/linux/desktopentries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace velmora::platform {
namespace {

const QLatin1String desktopSuffix(".desktop");

QString lastIdSegment(const QString& id) { return id.mid(id.lastIndexOf(u'.') + 1); }

}  // namespace

QStringList DesktopEntries::applicationDirs()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList dirs{dataHome + QStringLiteral("/applications")};
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        dirs << dir + QStringLiteral("/applications");
    dirs.removeDuplicates();
    return dirs;
}

DesktopEntries::DesktopEntries(QStringList dirs, QStringList locales)
    : m_dirs(std::move(dirs)), m_locales(std::move(locales))
{
    reload();
}

void DesktopEntries::reload()
{
    QHash<QString, DesktopEntry> found;
    for (const QString& dir : m_dirs)
        scan(dir, QString(), found);
    m_entries.clear();
    for (DesktopEntry& entry : found) {
        if (!entry.hidden)
            m_entries.push_back(std::move(entry));
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const DesktopEntry& a, const DesktopEntry& b) {
        const int byName = QString::localeAwareCompare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.id < b.id;
    });
}

void DesktopEntries::scan(const QString& dir, const QString& prefix, QHash<QString, DesktopEntry>& found)
{
    const QFileInfoList infos = QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : infos) {
        if (info.isDir()) {
            if (!info.isSymLink())  // no loops through linked folders
                scan(info.filePath(), prefix + info.fileName() + u'-', found);
            continue;
        }
        if (!info.fileName().endsWith(desktopSuffix))
            continue;
        const QString id = prefix + info.fileName().chopped(desktopSuffix.size());
        if (found.contains(id))
            continue;
        if (auto entry = readDesktopEntry(info.filePath(), id, m_locales))
            found.insert(id, std::move(*entry));
    }
}

const DesktopEntry* DesktopEntries::byId(const QString& id) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const DesktopEntry& e) { return e.id == id; });
    return found == m_entries.end() ? nullptr : &*found;
}

const DesktopEntry* DesktopEntries::byPath(const QString& path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const DesktopEntry& e) {
        return e.path == path || (!canonical.isEmpty() && QFileInfo(e.path).canonicalFilePath() == canonical);
    });
    return found == m_entries.end() ? nullptr : &*found;
}

const DesktopEntry* DesktopEntries::forWindow(const QString& instance, const QString& windowClass, const QString& executable) const
{
    const auto first = [&](auto&& matches) -> const DesktopEntry* {
        // A visible entry wins over a NoDisplay one that matches as well.
        const DesktopEntry* hiddenMatch = nullptr;
        for (const DesktopEntry& entry : m_entries) {
            if (!matches(entry))
                continue;
            if (!entry.noDisplay)
                return &entry;
            if (!hiddenMatch)
                hiddenMatch = &entry;
        }
        return hiddenMatch;
    };
    QStringList names;
    for (const QString& name : {windowClass, instance}) {
        if (!name.isEmpty())
            names << name;
    }
    for (const QString& name : names) {
        if (auto* entry = first([&](const DesktopEntry& e) { return e.startupWMClass == name; }))
            return entry;
    }
    for (const QString& name : names) {
        if (auto* entry = first([&](const DesktopEntry& e) { return e.id.compare(name, Qt::CaseInsensitive) == 0; }))
            return entry;
    }
    for (const QString& name : names) {
        if (auto* entry = first([&](const DesktopEntry& e) { return lastIdSegment(e.id).compare(name, Qt::CaseInsensitive) == 0; }))
            return entry;
    }
    const QString program = QFileInfo(executable).fileName();
    if (!program.isEmpty()) {
        if (auto* entry = first([&](const DesktopEntry& e) { return e.program == program; }))
            return entry;
    }
    return nullptr;
}

AppIdentity DesktopEntries::identityOf(const DesktopEntry& entry)
{
    AppIdentity app;
    app.bundleId = entry.id;
    app.name = entry.name;
    app.path = entry.path;
    app.icon = entry.icon;
    return app;
}

}  // namespace velmora::platform
