#pragma once
// A short report (signal, backtrace) written when the program dies of a fatal signal, and found again at
// the next start.
#include <QString>
#include <QStringList>

namespace velmora::platform::crashreport {

// Installs the handlers of SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT; reports go into `logsDir`.
// The handlers write with async-signal-safe calls only, then let the signal end the process as before.
bool install(const QString& logsDir);

// Reports left in `logsDir` by earlier runs that have not been found before: each is logged once (as an
// error, with its text) and marked as found. Answers the paths of the reports, as marked.
QStringList collectPreviousReports(const QString& logsDir);

}  // namespace velmora::platform::crashreport
