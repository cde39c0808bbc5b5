#pragma once
// At start, before tracking: the tasks and workflow executions an earlier run left open (it was killed,
// or the computer lost power) are closed at the last moment known for them.
#include <optional>

namespace velmora {

class DBManager;

// Hands the repair to the database queue, ahead of every write of this run. A row ends at the latest
// of its start, the last input stored after its start and `lastScoreTime` (the last calculation run of
// the earlier run), but never after the next row of its table begins; its time spent follows from that
// and its idle time is kept within it. One transaction; logs how many rows were closed.
void closeRowsLeftOpen(DBManager& database, std::optional<double> lastScoreTime);

}  // namespace velmora
