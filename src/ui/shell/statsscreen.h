#pragma once
// What the shell asks of the live statistics screen. The statistics screens implement it.
#include "foundation/serialqueue.h"
#include "ui/shell/baseviewcontroller.h"

namespace velmora {

class StatsScreen : public BaseViewController {
    Q_OBJECT
public:
    using BaseViewController::BaseViewController;

    // Called on statsRefreshQueue() once a second while the master window is shown; view changes go
    // back to the main thread.
    virtual void refreshTimeSpentOnWorkflow() = 0;
    // Puts the screen back on its main content (e.g. away from a task-completion view) before its tab shows.
    virtual void restoreMainContentView() = 0;
    // Whether do-not-disturb was switched on from this screen; switched off at shut-down when true.
    virtual bool dndEnabledManually() const = 0;
    virtual void setDNDEnabledManually(bool enabled) = 0;

    SerialQueue& statsRefreshQueue() { return m_statsRefreshQueue; }

private:
    SerialQueue m_statsRefreshQueue{"statsRefreshQueue"};
};

}  // namespace velmora
