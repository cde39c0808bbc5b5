// The second process of the desktop-service tests. It prints one line per event on standard output.
//   crash LOGS_DIR                   installs the crash reporter and dies of SIGSEGV
//   send-kill OWN_ID ARG...          claims OWN_ID on the session bus ("-": claims nothing), then sends
//                                    killLauncher with each ARG in turn; prints "sent"
//   listen-kill MAIN_ID              prints "listening", then "killed" when MAIN_ID tells it to quit
//   claim APP_ID                     prints "claimed" (and "show" on each request) or "refused"
//   ask APP_ID                       asks APP_ID to show its window; prints "shown" or "no answer"
//   open APP_ID URL                  hands URL to APP_ID; prints "handed over" or "no answer"
//   (a claim prints "open URL" for each URL handed to it)
#include "platform/crashreport.h"
#include "platform/linux/dbuslaunchersignal.h"
#include "platform/linux/dbussingleinstance.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace velmora::platform;

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
void say(const QString& line) { say(line.toUtf8().constData()); }

[[noreturn]] void crash(const QString& logsDir)
{
    crashreport::install(logsDir);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    std::raise(SIGSEGV);
    std::abort();
}

int sendKill(const QStringList& args)
{
    DBusSingleInstance instance;
    if (args.value(0) != QStringLiteral("-") && !instance.claim(args.value(0)))
        return 3;
    DBusLauncherSignal signal;
    for (const QString& argument : args.mid(1)) {
        if (!signal.postKillLauncher(argument))
            return 4;
    }
    say("sent");
    return 0;
}

int listenKill(QCoreApplication& app, const QString& mainId)
{
    DBusLauncherSignal signal;
    if (!signal.observeKillLauncher(mainId))
        return 3;
    QObject::connect(&signal, &LauncherSignal::killLauncherReceived, &app, [&app] {
        say("killed");
        app.exit(0);
    });
    QTimer::singleShot(60000, &app, [&app] { app.exit(5); });
    say("listening");
    return app.exec();
}

int claim(QCoreApplication& app, const QString& appId)
{
    DBusSingleInstance instance;
    if (!instance.claim(appId)) {
        say("refused");
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::showWindowRequested, &app, [] { say("show"); });
    QObject::connect(&instance, &SingleInstance::openUrlRequested, &app,
                     [](const QString& url) { say(QStringLiteral("open ") + url); });
    QTimer::singleShot(60000, &app, [&app] { app.exit(5); });
    say("claimed");
    return app.exec();
}

int ask(const QString& appId)
{
    DBusSingleInstance instance;
    say(instance.askToShowWindow(appId) ? "shown" : "no answer");
    return 0;
}

int open(const QString& appId, const QString& url)
{
    DBusSingleInstance instance;
    say(instance.askToOpenUrl(appId, url) ? "handed over" : "no answer");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == QStringLiteral("crash"))
        crash(args.value(1));
    if (command == QStringLiteral("send-kill"))
        return sendKill(args.mid(1));
    if (command == QStringLiteral("listen-kill"))
        return listenKill(app, args.value(1));
    if (command == QStringLiteral("claim"))
        return claim(app, args.value(1));
    if (command == QStringLiteral("ask"))
        return ask(args.value(1));
    if (command == QStringLiteral("open"))
        return open(args.value(1), args.value(2));
    QTextStream(stderr) << "unknown command: " << command << "\n";
    return 2;
}
