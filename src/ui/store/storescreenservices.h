#pragma once
// What the store tab needs of the rest of the program. app/ hands in the real services; tests and the
// gallery hand in their own.
#include "foundation/enums.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {
class Clock;
class NotificationCenter;
class UserDefaults;
namespace server {
class ImageLoader;
}
namespace store {
class StoreService;
}

// The signed-in user as the store shows them.
struct StoreUser {
    QString id;
    std::optional<QString> fullname;
    std::optional<QString> email;
    std::optional<QString> companyName;
    std::optional<QString> thumbnailUrl;
};

struct StoreScreenServices {
    const store::StoreService& service;
    std::function<UserState()> userState;
    std::function<std::optional<StoreUser>()> user;
    // Looks the user's country up again; announces DidLoadCountryNotification when done.
    std::function<void()> setupCountry;
    UserDefaults& defaults;
    Clock& clock;
    NotificationCenter& notifications;
    server::ImageLoader& images;
    // Opens a web address in the desktop's browser; false when it could not.
    std::function<bool(const QUrl&)> openUrl;
};

}  // namespace velmora
