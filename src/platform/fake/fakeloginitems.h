#pragma once
#include "platform/loginitems.h"

#include <QSet>

namespace velmora::platform {

class FakeLoginItems : public LoginItems {
public:
    QSet<QString> enabledIds;
    int setEnabledCalls = 0;

    bool setEnabled(const QString& appId, bool enabled) override
    {
        ++setEnabledCalls;
        if (enabled)
            enabledIds.insert(appId);
        else
            enabledIds.remove(appId);
        return true;
    }
    bool isEnabled(const QString& appId) const override { return enabledIds.contains(appId); }
};

}  // namespace velmora::platform
