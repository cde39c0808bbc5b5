#pragma once
#include "platform/accessibility.h"

namespace velmora::platform {

// The accessibility permission as the test sets it; granted until told otherwise.
class FakeAccessibility : public AccessibilityPermission {
    Q_OBJECT
public:
    using AccessibilityPermission::AccessibilityPermission;

    bool isTrusted() const override { return m_trusted; }
    QString refusalReason() const override { return m_trusted ? QString() : m_reason; }
    bool openSettings() override;

    // Grants or refuses the permission; a change is announced with permissionChanged().
    void setTrusted(bool trusted, const QString& reason = QStringLiteral("Velmora needs an X11 session to track activities."));
    int openSettingsCount() const { return m_openSettingsCount; }
    // What openSettings() answers.
    void setCanOpenSettings(bool can) { m_canOpenSettings = can; }

private:
    bool m_trusted = true;
    bool m_canOpenSettings = false;
    int m_openSettingsCount = 0;
    QString m_reason;
};

}  // namespace velmora::platform
