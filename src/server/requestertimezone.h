#pragma once
// The "RequesterTimeZone" header value: the zone's offset at an instant as +hhmm / -hhmm, "Z" for UTC.
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace velmora::server {

QString requesterTimeZone(const QDateTime& instant, const QTimeZone& zone);
// The system's zone now.
QString requesterTimeZone();

}  // namespace velmora::server
