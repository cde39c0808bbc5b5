#pragma once
// One application entry of the XDG data dirs (a .desktop file), as far as identifying applications needs
// it. Its Exec= line is read only for the program's name; nothing here ever runs it.
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::platform {

struct DesktopEntry {
    QString id;  // the desktop-file id without ".desktop": "org.gnome.Terminal"
    QString path;
    QString name;  // localized
    QString icon;
    QString startupWMClass;
    QString program;  // file name of the program Exec= (or TryExec=) starts: "gnome-terminal"
    bool noDisplay = false;
    bool hidden = false;  // a deleted entry: it also hides entries with the same id in later dirs
};

// The locale's keys to try for a localized value, most specific first, from LC_ALL, LC_MESSAGES or LANG
// ("de_DE.UTF-8@euro" gives de_DE@euro, de_DE, de@euro, de).
QStringList localeKeys(const QString& locale);
QStringList environmentLocaleKeys();

// Reads the [Desktop Entry] group of an application entry; nothing for unreadable files, other types or
// entries without a name.
std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id, const QStringList& locales);

}  // namespace velmora::platform
