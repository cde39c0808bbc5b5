#pragma once
// Global input counts from XInput2 raw events on the root window, read on the main thread from a
// connection of our own. Only kinds of events leave this class, never a key or a position.
#include "platform/inputmonitor.h"
#include "platform/linux/ownwindows.h"

#include <QByteArray>

#include <bitset>
#include <memory>
#include <optional>

class QSocketNotifier;

namespace velmora::platform {

class XConnection;

class X11InputMonitor : public InputMonitor {
    Q_OBJECT
public:
    // Watches the display named `displayName`, or $DISPLAY when it is empty.
    explicit X11InputMonitor(QByteArray displayName = {}, QObject* parent = nullptr);
    ~X11InputMonitor() override;

    bool start(QString* error = nullptr) override;
    void stop() override;
    bool isRunning() const override { return m_connection != nullptr; }

    // What one raw event counts as: key presses of modifier keys alone, other buttons than left, right and
    // the wheel's, and motion of other axes than x and y count as nothing.
    static std::optional<InputEventKind> kindOf(int rawEventType, int detail, const unsigned char* valuatorMask,
                                                int valuatorMaskLength, const std::bitset<256>& modifierKeys);

private:
    void readEvents();
    void refreshModifierKeys();
    bool isForOwnWindow(InputEventKind kind) const;
    void loseConnection();

    QByteArray m_displayName;
    std::unique_ptr<XConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    unsigned m_generation = 0;  // counts stops, so a read notices one made by a receiver of its signal
    int m_xiOpcode = 0;
    std::bitset<256> m_modifierKeys;
    OwnWindows m_ownWindows;
};

}  // namespace velmora::platform
