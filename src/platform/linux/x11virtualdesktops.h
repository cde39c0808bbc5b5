#pragma once
// The workspaces of an EWMH window manager: _NET_CURRENT_DESKTOP against the window's _NET_WM_DESKTOP, its
// _NET_WM_STATE and its map state; moved with the _NET_WM_DESKTOP and _NET_ACTIVE_WINDOW requests. Over
// the toolkit's own connection, so that what is set before a window is mapped reaches the server before
// the toolkit maps it. Away from X (no X display), every shown window is on the one workspace there is.
#include "platform/virtualdesktops.h"

namespace velmora::platform {

class X11VirtualDesktops : public VirtualDesktops {
public:
    bool showsOnCurrentWorkspace(const QWindow& window) const override;
    bool isMapped(const QWindow& window) const override;
    void bringToCurrentWorkspace(QWindow& window) override;
};

}  // namespace velmora::platform
