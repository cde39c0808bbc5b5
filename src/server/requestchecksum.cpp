#include "server/requestchecksum.h"

#include "foundation/md5.h"

namespace velmora::server {

QString requestChecksum(const QString& first, const QString& second, const QString& publicIp, const QString& key)
{
    return md5((first + second + publicIp + key).toUtf8()).text();
}

}  // namespace velmora::server
