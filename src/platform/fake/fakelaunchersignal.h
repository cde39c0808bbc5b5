#pragma once
#include "platform/launchersignal.h"

#include <QStringList>

namespace velmora::platform {

// Records what was posted; a post with the observed id reaches `killLauncherReceived` of the same fake.
class FakeLauncherSignal : public LauncherSignal {
    Q_OBJECT
public:
    using LauncherSignal::LauncherSignal;
    QStringList posted;
    QString observedId;

    bool postKillLauncher(const QString& senderAppId) override
    {
        posted.append(senderAppId);
        if (!observedId.isEmpty() && senderAppId == observedId)
            Q_EMIT killLauncherReceived();
        return true;
    }
    bool observeKillLauncher(const QString& mainAppId) override
    {
        observedId = mainAppId;
        return true;
    }
};

}  // namespace velmora::platform
