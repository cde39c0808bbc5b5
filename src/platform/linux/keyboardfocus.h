#pragma once
// Whether the X server sends the keys to one of this program's windows, followed by the input reader from
// the focus events of our windows on its own connection. They reach it in the order the server made them,
// among the raw key presses, so each key is judged by where the keys went the moment it was pressed,
// however late the reader, or Qt, hears of the change: Qt lets the program know that the keys left a window
// a while after the server moved them (it waits for the keys to come back first), and keeps a window the
// desktop closed as its focus window. Written on the reader thread only; read from any thread.
#include <atomic>

namespace velmora::platform {

class KeyboardFocus {
public:
    // What one FocusIn or FocusOut event on one of our windows says: its X mode and detail.
    struct Change {
        bool in = false;
        int mode = 0;
        int detail = 0;
    };

    // Any thread.
    bool ours() const { return m_ours.load(std::memory_order_relaxed); }

    // Reader thread. Whether the keys' place changed.
    bool note(const Change& change);
    // Where the server answered the keys go, asked after our windows changed: whether that is a window of ours.
    bool settle(bool ours);

private:
    std::atomic<bool> m_ours{false};
};

}  // namespace velmora::platform
