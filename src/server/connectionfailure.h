#pragma once
// How a request that never got an answer is told to the user: in the user's words, never in the network
// library's ("Connection refused"); the cause itself goes to the log where the request failed.
#include "server/resterror.h"

#include <QString>

namespace velmora::server {

inline const QString kCouldNotConnect = QStringLiteral("Could not connect to the server.");
// A request the server refused the sign-in's token for, or one not sent because it had.
inline const QString kSignInEnded = QStringLiteral("Your sign-in has ended. Please sign in again.");

// The text a screen shows for a failed REST call: a transport failure (refused, dropped, timed out) reads
// kCouldNotConnect, any other failure its own sentence.
inline QString userText(const RestError& error)
{
    return error.kind == RestError::Kind::Transport ? kCouldNotConnect : error.description;
}

}  // namespace velmora::server
