#pragma once
// Global input counts from XInput2 raw events on the root window, read by a thread of our own on a
// connection of our own and kept until the tracker takes them. Only kinds of events leave this class,
// never a key or a position.
#include "platform/inputmonitor.h"
#include "platform/inputtally.h"
#include "platform/linux/ownwindows.h"
#include "platform/linux/readercatchup.h"
#include "platform/linux/threadwakeup.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <bitset>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora::platform {

class KeyboardStateSelection;
class RawInputReader;

class X11InputMonitor : public InputMonitor {
    Q_OBJECT
public:
    // Watches the display named `displayName`, or $DISPLAY when it is empty.
    explicit X11InputMonitor(QByteArray displayName = {}, QObject* parent = nullptr);
    ~X11InputMonitor() override;

    bool start(QString* error = nullptr) override;
    void stop() override;
    bool isRunning() const override { return m_reader != nullptr; }
    InputArrivals takeInput() override { return m_tally.take(); }
    void catchUp() override;
    void setMovementPause(double seconds) override;

    // What one raw event counts as: key presses of modifier keys alone, other buttons than left, right and
    // the wheel's, and motion of other axes than x and y count as nothing.
    static std::optional<InputEventKind> kindOf(int rawEventType, int detail, const unsigned char* valuatorMask,
                                                int valuatorMaskLength, const std::bitset<256>& modifierKeys);

private:
    struct Loss {
        unsigned generation;
        QString reason;
    };

    void takeReaderNews();
    void followKeyboardFocus();
    void readerLost(unsigned generation, const QString& reason);

    QByteArray m_displayName;
    InputTally m_tally;
    std::atomic<unsigned> m_movementPauseMs{0};
    OwnWindows m_ownWindows;
    ReaderCatchUp m_catchUp;
    // What the reader thread has to tell this thread, and how it wakes it to look.
    std::atomic<bool> m_inputAnnounced{false};
    std::atomic<bool> m_keyboardFocusMoved{false};
    std::mutex m_lossMutex;
    std::optional<Loss> m_loss;
    ThreadWakeup m_readerNews{[this] { takeReaderNews(); }};
    std::unique_ptr<RawInputReader> m_reader;
    std::unique_ptr<KeyboardStateSelection> m_keyboardState;
    unsigned m_generation = 0;  // counts stops, so a late word from an ended reader is not taken for news
};

}  // namespace velmora::platform
