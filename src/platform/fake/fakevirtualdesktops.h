#pragma once
#include "platform/virtualdesktops.h"

#include <QWindow>

namespace velmora::platform {

// A desktop with one workspace: every window the program shows is on it.
class FakeVirtualDesktops : public VirtualDesktops {
public:
    bool showsOnCurrentWorkspace(const QWindow&) const override { return true; }
    bool isMapped(const QWindow& window) const override { return window.isVisible() && window.isExposed(); }
    void bringToCurrentWorkspace(QWindow&) override {}
};

}  // namespace velmora::platform
