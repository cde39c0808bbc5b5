#pragma once
#include <QMetaType>
#include <QString>

namespace velmora::platform {

// An application as the program knows it.
struct AppIdentity {
    // The desktop-file id ("org.gnome.Terminal"), found from the window's class and pid; else the window
    // class. This is what workflows store as the application's id.
    QString bundleId;
    // The .desktop entry's localized Name, else the window class: a task's name, a workflow app's appName.
    QString name;
    // The .desktop file when known, else the executable: a workflow app's appPath.
    QString path;
    // An icon theme name or an absolute image file, resolved from the entry or the window; may be empty.
    QString icon;
    qint64 pid = 0;

    bool isValid() const { return !bundleId.isEmpty() || !name.isEmpty(); }
    friend bool operator==(const AppIdentity&, const AppIdentity&) = default;
};

}  // namespace velmora::platform

Q_DECLARE_METATYPE(velmora::platform::AppIdentity)
