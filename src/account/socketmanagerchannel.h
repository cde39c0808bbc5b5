#pragma once
// The live channel as the account service drives it: the program's one socket manager, which exists while
// the tracking's synchroniser runs. Without it the request is logged and dropped; the synchroniser asks
// the account service again on its next cycle.
#include "account/accountports.h"

#include <functional>

namespace velmora {

class VelmoraSocketManager;

class SocketManagerChannel final : public LiveChannel {
public:
    using ManagerLookup = std::function<VelmoraSocketManager*()>;
    explicit SocketManagerChannel(ManagerLookup manager) : m_manager(std::move(manager)) {}

    void connectWithAuthorizationToken() override;
    void connectWithSemiPublicToken() override;
    void subscribeTo(const QString& channel) override;
    void dropSocket() override;

private:
    VelmoraSocketManager* manager(const char* what) const;

    ManagerLookup m_manager;
};

}  // namespace velmora
