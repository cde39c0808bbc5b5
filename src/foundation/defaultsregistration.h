#pragma once
// The program's built-in defaults: the `velmora-defaults` property list, registered (never written) in the
// standard settings and in the suite shared with the launcher at every start.
#include <QString>

namespace velmora {

class UserDefaults;

// Inside the program's Qt resources (target velmora::resources).
inline const QString velmoraDefaultsResource = QStringLiteral(":/velmora-defaults.plist");

// Reads the property list at `path` and registers its dictionary in both stores. A file that is missing,
// unreadable, malformed or not a dictionary registers nothing and gives false with `error` naming the file.
bool registerDefaultsFromPlist(const QString& path, UserDefaults& standard, UserDefaults& sharedSuite,
                               QString* error = nullptr);
// The resource into UserDefaults::standard() and UserDefaults::sharedSuite().
bool registerDefaultsFromPlist(QString* error = nullptr);

}  // namespace velmora
