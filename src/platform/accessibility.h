#pragma once
#include <QObject>
#include <QString>

namespace velmora::platform {

// Whether the program may watch global input: granted where XInput2 works on the display.
class AccessibilityPermission : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isTrusted() const = 0;
    // Why it is refused, for the user ("Velmora needs an X11 session to track activities."); empty when trusted.
    virtual QString refusalReason() const = 0;
    // Shows the user where the permission is given, where the desktop has such a place; false otherwise.
    virtual bool openSettings() = 0;

Q_SIGNALS:
    void permissionChanged();
};

}  // namespace velmora::platform
