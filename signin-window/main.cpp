// velmora-signin-window PROVIDER [--picture FILE] [--page-load-limit-ms N]: starts the web engine and says
// "ready", then shows the sign-in page whose URL comes as the first line on stdin and answers on stdout, one
// line each: "shown <title>", "loaded", "note <text>", then at most one of "callback <url>" or
// "abandoned <why>", after which it ends. The end of stdin closes the window, or ends the program while it
// still waits for its URL. So velmora can start it ahead of the user's click and only hand it the URL then.
// The URL never goes on the command line, where other users of the machine could read it. With --picture
// the window is saved as a PNG file once the first page has loaded, and the program ends (for the gallery).
// A page gets 60 seconds to load unless --page-load-limit-ms says otherwise.
#include "account/oauthcallbackrouter.h"
#include "account/signinpage.h"
#include "signinpagewindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include <cerrno>
#include <cstdio>
#include <poll.h>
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

bool inputWaiting()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0;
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
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString provider = arguments.value(0, QStringLiteral("LinkedIn"));
    const qsizetype pictureOption = arguments.indexOf(QStringLiteral("--picture"));
    const QString picture = pictureOption > 0 ? arguments.value(pictureOption + 1) : QString();
    const qsizetype limitOption = arguments.indexOf(QStringLiteral("--page-load-limit-ms"));
    const int loadLimitMs = limitOption > 0 ? arguments.value(limitOption + 1).toInt() : 0;

    SignInPageWindow window(provider);
    if (loadLimitMs > 0)
        window.setPageLoadLimit(loadLimitMs);
    QObject::connect(&window, &SignInPageWindow::callbackCaught, &app, [](const QUrl& callback) {
        say(QStringLiteral("callback ") + callback.toString(QUrl::FullyEncoded));
        QCoreApplication::quit();
    });
    QObject::connect(&window, &SignInPageWindow::abandoned, &app, [](const QString& why) {
        say(QStringLiteral("abandoned ") + why);
        QCoreApplication::quit();
    });
    QObject::connect(&window, &SignInPageWindow::pageLoaded, &app, [&window, picture] {
        say(QStringLiteral("loaded"));
        if (picture.isEmpty())
            return;
        // The page is painted a moment after it has loaded.
        QTimer::singleShot(1500, &window, [&window, picture] {
            const bool saved = window.grab().save(picture, "PNG");
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    QObject::connect(&window, &SignInPageWindow::note, &app, [](const QString& text) { say(QStringLiteral("note ") + text); });

    // The first line on stdin is the page to show; the end of stdin closes the window.
    QByteArray firstLine;
    bool opened = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            return;
        if (count <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (opened)
            return;
        firstLine.append(buffer, count);
        const qsizetype end = firstLine.indexOf('\n');
        if (end < 0 && firstLine.size() <= maxUrlLength)
            return;
        opened = true;
        const QByteArray line = firstLine.left(end).trimmed();
        const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
        if (end < 0 || line.isEmpty() || !url.isValid() || !maySignInPageShow(url)) {
            say(QStringLiteral("abandoned no sign-in page that may be shown was given"));
            QCoreApplication::exit(1);
            return;
        }
        window.open(url);
        say(QStringLiteral("shown Sign in with ") + provider + QStringLiteral(" — ") + url.host());
    });
    input.setEnabled(false);
    QObject::connect(&window, &SignInPageWindow::prepared, &app, [&input] {
        say(QStringLiteral("ready"));
        input.setEnabled(true);
    });
    // Started ahead of the user's click, the window also warms up the page's renderer; started for a URL
    // that is already waiting, it loads that page at once.
    window.prepare(!inputWaiting());
    return app.exec();
}
