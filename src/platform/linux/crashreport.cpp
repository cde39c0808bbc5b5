/*
 * Writes a short text report when a fatal signal hits the process, and picks such reports up
 * later. install fills the report folder, warms up backtrace and sets an alternate stack before it
 * registers the handler, which relies on all three. The handler builds its text in fixed buffers,
 * writes it with raw system calls and then lets the signal take its default course. The file name
 * carries the state between runs: collectPreviousReports renames a report once it has been logged.
 */
#include "platform/crashreport.h"

#include "foundation/log.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::platform::crashreport {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int maxFrames = 64;
const QString reportPrefix = QStringLiteral("crash-");
// The handler spells out the prefix and this ending as plain literals, because it cannot build a
// QString. Change both places together, or new reports are no longer found.
const QString newSuffix = QStringLiteral(".txt");
const QString foundSuffix = QStringLiteral(".found.txt");

// Everything the handler needs is prepared here beforehand: it may not allocate or lock.
char reportDir[4096];
char alternateStack[64 * 1024];

// Returns string literals, so the handler can call it without allocating.
const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "fatal signal";
    }
}

// Decimal digits of `value` into `out` (at least 21 bytes); answers the length.
size_t formatNumber(unsigned long long value, char* out)
{
    // Digits come out lowest first, 305 as 5, 0, 3, and are reversed below. The do-while makes 0
    // print as "0". A 64-bit value has at most 20 digits, which leaves one byte for the terminator
    // that appendNumber adds.
    char digits[21];
    size_t count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

void append(char* buffer, size_t capacity, size_t& length, const char* text)
{
    // Text that does not fit is cut, with one byte kept for the terminator: "crash-100" in a
    // buffer of 8 becomes "crash-1" with length 7.
    while (*text && length + 1 < capacity)
        buffer[length++] = *text++;
    buffer[length] = '\0';
}

void appendNumber(char* buffer, size_t capacity, size_t& length, unsigned long long value)
{
    char digits[21];
    const size_t count = formatNumber(value, digits);
    digits[count] = '\0';
    append(buffer, capacity, length, digits);
}

void writeText(int fd, const char* text)
{
    size_t left = strlen(text);
    while (left > 0) {
        // write may take only part of the text, so the loop goes on from there. On an error it
        // gives up, as the handler has nowhere to report it.
        const ssize_t written = write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

void handleFatalSignal(int signal)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The longest file name part is 7 + 20 + 1 + 20 + 4 = 52 bytes plus the terminator, so 64
    // extra bytes hold it even behind the longest folder path.
    char path[sizeof reportDir + 64];
    size_t length = 0;
    path[0] = '\0';
    append(path, sizeof path, length, reportDir);
    append(path, sizeof path, length, "/crash-");
    appendNumber(path, sizeof path, length, static_cast<unsigned long long>(now.tv_sec));
    append(path, sizeof path, length, "-");
    appendNumber(path, sizeof path, length, static_cast<unsigned long long>(getpid()));
    append(path, sizeof path, length, ".txt");

    // O_EXCL refuses to overwrite an existing file, and 0600 keeps the report readable by its
    // owner only. If the open fails there is no report, but the signal still ends the process
    // below.
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[128];
        size_t lineLength = 0;
        line[0] = '\0';
        append(line, sizeof line, lineLength, "Velmora crashed: signal ");
        appendNumber(line, sizeof line, lineLength, static_cast<unsigned long long>(signal));
        append(line, sizeof line, lineLength, " ");
        writeText(fd, line);
        writeText(fd, signalName(signal));
        lineLength = 0;
        append(line, sizeof line, lineLength, "\nTime: ");
        appendNumber(line, sizeof line, lineLength, static_cast<unsigned long long>(now.tv_sec));
        append(line, sizeof line, lineLength, " (seconds since 1970)\nVersion: " VELMORA_VERSION " (" VELMORA_BUILD_NUMBER ")\nBacktrace:\n");
        writeText(fd, line);
        void* frames[maxFrames];
        const int count = backtrace(frames, maxFrames);
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    // Let the signal end the process as it would have without us (core dump, exit status).
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending and strikes with the
    // default action as soon as the handler returns.
    raise(signal);
}

}  // namespace

bool install(const QString& logsDir)
{
    if (!QDir().mkpath(logsDir)) {
        LOG_ERROR(QStringLiteral("CrashReport: can't create %1").arg(logsDir));
        return false;
    }
    const QByteArray dir = QFile::encodeName(QDir(logsDir).absolutePath());
    // The terminator needs a byte too: a path of 4095 bytes fits, one of 4096 is refused.
    if (size_t(dir.size()) >= sizeof reportDir) {
        LOG_ERROR(QStringLiteral("CrashReport: the folder path is too long: %1").arg(logsDir));
        return false;
    }
    memcpy(reportDir, dir.constData(), size_t(dir.size()) + 1);

    // The first backtrace() loads the unwinder (which allocates); do it now rather than in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);  // so that a stack overflow can still be reported

    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK makes the handler run on the stack set above. SA_RESETHAND drops the handler on
    // entry, so the same signal cannot start it a second time.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    bool ok = true;
    // sigaction stands before the && so that one failure does not keep the remaining signals from
    // being registered. A false result can therefore still leave some handlers in place.
    for (const int signal : fatalSignals)
        ok = sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

QStringList collectPreviousReports(const QString& logsDir)
{
    QStringList found;
    const QDir dir(logsDir);
    const QStringList names = dir.entryList({reportPrefix + QStringLiteral("*") + newSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The name filter also matches reports that are already marked, since ".found.txt" ends in
        // ".txt" as well.
        if (name.endsWith(foundSuffix))
            continue;
        QFile file(dir.filePath(name));
        QString text;
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.read(64 * 1024));
        file.close();
        LOG_ERROR(QStringLiteral("CrashReport: found a crash report of an earlier run, %1:\n%2").arg(name, text));
        // For example, crash-100-7.txt becomes crash-100-7.found.txt.
        const QString marked = dir.filePath(name.chopped(newSuffix.size()) + foundSuffix);
        if (!QFile::rename(dir.filePath(name), marked)) {
            LOG_ERROR(QStringLiteral("CrashReport: can't mark %1 as found").arg(name));
            // The unmarked path is still returned, and the same report will be found and logged
            // again by the next call.
            found.append(dir.filePath(name));
            continue;
        }
        found.append(marked);
    }
    return found;
}

}  // namespace velmora::platform::crashreport
