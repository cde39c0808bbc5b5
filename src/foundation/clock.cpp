#include "foundation/clock.h"

#include <QDateTime>
#include <QTimer>

#include <chrono>

namespace velmora {

namespace {
class QtTimer final : public Timer {
public:
    QtTimer(TimeInterval interval, bool repeats, std::function<void()> fire)
        : m_fire(std::move(fire))
    {
        m_timer.setSingleShot(!repeats);
        m_timer.setTimerType(interval < 1.0 ? Qt::PreciseTimer : Qt::CoarseTimer);
        m_timer.setInterval(std::max(0, int(interval * 1000.0)));
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto fire = m_fire;  // a callback may invalidate (and so clear) this timer
            if (fire)
                fire();
        });
        m_timer.start();
    }
    void invalidate() override
    {
        m_timer.stop();
        m_fire = nullptr;
    }
    bool isValid() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

class SystemClock final : public Clock {
public:
    TimeInterval now() const override { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
    TimeInterval monotonicNow() const override
    {
        // CLOCK_MONOTONIC: it does not count a suspend, so a suspend nobody announced shows as a jump.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    TimerPtr schedule(TimeInterval interval, bool repeats, std::function<void()> fire) override
    {
        return std::make_shared<QtTimer>(interval, repeats, std::move(fire));
    }
};
}  // namespace

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

}  // namespace velmora
