// velmora-launcher: the login item that starts velmora at login when the user asked for it.
#include "launcher.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-launcher"));

    velmora::launcher::Launcher launcher;
    QObject::connect(&launcher, &velmora::launcher::Launcher::quitRequested, &app, &QCoreApplication::quit);
    if (!launcher.start())
        return 0;
    return app.exec();
}
