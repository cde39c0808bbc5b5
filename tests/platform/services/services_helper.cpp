// The second process of the desktop-service tests.
//   crash LOGS_DIR            installs the crash reporter and dies of SIGSEGV
#include "platform/crashreport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>

namespace {

[[noreturn]] void crash(const QString& logsDir)
{
    velmora::platform::crashreport::install(logsDir);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::raise(SIGSEGV);
    std::abort();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QStringLiteral("crash"))
        crash(args.value(1));
    QTextStream(stderr) << "unknown command: " << command << "\n";
    return 2;
}
