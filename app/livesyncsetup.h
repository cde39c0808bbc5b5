#pragma once
// The program's channel and uploads, as the calculator's synchroniser factory makes them: settings and the
// device identity come from the server access; the account service provides the user, its token and the
// events' handlers.
#include "server/livesync.h"

#include <memory>

namespace velmora {

class AccountService;
class DBManager;
class UserDefaults;
namespace server {
class OpenDeviceManager;
}

std::unique_ptr<LiveSync> makeLiveSync(DBManager& database, UserDefaults& defaults, AccountService& account,
                                       server::OpenDeviceManager& devices);

}  // namespace velmora
