#pragma once
// What the data synchroniser needs of the channel: whether it is up, whose sign-in it carries, and
// acknowledged emits. The socket manager is the real one; unit tests put a fake in its place.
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
    // Any thread: the user whose sign-in the connection was opened with, while the server has authorised
    // it; nothing without a connection, before its authorisation and for a connection with the device's
    // token. Uploads carry this user's rows only.
    virtual std::optional<QString> connectedUserId() const = 0;
    // Any thread. The upload holds the rows of `userId`; it goes only if the connection still carries that
    // user when it is sent. The completion runs on the main thread, only with an object acknowledgement in
    // time.
    virtual void sendUpload(const QString& userId, const QString& event, const Json& data,
                            std::function<void(const Json& ack)> completion) = 0;
};

}  // namespace velmora
