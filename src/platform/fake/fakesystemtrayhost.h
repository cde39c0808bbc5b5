#pragma once
#include "platform/systemtrayhost.h"

namespace velmora::platform {

// A tray that the test makes appear and go.
class FakeSystemTrayHost : public SystemTrayHost {
    Q_OBJECT
public:
    explicit FakeSystemTrayHost(bool present = true, QObject* parent = nullptr)
        : SystemTrayHost(parent), m_present(present)
    {
    }

    bool isPresent() const override { return m_present; }
    void setPresent(bool present)
    {
        m_present = present;
        Q_EMIT changed();
    }

private:
    bool m_present;
};

}  // namespace velmora::platform
