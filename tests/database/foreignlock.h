#pragma once
// Another program holding the database file: `BEGIN EXCLUSIVE` on a connection of its own (an sqlite3
// shell, a backup tool), held until release() or the end of the test.
//
// So that a test of a call that must not wait for the lock fails instead of hanging when it does wait,
// the lock lets go by itself after `giveUpAfter`; gaveUp() tells the test that it had to.
#include "database/connection.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace velmora::testing {

class ForeignLock {
public:
    explicit ForeignLock(const QString& path, std::chrono::seconds giveUpAfter = std::chrono::seconds(60))
    {
        std::promise<void> taken;
        auto isTaken = taken.get_future();
        auto released = m_release.get_future();
        m_thread = std::thread([this, path, giveUpAfter, &taken, released = std::move(released)] {
            auto connection = Connection::open(path, Connection::Mode::ReadWriteCreate);
            const bool locked = connection && connection->execute(QStringLiteral("begin exclusive"));
            m_locked = locked;
            taken.set_value();
            if (released.wait_for(giveUpAfter) == std::future_status::timeout)
                m_gaveUp = true;
            if (locked)
                connection->execute(QStringLiteral("commit"));
        });
        isTaken.wait();
    }
    ~ForeignLock() { release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool isLocked() const { return m_locked; }
    // The lock let go by itself: what the test waited for kept waiting while it was held.
    bool gaveUp() const { return m_gaveUp; }
    void release()
    {
        if (m_thread.joinable()) {
            m_release.set_value();
            m_thread.join();
        }
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
    std::atomic<bool> m_locked{false};
    std::atomic<bool> m_gaveUp{false};
};

}  // namespace velmora::testing
