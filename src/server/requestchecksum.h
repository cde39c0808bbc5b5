#pragma once
// The checksum that lets the server accept a request made without a signed-in user: lower-case hex MD5 of
// the UTF-8 bytes of first ‖ second ‖ public IP ‖ shared key, nothing between them, nothing trimmed.
#include <QString>

namespace velmora::server {

QString requestChecksum(const QString& first, const QString& second, const QString& publicIp, const QString& key);

}  // namespace velmora::server
