#pragma once
// The desktop's own do-not-disturb switch, where the desktop has one.
#include "foundation/deadline.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora::platform {

class DoNotDisturb {
public:
    virtual ~DoNotDisturb() = default;
    // Whether this desktop has a switch the program can turn.
    virtual bool isSupported() const = 0;
    // Why it is not supported, for the user; empty when supported.
    virtual QString unsupportedReason() const = 0;
    // The switch's state; nothing when it cannot be read.
    virtual std::optional<bool> isEnabled() const = 0;
    // Turn the switch; false (with the cause logged) when it could not be turned.
    virtual bool enable() = 0;
    virtual bool disable() = 0;
    // The same without waiting for the desktop: `done` runs later, on this thread, with whether the switch
    // was turned (the cause logged when not, a desktop that did not answer in time named as such). A switch
    // still under way is given up when another one begins, and then says nothing more.
    virtual void turnInBackground(bool on, std::function<void(bool turned)> done) = 0;
    // For the quit, beside its other steps: starts turning the switch off and returns at once. The function
    // it returns waits for the desktop's answer until the deadline at the latest, and says whether the
    // switch was turned (the cause logged when not, a desktop that did not answer named as such).
    virtual std::function<bool(Deadline)> beginDisabling() = 0;
};

}  // namespace velmora::platform
