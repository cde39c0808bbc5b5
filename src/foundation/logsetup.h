#pragma once
// Where log lines go: the console and the daily log files, set up once at start, and the debug log that
// the feedback window attaches (the newest log files joined into one).
#include "foundation/rollinglogfiles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velmora::logging {

// Console plus one log file a day in `logsDir` (7 kept), then the start banner. A folder that cannot be
// created or written leaves the console only, with one warning. Returns the log files (null: console only).
std::shared_ptr<RollingLogFiles> setupLogger(const QString& logsDir);
// The log files installed by setupLogger(), or null.
std::shared_ptr<RollingLogFiles> fileLogger();

// The three banner lines: hyphens, "------------- Starting Velmora 1.0.0 1-------------", "OS Version: 12.0.0".
// Missing version or build values are written as "0".
QStringList startBannerLines(const QString& version, const QString& build, const QString& osVersion);

// The name of the joined debug log, written next to the log files.
inline const QString joinedDebugLogName = QStringLiteral("velmora_log.txt");

// Joins the three newest of `newestFirst` (oldest of them first, each under a numbered header; names not
// ending in ".log" are skipped) into `logsDir`/velmora_log.txt, replacing it. Returns its path; on a
// failure logs "exception at reading logs: ..." and returns none.
std::optional<QString> joinDebugLog(const QStringList& newestFirst, const QString& logsDir);
// The same for the installed log files; none when there are none.
std::optional<QString> joinDebugLog();

}  // namespace velmora::logging
