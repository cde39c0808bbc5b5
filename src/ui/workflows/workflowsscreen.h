#pragma once
#include "ui/workflows/workflowservices.h"

namespace velmora {

// Gives the master window's workflows tab this folder's screen; called once before the master window is
// first built.
void registerWorkflowsScreen(const WorkflowServices& services);

}  // namespace velmora
