#pragma once
// The program's channel and uploads, as the calculator's synchroniser factory makes them: settings and the
// device identity come from the server access; the account service provides the rest.
#include "server/livesync.h"

#include <memory>

namespace velmora {

class AccountChannel;
class DBManager;
class UserDefaults;

std::unique_ptr<LiveSync> makeLiveSync(DBManager& database, UserDefaults& defaults, AccountChannel& account);

}  // namespace velmora
