#include "platform/inputmonitor.h"

#include "platform/inputtally.h"

namespace velmora::platform {

InputArrivals InputMonitor::takeInput() { return {}; }

}  // namespace velmora::platform
