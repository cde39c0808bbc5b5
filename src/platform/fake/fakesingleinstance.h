#pragma once
#include "platform/singleinstance.h"

#include <QSet>

namespace velmora::platform {

// Claims in memory; `running` plays other processes that hold a claim.
class FakeSingleInstance : public SingleInstance {
    Q_OBJECT
public:
    using SingleInstance::SingleInstance;
    QSet<QString> running;
    QString claimed;
    QStringList showRequests;

    bool claim(const QString& appId) override
    {
        if (running.contains(appId))
            return false;
        claimed = appId;
        running.insert(appId);
        return true;
    }
    void release() override
    {
        running.remove(claimed);
        claimed.clear();
    }
    bool isRunning(const QString& appId) const override { return running.contains(appId); }
    bool askToShowWindow(const QString& appId) override
    {
        if (!running.contains(appId))
            return false;
        showRequests.append(appId);
        return true;
    }
    bool askToOpenUrl(const QString& appId, const QString& url) override
    {
        if (!running.contains(appId) || !isForwardableUrl(url))
            return false;
        openRequests.append(url);
        return true;
    }
    QStringList openRequests;
};

}  // namespace velmora::platform
