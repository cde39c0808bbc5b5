#pragma once
// Stand-ins for the platform services the gallery's views talk to.
#include "platform/accessibility.h"
#include "platform/installedapplications.h"

namespace velmora::gallery {

class SampleApplications final : public platform::InstalledApplications {
public:
    std::vector<platform::AppIdentity> list() const override
    {
        return {
            {QStringLiteral("org.example.Editor"), QStringLiteral("Text Editor"), {}, {}, 0},
            {QStringLiteral("org.example.Terminal"), QStringLiteral("Terminal"), {}, {}, 0},
            {QStringLiteral("org.example.Browser"), QStringLiteral("Web Browser"), {}, {}, 0},
            {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), {}, {}, 0},
            {QStringLiteral("org.example.Calendar"), QStringLiteral("Calendar"), {}, {}, 0},
        };
    }
};

class RefusedPermission final : public platform::AccessibilityPermission {
public:
    bool isTrusted() const override { return false; }
    QString refusalReason() const override { return QStringLiteral("Input tracking needs an X11 session."); }
    bool openSettings() override { return false; }
};

}  // namespace velmora::gallery
