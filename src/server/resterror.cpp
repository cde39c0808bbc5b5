#include "server/resterror.h"

namespace velmora::server {

RestError RestError::status(int httpStatus)
{
    return RestError{Kind::Status, httpStatus,
                     QStringLiteral("Invalid response status code %1 received.").arg(httpStatus)};
}

}  // namespace velmora::server
