#pragma once
// What the data synchroniser needs of the channel: whether it is up, and acknowledged emits. The socket
// manager is the real one; unit tests put a fake in its place.
#include "server/channelmessage.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

class UploadChannel {
public:
    virtual ~UploadChannel() = default;
    // Any thread.
    virtual bool isChannelConnected() const = 0;
    // Any thread; the completion runs on the main thread, only with an object acknowledgement in time.
    virtual void sendUpload(const QString& event, const Json& data, std::function<void(const Json& ack)> completion) = 0;
};

}  // namespace velmora
