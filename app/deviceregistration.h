#pragma once
// The shell asks for the device token through its port; the server's device manager answers.
#include "server/opendevicemanager.h"
#include "ui/shell/shellports.h"

namespace velmora {

class ServerDeviceRegistration final : public DeviceRegistrationPort {
public:
    explicit ServerDeviceRegistration(server::OpenDeviceManager& devices) : m_devices(devices) {}
    void getOpenDeviceAccessToken() override { m_devices.getOpenDeviceAccessToken(); }

private:
    server::OpenDeviceManager& m_devices;
};

}  // namespace velmora
