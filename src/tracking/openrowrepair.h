#pragma once
// At start, before tracking: the tasks and workflow executions an earlier run left open (it was killed,
// or the computer lost power) are closed at the last moment known for them.
#include <optional>

namespace velmora {

class DBManager;

// Hands the repair to the database queue, ahead of every write of this run. A row ends at the last
// moment its run is known to have been tracking it: the latest of its own last refresh (for a task, that
// of its execution), the times input was stored and `lastScoreTime` (the last calculation run of the
// earlier run) that fall between its start and the start of the next row of its table; at its start when
// none does. Its time spent follows from that and its idle time is kept within it. One transaction; logs
// how many rows were closed.
void closeRowsLeftOpen(DBManager& database, std::optional<double> lastScoreTime);

}  // namespace velmora
