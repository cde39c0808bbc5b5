#pragma once
// The sign-in window: the OAuth provider's pages in a web view. Each attempt runs the window as a program of
// its own (velmora-signin-window), so the web engine, its helper processes and its memory exist only while
// an attempt is open and never slow the program's start. A navigation to the callback host is never shown:
// the window hands it over once and ends. A closed window, a page that fails to load, a renderer that dies or
// a window program that ends without a callback abandon the attempt.
#include "account/signinpage.h"

#include <QObject>
#include <QString>

#include <memory>

class QProcess;

namespace velmora {

class SignInWindow final : public QObject, public SignInPage {
    Q_OBJECT
public:
    // `providerName` goes into the title: "Sign in with <providerName> — <host>". `windowProgram` is the
    // window program's path; empty: velmora-signin-window beside the running program.
    explicit SignInWindow(QString providerName, QString windowProgram = {}, QObject* parent = nullptr);
    ~SignInWindow() override;

    void open(const QUrl& url, std::function<void(const QUrl&)> callback, std::function<void()> abandoned) override;
    void close() override;

    // Whether an attempt's window is open, its title, and how many pages it has loaded so far.
    bool isOpen() const;
    QString title() const;
    int pagesLoaded() const;
    // The window program's process id while it runs, else 0.
    qint64 processId() const;

    // Whether a page may load: https, or http to a loopback host.
    static bool mayShow(const QUrl& url) { return maySignInPageShow(url); }

signals:
    // An attempt's window has gone, however the attempt ended. The window was another program's, so the
    // program's own windows lost the focus to it.
    void attemptEnded();

private:
    struct Attempt;
    void readAnswers();
    void end(bool abandoned);

    QString m_providerName;
    QString m_windowProgram;
    std::unique_ptr<Attempt> m_attempt;
};

}  // namespace velmora
