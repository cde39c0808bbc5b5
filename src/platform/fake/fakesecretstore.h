#pragma once
#include "platform/secretstore.h"

#include <QHash>

#include <functional>
#include <utility>
#include <vector>

namespace velmora::platform {

// Secrets in memory; completions are called before the call returns. `failWith` makes every call fail.
// Calls for `heldKey` wait until answerHeld().
class FakeSecretStore : public SecretStore {
public:
    QHash<QString, QByteArray> secrets;
    QString failWith;
    QString heldKey;

    void answerHeld()
    {
        const auto held = std::exchange(m_held, {});
        const QString key = std::exchange(heldKey, QString());
        for (const auto& answer : held)
            answer();
        heldKey = key;
    }
    bool holdsCalls() const { return !m_held.empty(); }

    void read(const QString& key, ReadCompletion done) override
    {
        if (!failWith.isEmpty())
            return done(std::nullopt, failWith);
        const auto it = secrets.constFind(key);
        done(it == secrets.cend() ? std::nullopt : std::optional<QByteArray>(*it), QString());
    }
    void write(const QString& key, const QByteArray& secret, WriteCompletion done) override
    {
        if (key == heldKey && !heldKey.isEmpty())
            return m_held.push_back([this, key, secret, done] { write(key, secret, done); });
        if (!failWith.isEmpty())
            return done(false, failWith);
        secrets.insert(key, secret);
        done(true, QString());
    }
    void remove(const QString& key, WriteCompletion done) override
    {
        if (key == heldKey && !heldKey.isEmpty())
            return m_held.push_back([this, key, done] { remove(key, done); });
        if (!failWith.isEmpty())
            return done(false, failWith);
        secrets.remove(key);
        done(true, QString());
    }

private:
    std::vector<std::function<void()>> m_held;
};

}  // namespace velmora::platform
