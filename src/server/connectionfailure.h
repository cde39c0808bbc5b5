#pragma once
// How a request that never got an answer is told to the user: in the user's words, never in the network
// library's ("Connection refused"); the cause itself goes to the log where the request failed.
#include "server/resterror.h"

#include <QString>

namespace velmora::server {

inline const QString kCouldNotConnect = QStringLiteral("Could not connect to the server.");

// The text a screen shows for a failed REST call: a transport failure (refused, dropped, timed out) reads
// kCouldNotConnect, any other failure its own sentence.
inline QString userText(const RestError& error)
{
    return error.kind == RestError::Kind::Transport ? kCouldNotConnect : error.description;
}

}  // namespace velmora::server
