#include "platform/linux/keyboardfocus.h"

#include <X11/X.h>

namespace velmora::platform {

bool KeyboardFocus::note(const Change& change)
{
    // The pointer merely rests in our window while the focus is elsewhere; the keys go where the focus is.
    if (change.detail == NotifyPointer)
        return false;
    // The focus moved while a keyboard grab holds the keys; the events at the grab's end tell where they go then.
    if (change.mode == NotifyWhileGrabbed)
        return false;
    // Into a window inside ours: still ours.
    if (!change.in && change.detail == NotifyInferior)
        return false;
    return settle(change.in);
}

bool KeyboardFocus::settle(bool ours) { return m_ours.exchange(ours, std::memory_order_relaxed) != ours; }

}  // namespace velmora::platform
