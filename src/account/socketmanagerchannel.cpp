#include "account/socketmanagerchannel.h"

#include "foundation/log.h"
#include "server/velmorasocketmanager.h"

namespace velmora {

VelmoraSocketManager* SocketManagerChannel::manager(const char* what) const
{
    VelmoraSocketManager* manager = m_manager ? m_manager() : nullptr;
    if (!manager)
        LOG_DEBUG(QStringLiteral("AccountService: no live channel yet, so not asked to ") + QLatin1String(what)
                  + QStringLiteral("...."));
    return manager;
}

void SocketManagerChannel::connectWithAuthorizationToken()
{
    if (VelmoraSocketManager* channel = manager("connect with the access token"))
        channel->connectWithAuthorizationToken();
}

void SocketManagerChannel::connectWithSemiPublicToken()
{
    if (VelmoraSocketManager* channel = manager("connect with the device token"))
        channel->connectWithSemiPublicToken();
}

void SocketManagerChannel::subscribeTo(const QString& channelName)
{
    if (VelmoraSocketManager* channel = manager("subscribe"))
        channel->subscribeTo(channelName);
}

void SocketManagerChannel::dropSocket()
{
    if (VelmoraSocketManager* channel = manager("drop the connection"))
        channel->dropSocket();
}

}  // namespace velmora
