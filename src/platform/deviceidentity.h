#pragma once
// What identifies this machine to the product server.
#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora::platform {

inline const QString unknownSerialNumber = QStringLiteral("Unknown");

class DeviceIdentity {
public:
    virtual ~DeviceIdentity() = default;
    // The hardware serial number, trimmed; "Unknown" when it cannot be read.
    virtual QString serialNumber() const = 0;
    // The hardware address of the first network interface that is not a loopback, as 3C:22:FB:0A:1B:2C;
    // nothing when there is none.
    virtual std::optional<QString> macAddress() const = 0;
};

// Six (or more) address bytes as upper-case hexadecimal pairs joined by ":"; nothing for fewer than six
// bytes or an address of only zeros.
std::optional<QString> formatHardwareAddress(const QByteArray& bytes);

}  // namespace velmora::platform
