#pragma once
#include "platform/deviceidentity.h"

namespace velmora::platform {

class FakeDeviceIdentity : public DeviceIdentity {
public:
    QString serial = QStringLiteral("C02TEST0000");
    std::optional<QString> mac = QStringLiteral("3C:22:FB:0A:1B:2C");

    QString serialNumber() const override { return serial; }
    std::optional<QString> macAddress() const override { return mac; }
};

}  // namespace velmora::platform
