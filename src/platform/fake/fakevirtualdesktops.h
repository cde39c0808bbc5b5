#pragma once
#include "platform/virtualdesktops.h"

namespace velmora::platform {

// A desktop with one workspace: every window the program shows is on it.
class FakeVirtualDesktops : public VirtualDesktops {
public:
    bool showsOnCurrentWorkspace(const QWindow&) const override { return true; }
    void bringToCurrentWorkspace(QWindow&) override {}
};

}  // namespace velmora::platform
