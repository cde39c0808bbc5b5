#pragma once
// How a request that never got an answer is told to the user: in the user's words, never in the network
// library's ("Connection refused"); the cause itself goes to the log where the request failed.
#include "server/resterror.h"

#include <QString>

namespace velmora::server {

inline const QString kCouldNotConnect = QStringLiteral("Could not connect to the server.");
// A request the server refused the sign-in's token for, or one not sent because it had.
inline const QString kSignInEnded = QStringLiteral("Your sign-in has ended. Please sign in again.");
// A read the server refused with its bare "Forbidden" (a blocked account, a token it no longer takes, a team
// the user has left).
inline const QString kNotAllowed = QStringLiteral("The server did not allow Velmora to load this.");

// The text a screen shows for a failed REST call: a transport failure (refused, dropped, timed out) reads
// kCouldNotConnect, any other failure its own sentence.
inline QString userText(const RestError& error)
{
    return error.kind == RestError::Kind::Transport ? kCouldNotConnect : error.description;
}

}  // namespace velmora::server
