/*
 * Keeps observers in order of registration and calls those that match a posted name. post() copies
 * the matches under the list mutex and delivers after releasing it, so a handler may itself post,
 * add or remove observers. A second mutex in each observer orders its calls against removal.
 * ScopedObserver ties a registration to an object's lifetime.
 */
#include "foundation/notificationcenter.h"

#include "foundation/executor.h"

#include <algorithm>
#include <utility>

namespace velmora {

struct NotificationCenter::Observer {
    ObserverToken token;
    QString name;
    const void* object;
    Executor* queue;
    Handler handler;
    // Guards the handler so that removal waits for a call in progress and stops later ones.
    // Recursive: an observer may remove itself from inside its own handler.
    std::recursive_mutex callMutex;
    bool removed = false;

    void deliver(const Notification& notification)
    {
        std::lock_guard lock(callMutex);
        if (!removed)
            handler(notification);
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(const QString& name, const void* object,
                                                                  Executor* queue, Handler handler)
{
    std::lock_guard lock(m_mutex);
    auto observer = std::make_shared<Observer>();
    observer->token = m_nextToken++;
    observer->name = name;
    observer->object = object;
    observer->queue = queue;
    observer->handler = std::move(handler);
    m_observers.push_back(observer);
    return observer->token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::shared_ptr<Observer> found;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_observers.begin(), m_observers.end(),
                               [token](const auto& o) { return o->token == token; });
        if (it == m_observers.end())
            return;
        found = *it;
        m_observers.erase(it);
    }
    // The list mutex is already released; otherwise a running handler that adds an observer would
    // deadlock with this wait. The wait lasts until a handler running on another thread returns,
    // so the caller must not hold a lock that the handler needs.
    std::lock_guard lock(found->callMutex);
    found->removed = true;
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    std::vector<std::shared_ptr<Observer>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& o : m_observers) {
            // The object is only compared by address, never read.
            if (o->name == name && (!o->object || o->object == object))
                targets.push_back(o);
        }
    }
    const Notification notification{name, object, userInfo};
    for (auto& observer : targets) {
        // The queued block holds the observer and its own copy of the notification, so both
        // outlive removal and the poster; deliver() then finds `removed` set and skips the call.
        if (observer->queue)
            observer->queue->async([observer, notification] { observer->deliver(notification); });
        else
            observer->deliver(notification);
    }
}

ScopedObserver::ScopedObserver(NotificationCenter& center, NotificationCenter::ObserverToken token)
    : m_center(&center), m_token(token)
{
}

// Emptying the source keeps its destructor from removing the observer that now belongs here.
ScopedObserver::ScopedObserver(ScopedObserver&& other) noexcept
    : m_center(std::exchange(other.m_center, nullptr)), m_token(std::exchange(other.m_token, 0))
{
}

ScopedObserver& ScopedObserver::operator=(ScopedObserver&& other) noexcept
{
    if (this != &other) {
        reset();
        m_center = std::exchange(other.m_center, nullptr);
        m_token = std::exchange(other.m_token, 0);
    }
    return *this;
}

ScopedObserver::~ScopedObserver() { reset(); }

void ScopedObserver::reset()
{
    // Tokens start at 1, so 0 means nothing to remove and a second reset() does nothing.
    if (m_center && m_token)
        m_center->removeObserver(m_token);
    m_center = nullptr;
    m_token = 0;
}

}  // namespace velmora
