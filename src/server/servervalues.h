#pragma once
// Checks on values the server sends back before they reach the database.
#include "server/channelmessage.h"

#include <QString>

#include <optional>

namespace velmora {

// A local row id or ack id: a whole non-negative number (an integral real counts).
std::optional<qint64> localIdFrom(const Json& value);
// A server id: non-empty text of at most 64 letters, digits, '-' and '_'.
std::optional<QString> serverIdFrom(const Json& value);
// The member `key` of an object, or nullptr.
const Json* member(const Json& object, const char* key);

}  // namespace velmora
