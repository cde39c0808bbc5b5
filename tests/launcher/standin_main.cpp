// A stand-in for velmora in the launcher's tests. It appends its pid to the file $STANDIN_RECORD, so a test
// sees that (and how often) it ran. With STANDIN_MODE=main it then plays velmora's part on the session bus:
// it owns org.velmora.Velmora, tells a waiting launcher to quit, and stays until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>

namespace {
const QString mainAppId = QStringLiteral("org.velmora.Velmora");

void recordThatItRan()
{
    QFile record(qEnvironmentVariable("STANDIN_RECORD"));
    if (record.open(QIODevice::Append))
        record.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    recordThatItRan();
    if (qEnvironmentVariable("STANDIN_MODE") != QLatin1String("main"))
        return 0;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.interface() || bus.interface()->registerService(mainAppId).value() != QDBusConnectionInterface::ServiceRegistered)
        return 1;
    if (bus.interface()->isServiceRegistered(mainAppId + QStringLiteral(".launcher")).value()) {
        QDBusMessage kill = QDBusMessage::createSignal(QStringLiteral("/org/velmora/Velmora"),
                                                       QStringLiteral("org.velmora.Velmora"), QStringLiteral("killLauncher"));
        kill << mainAppId;
        bus.send(kill);
    }
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);  // never outlives a test run that lost it
    return app.exec();
}
