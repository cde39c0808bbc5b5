/*
 * Filters messages by level and passes them to the backend as records; the level mask and the
 * async switch are atomics, so any thread may change them while others log.
 */
#include "foundation/log.h"

#include "foundation/private/logbackend.h"

#include <atomic>

namespace velmora::logging {

namespace {
std::atomic<unsigned> g_level{15};
std::atomic<bool> g_async{true};

// Gives a pointer into `path`, not a copy: "src/a/log.cpp" becomes "log.cpp", and a path without a
// slash stays whole.
const char* baseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/')
            base = p + 1;
    }
    return base;
}
}  // namespace

unsigned globalLogLevel() { return g_level.load(std::memory_order_relaxed); }
void setGlobalLogLevel(unsigned mask) { g_level.store(mask, std::memory_order_relaxed); }
bool asyncLoggingEnabled() { return g_async.load(std::memory_order_relaxed); }
void setAsyncLoggingEnabled(bool enabled) { g_async.store(enabled, std::memory_order_relaxed); }

void logMessage(std::string_view message, LogFlag flag, const char* file, const char* function, int line)
{
    // Checked here as well as in the macro, for callers that use the function directly.
    if (!isEnabled(flag))
        return;
    // Warnings, like errors, are written synchronously whatever the switch says.
    const bool async = flag != LogFlag::Error && flag != LogFlag::Warning && asyncLoggingEnabled();
    backend().write(LogRecord{std::string(message), flag, baseName(file), function, line}, async);
}

void logMessage(const QString& message, LogFlag flag, const char* file, const char* function, int line)
{
    // Tested before the conversion, so a disabled message costs no UTF-8 copy.
    if (!isEnabled(flag))
        return;
    logMessage(std::string_view(message.toStdString()), flag, file, function, line);
}

void flush() { backend().flush(); }

}  // namespace velmora::logging
