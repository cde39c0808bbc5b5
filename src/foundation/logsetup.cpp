/*
 * Sets up the log outputs and joins recent log files into one debug log. setupLogger() gives the
 * backend a console sink, adds a file sink only when the folder proves writable, and stores the
 * file set in a variable guarded by a mutex. fileLogger() reads that variable, and joinDebugLog()
 * without arguments takes its paths and folder from there, so it gives nothing until setupLogger()
 * has run with a writable folder.
 */
#include "foundation/logsetup.h"

#include "foundation/log.h"
#include "foundation/owneronly.h"
#include "foundation/private/logbackend.h"
#include "foundation/private/rollingfilesink.h"
#include "foundation/redact.h"
#include "foundation/version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace velmora::logging {

namespace {
std::mutex g_fileLoggerMutex;
std::shared_ptr<RollingLogFiles> g_fileLogger;

// Also tightens what an earlier version or another tool left in the folder readable by others: the days'
// logs, the joined debug log, crash reports.
bool canWriteIn(const QString& dir)
{
    if (!owneronly::makeFolder(dir))
        return false;
    QDirIterator left(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (left.hasNext())
        owneronly::restrict(left.next());
    // Opening a real file for writing is the test, since permission bits alone do not reveal a
    // read-only mount. The probe is removed whether or not it opened.
    QFile probe(QDir(dir).filePath(QStringLiteral(".write-check")));
    const bool writable = owneronly::openFile(probe, QIODevice::WriteOnly);
    probe.remove();
    return writable;
}

QString orZero(const QString& value) { return value.isEmpty() ? QStringLiteral("0") : value; }
}  // namespace

QStringList startBannerLines(const QString& version, const QString& build, const QString& osVersion)
{
    return {QString(60, QLatin1Char('-')),
            QStringLiteral("------------- Starting Velmora %1 %2-------------").arg(orZero(version), orZero(build)),
            QStringLiteral("OS Version: ") + osVersion};
}

std::shared_ptr<RollingLogFiles> setupLogger(const QString& logsDir)
{
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks{LogBackend::makeConsoleSink()};
    std::shared_ptr<RollingLogFiles> files;
    const bool writable = canWriteIn(logsDir);
    if (writable) {
        files = std::make_shared<RollingLogFiles>(logsDir);
        auto fileSink = std::make_shared<RollingFileSink>(files);
        fileSink->set_pattern(LogBackend::linePattern);
        sinks.push_back(std::move(fileSink));
    }
    // The sinks go in before the warning and the banner below are logged, so that both reach the
    // new outputs.
    backend().setSinks(std::move(sinks));
    {
        std::lock_guard lock(g_fileLoggerMutex);
        // Null when the folder is not writable, which also replaces the file set of an earlier
        // call.
        g_fileLogger = files;
    }
    if (!writable)
        LOG_WARNING(QStringLiteral("Logging: cannot write log files in %1, logging to the console only....").arg(logsDir));

    for (const QString& line : startBannerLines(appVersion(), buildNumber(), osVersion()))
        LOG_INFO(line);
    return files;
}

std::shared_ptr<RollingLogFiles> fileLogger()
{
    // The returned copy shares ownership, so the file set stays alive for the caller even if
    // setupLogger() replaces it meanwhile.
    std::lock_guard lock(g_fileLoggerMutex);
    return g_fileLogger;
}

std::optional<QString> joinDebugLog(const QStringList& newestFirst, const QString& logsDir)
{
    // Every failure below ends here: the cause is logged and the caller gets no path.
    const auto failed = [](const QString& cause) -> std::optional<QString> {
        LOG_ERROR(QStringLiteral("exception at reading logs: ") + cause);
        return std::nullopt;
    };
    // At most the three newest paths are taken, before the suffix check, so a path skipped there
    // is not made up for by an older one.
    QStringList kept = newestFirst.mid(0, 3);
    const QString target = QDir(logsDir).filePath(joinedDebugLogName);
    // The previous joined log goes first, so a failure while reading the sources cannot leave an
    // old one that passes for new.
    if (QFile::exists(target) && !QFile::remove(target))
        return failed(QStringLiteral("cannot remove %1").arg(target));
    // Oldest first from here on: day 3, day 2, day 1 become day 1, day 2, day 3, and the joined
    // text runs forward in time.
    std::reverse(kept.begin(), kept.end());

    QByteArray joined;
    int number = 0;
    for (const QString& path : kept) {
        if (QFileInfo(path).suffix() != QLatin1String("log"))
            continue;
        // Counts only the files that are joined, so the headings run 1, 2, 3 without gaps.
        ++number;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
        joined += "****************Details of Log file " + QByteArray::number(number) + " **********\n\n";
        joined += file.readAll();
    }
    // Lines of earlier runs were written before this run knew its secrets: masked as the mailed copy is.
    joined = redact::redactedText(QString::fromUtf8(joined)).toUtf8();
    QFile out(target);
    // A short write counts as a failure too, so a truncated log is not reported as done.
    if (!owneronly::openFile(out, QIODevice::WriteOnly) || out.write(joined) != joined.size())
        return failed(QStringLiteral("%1: %2").arg(target, out.errorString()));
    LOG_INFO(QStringLiteral("Debug Log files: ") + kept.join(QStringLiteral(", ")));
    return target;
}

std::optional<QString> joinDebugLog()
{
    const auto files = fileLogger();
    if (!files)
        return std::nullopt;
    return joinDebugLog(files->logFilePaths(), files->logsDir());
}

}  // namespace velmora::logging
