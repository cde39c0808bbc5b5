/*
 * Resizes the master window for a screen, provided that the window exists and the screen's tab is
 * still current, so a late request cannot resize another tab.
 */
#include "ui/shell/baseviewcontroller.h"

#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"

namespace velmora {

void BaseViewController::updateWindowSize(bool animated, TabIdentifier tab, int width, int height) const
{
    if (!MasterWindowController::exists())
        return;
    auto& controller = MasterWindowController::shared();
    if (controller.contentViewController()->currentTabID() != tab)
        return;
    controller.window()->resizeKeepingTrayEdge(QSize(width, height), animated);
}

}  // namespace velmora
