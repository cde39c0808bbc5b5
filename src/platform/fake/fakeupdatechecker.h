#pragma once
#include "platform/updatechecker.h"

namespace velmora::platform {

// Answers `nextResult` to every check, on the next turn of the event loop.
class FakeUpdateChecker : public UpdateChecker {
    Q_OBJECT
public:
    using UpdateChecker::UpdateChecker;
    UpdateCheckResult nextResult;
    int checks = 0;

    void checkForUpdates(bool userInitiated) override
    {
        ++checks;
        QMetaObject::invokeMethod(this, [this, userInitiated, result = nextResult] {
            Q_EMIT finished(result, userInitiated);
        }, Qt::QueuedConnection);
    }
    bool isChecking() const override { return false; }
};

}  // namespace velmora::platform
