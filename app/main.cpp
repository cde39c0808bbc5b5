#include "foundation/defaultsregistration.h"
#include "foundation/log.h"
#include "foundation/logsetup.h"
#include "foundation/paths.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));

    velmora::logging::setupLogger(velmora::paths::logsDir());
    QString error;
    if (!velmora::registerDefaultsFromPlist(&error)) {
        LOG_ERROR(QStringLiteral("Velmora cannot start: the built-in defaults are unusable: ") + error);
        velmora::logging::flush();
        return 1;
    }

    LOG_INFO("Velmora: logging and settings are set up; the tray application is not built yet, exiting....");
    velmora::logging::flush();
    std::fprintf(stderr, "Velmora: the tray application is not built yet; logging and settings are set up.\n");
    return 0;
}
