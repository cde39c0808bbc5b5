// velmora-signin-window PROVIDER: shows the sign-in page whose URL comes as the first line on stdin and
// answers on stdout, one line each: "shown <title>", "loaded", "note <text>", then at most one of
// "callback <url>" or "abandoned <why>", after which it ends. The end of stdin closes the window.
// The URL never goes on the command line, where other users of the machine could read it.
#include "account/oauthcallbackrouter.h"
#include "account/signinpage.h"
#include "signinpagewindow.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWebEngineUrlScheme>

#include <cstdio>
#include <unistd.h>

using namespace velmora;

namespace {

constexpr qint64 maxUrlLength = 64 * 1024;

void say(const QString& line)
{
    const QByteArray text = line.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

void registerCallbackScheme()
{
    // A secure scheme: from an https page a local scheme would be blocked silently.
    QWebEngineUrlScheme scheme(kCallbackScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The web engine needs both before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerCallbackScheme();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    const QString provider = argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("LinkedIn");

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        say(QStringLiteral("abandoned no sign-in page was given"));
        return 1;
    }
    const QByteArray line = input.readLine(maxUrlLength).trimmed();
    const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
    if (line.isEmpty() || !url.isValid() || !maySignInPageShow(url)) {
        say(QStringLiteral("abandoned no sign-in page that may be shown was given"));
        return 1;
    }

    SignInPageWindow window(provider);
    QObject::connect(&window, &SignInPageWindow::callbackCaught, &app, [](const QUrl& callback) {
        say(QStringLiteral("callback ") + callback.toString(QUrl::FullyEncoded));
        QCoreApplication::quit();
    });
    QObject::connect(&window, &SignInPageWindow::abandoned, &app, [](const QString& why) {
        say(QStringLiteral("abandoned ") + why);
        QCoreApplication::quit();
    });
    QObject::connect(&window, &SignInPageWindow::pageLoaded, &app, [] { say(QStringLiteral("loaded")); });
    QObject::connect(&window, &SignInPageWindow::note, &app, [](const QString& text) { say(QStringLiteral("note ") + text); });

    // The program closes the window by closing our stdin.
    QSocketNotifier closed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&closed, &QSocketNotifier::activated, &app, [&closed] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            closed.setEnabled(false);
            QCoreApplication::quit();
        }
    });

    window.open(url);
    say(QStringLiteral("shown Sign in with ") + provider + QStringLiteral(" — ") + url.host());
    return app.exec();
}
