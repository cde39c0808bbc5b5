/*
 * Registers the factory that makes the workflows screen.
 */
#include "ui/workflows/workflowsscreen.h"

#include "ui/shell/screenfactories.h"
#include "ui/workflows/workflowviewcontroller.h"

namespace velmora {

void registerWorkflowsScreen(const WorkflowServices& services)
{
    // The lambda holds its own copy, but the settings and clock inside are references and must
    // outlive it.
    ScreenFactories::shared().setFactory(TabIdentifier::WorkFlowTabID,
                                         [services] { return new WorkflowViewController(services); });
}

}  // namespace velmora
