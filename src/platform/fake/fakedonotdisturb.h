#pragma once
#include "platform/donotdisturb.h"

namespace velmora::platform {

// A switch in memory; `supported` false plays a desktop without one.
class FakeDoNotDisturb : public DoNotDisturb {
public:
    bool supported = true;
    bool enabled = false;
    int enableCalls = 0;
    int disableCalls = 0;

    bool isSupported() const override { return supported; }
    QString unsupportedReason() const override
    {
        return supported ? QString() : QStringLiteral("This desktop has no Do Not Disturb switch.");
    }
    std::optional<bool> isEnabled() const override
    {
        return supported ? std::optional<bool>(enabled) : std::nullopt;
    }
    bool enable() override { return turn(true, enableCalls); }
    bool disable() override { return turn(false, disableCalls); }
    void turnInBackground(bool on, std::function<void(bool)> done) override
    {
        const bool turned = on ? enable() : disable();
        if (done)
            done(turned);
    }
    std::function<bool(Deadline)> beginDisabling() override
    {
        return [this](Deadline) { return disable(); };
    }

private:
    bool turn(bool on, int& calls)
    {
        ++calls;
        if (!supported)
            return false;
        enabled = on;
        return true;
    }
};

}  // namespace velmora::platform
