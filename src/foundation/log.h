#pragma once
// The one logging call of the program. A message carries a flag (error 1, warning 2, info 4, debug 8),
// the calling file, function and line. The text is only built when the global level has the flag's bit.
#include <QString>
#include <string_view>

namespace velmora {

enum class LogFlag : unsigned { Error = 1, Warning = 2, Info = 4, Debug = 8 };

namespace logging {

// Bit mask of the flags that are emitted; all four by default.
unsigned globalLogLevel();
void setGlobalLogLevel(unsigned mask);
// Info and debug messages are handed over asynchronously while this is on (the default); errors never are.
bool asyncLoggingEnabled();
void setAsyncLoggingEnabled(bool enabled);

inline bool isEnabled(LogFlag flag) { return (globalLogLevel() & static_cast<unsigned>(flag)) != 0; }

void logMessage(const QString& message, LogFlag flag, const char* file, const char* function, int line);
void logMessage(std::string_view message, LogFlag flag, const char* file, const char* function, int line);
inline void logMessage(const char* message, LogFlag flag, const char* file, const char* function, int line)
{
    logMessage(std::string_view(message), flag, file, function, line);
}

// Waits until every message handed over so far has reached the outputs.
void flush();

}  // namespace logging
}  // namespace velmora

#define VELMORA_LOG(flag, message)                                                                    \
    do {                                                                                              \
        if (::velmora::logging::isEnabled(flag))                                                      \
            ::velmora::logging::logMessage((message), (flag), __FILE__, __PRETTY_FUNCTION__, __LINE__); \
    } while (false)

#define LOG_ERROR(message) VELMORA_LOG(::velmora::LogFlag::Error, message)
#define LOG_WARNING(message) VELMORA_LOG(::velmora::LogFlag::Warning, message)
#define LOG_INFO(message) VELMORA_LOG(::velmora::LogFlag::Info, message)
#define LOG_DEBUG(message) VELMORA_LOG(::velmora::LogFlag::Debug, message)
