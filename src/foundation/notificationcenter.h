#pragma once
// Process-wide notifications by name, with an optional object and user info. An observer is called on
// the poster's thread, or on the executor it named when it registered.
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {

class Executor;

struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverToken = std::uint64_t;

    static NotificationCenter& defaultCenter();

    // `object` == nullptr observes the name from any poster; otherwise only posts with that object.
    // `queue` == nullptr delivers on the poster's thread.
    ObserverToken addObserver(const QString& name, const void* object, Executor* queue, Handler handler);
    // After this returns the handler is never called again, not even by a delivery already queued.
    void removeObserver(ObserverToken token);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Observer;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Observer>> m_observers;
    ObserverToken m_nextToken = 1;
};

// Removes its observer when it goes out of scope.
class ScopedObserver {
public:
    ScopedObserver() = default;
    ScopedObserver(NotificationCenter& center, NotificationCenter::ObserverToken token);
    ScopedObserver(ScopedObserver&& other) noexcept;
    ScopedObserver& operator=(ScopedObserver&& other) noexcept;
    ~ScopedObserver();
    void reset();

private:
    NotificationCenter* m_center = nullptr;
    NotificationCenter::ObserverToken m_token = 0;
};

}  // namespace velmora
