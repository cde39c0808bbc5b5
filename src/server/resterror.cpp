/*
 * Fills in the two errors that carry a code: an HTTP status is repeated in its sentence, while a
 * network error number stays in the code field alone.
 */
#include "server/resterror.h"

namespace velmora::server {

RestError RestError::status(int httpStatus)
{
    return RestError{Kind::Status, httpStatus,
                     QStringLiteral("Invalid response status code %1 received.").arg(httpStatus)};
}

RestError RestError::unconfirmed(int networkError)
{
    return RestError{Kind::Unconfirmed, networkError,
                     QStringLiteral("We could not confirm the request: no answer came back. Check whether it went "
                                    "through before you try again.")};
}

}  // namespace velmora::server
