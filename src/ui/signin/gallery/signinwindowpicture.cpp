/*
 * Serves one fixed page from a local TCP server, starts the window program, writes the page's
 * address to its standard input and waits for it to end. Server and wait share one thread, so the
 * page is delivered only while the wait loop processes events. The server and the process are
 * locals of saveSignInWindowPicture(), so neither outlasts the call.
 */
#include "signinwindowpicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace velmora {

namespace {

const QByteArray providerPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Sign in</title>
<style>body{font-family:sans-serif;margin:48px 40px;color:#222}h1{font-size:26px}
input{display:block;width:100%;box-sizing:border-box;margin:10px 0;padding:12px;font-size:15px;border:1px solid #888;border-radius:4px}
button{width:100%;padding:12px;margin-top:14px;font-size:16px;color:#fff;background:#0a66c2;border:0;border-radius:24px}</style>
</head><body><h1>Sign in</h1><p>Stay updated on your professional world</p>
<input placeholder="Email or phone"><input type="password" placeholder="Password"><button>Sign in</button>
<p>Velmora is asking to see your name and e-mail address.</p></body></html>
)";

// Answers every request on `server` with the stand-in page.
void servePage(QTcpServer& server)
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // Content-Length counts bytes, which is what QByteArray::size() gives.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(providerPage.size()) + "\r\n\r\n" + providerPage);
                // Closes only after the written data has gone out, so the page is not cut short.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

}  // namespace

bool saveSignInWindowPicture(const QString& file)
{
    QTcpServer server;
    // No port is named, so the system picks a free one; serverPort() tells which when the address
    // is written below.
    if (!server.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "sign-in window picture: no local port: %s\n", qPrintable(server.errorString()));
        return false;
    }
    servePage(server);
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.setStandardOutputFile(QProcess::nullDevice());
    // The window shows where the gallery's own screens do (offscreen unless told otherwise).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited; only the platform plugin is set, to the one in use
    // here.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    window.setProcessEnvironment(environment);
    window.start(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-signin-window"),
                 {QStringLiteral("LinkedIn"), QStringLiteral("--picture"), file});
    // QProcess buffers this until the program has started.
    window.write(QStringLiteral("http://127.0.0.1:%1/uas/login\n").arg(server.serverPort()).toUtf8());
    QElapsedTimer timer;
    timer.start();
    // waitForFinished() would not run this thread's event loop, and the program would wait for a
    // page that nobody serves. After 60,000 ms the wait is given up.
    while (window.state() != QProcess::NotRunning && timer.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A killed program doesn't count as a normal exit, so the check below reports the timeout as a
    // failure.
    if (window.state() != QProcess::NotRunning) {
        window.kill();
        window.waitForFinished(5000);
    }
    if (window.exitStatus() != QProcess::NormalExit || window.exitCode() != 0) {
        std::fprintf(stderr, "sign-in window picture: the window program failed (%s)\n", qPrintable(window.errorString()));
        return false;
    }
    return true;
}

}  // namespace velmora
