#pragma once
// The profile tab's services in the program: the local figures and applications from the shared database,
// the live channel, the remote pictures and the installed applications' icons.
#include "ui/profile/profilescreen.h"

namespace velmora {

namespace platform {
class InstalledApplications;
}

// Everything but the ports, which the caller sets.
struct ProfileScreenExtras {
    std::function<bool()> channelConnected;
    std::function<void()> sendProfileViewNotice;
    std::function<std::optional<QVariantMap>()> localLifetimeStats;
    std::function<std::optional<QMap<QString, int>>()> mostActiveTasks;
    std::function<std::optional<QString>(const QString&)> appPathForName;
    std::function<QImage(const QString&, const QString&)> applicationIcon;
    std::function<void(widgets::ImageView*, const QUrl&, std::function<void(bool)>)> loadPicture;
};

ProfileScreenExtras programProfileExtras(const platform::InstalledApplications& applications);

}  // namespace velmora
