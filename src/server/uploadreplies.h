#pragma once
// Where the server's answers to the uploads go: the data synchroniser, which applies them on its own
// queue (it alone knows what was sent).
#include "server/channelmessage.h"

namespace velmora {

class UploadReplies {
public:
    virtual ~UploadReplies() = default;
    // The "data" object of "DevicePointsResponseEvent".
    virtual void devicePointsResponseReceived(const Json& data) = 0;
    // The "data" array of "SaveWorkflowExecutionInfoResponseEvent".
    virtual void workflowExecutionsResponseReceived(const Json& data) = 0;
};

// The lifetime figures for the profile screen arrive under this notification, with the figures as the
// user info (the server's "lifeTime" object, or the local figures).
inline const QString LifetimeStatsReceivedNotification = QStringLiteral("LifetimeStatsReceivedNotification");

}  // namespace velmora
