#include "server/requestchecksum.h"

#include <QCryptographicHash>

namespace velmora::server {

QString requestChecksum(const QString& first, const QString& second, const QString& publicIp, const QString& key)
{
    const QByteArray joined = (first + second + publicIp + key).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Md5).toHex());
}

}  // namespace velmora::server
