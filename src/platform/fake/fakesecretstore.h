#pragma once
#include "platform/secretstore.h"

#include <QHash>

namespace velmora::platform {

// Secrets in memory; completions are called before the call returns. `failWith` makes every call fail.
class FakeSecretStore : public SecretStore {
public:
    QHash<QString, QByteArray> secrets;
    QString failWith;

    void read(const QString& key, ReadCompletion done) override
    {
        if (!failWith.isEmpty())
            return done(std::nullopt, failWith);
        const auto it = secrets.constFind(key);
        done(it == secrets.cend() ? std::nullopt : std::optional<QByteArray>(*it), QString());
    }
    void write(const QString& key, const QByteArray& secret, WriteCompletion done) override
    {
        if (!failWith.isEmpty())
            return done(false, failWith);
        secrets.insert(key, secret);
        done(true, QString());
    }
    void remove(const QString& key, WriteCompletion done) override
    {
        if (!failWith.isEmpty())
            return done(false, failWith);
        secrets.remove(key);
        done(true, QString());
    }
};

}  // namespace velmora::platform
